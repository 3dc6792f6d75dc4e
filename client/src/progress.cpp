/*
 * Draws one counter line on stderr. Stage and Count change the object's text and numbers and both
 * go through Show, which limits how often the line is redrawn. The file-wide flag showing records
 * that the line is there, so ClearProgressLine can erase it for code that holds no Progress
 * object.
 */
#include "progress.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qvclient {
namespace {

// The calls that register a block, a stream or a utility.
constexpr int kBlockCalls[] = {58, 40};
constexpr int kStreamCall = 35;
constexpr int kUtilityCall = 123;

bool ErrorsGoToTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) == 1;
#endif
}

// Whether a progress line is on the terminal now, waiting to be rewritten.
bool showing = false;

}  // namespace

void ClearProgressLine()
{
    if (!showing) return;
    std::fputs("\r\033[K", stderr);
    showing = false;
}

Progress::Progress(std::string stage) : active_(ErrorsGoToTerminal()), stage_(std::move(stage)) {}

Progress::~Progress() { Done(); }

void Progress::Done()
{
    ClearProgressLine();
    active_ = false;
}

void Progress::Stage(const std::string& text)
{
    stage_ = text;
    Show(true);
}

void Progress::Count(const Json& record)
{
    if (!active_) return;
    const int dispid = record.value("dispid", 0);
    if (dispid == kBlockCalls[0] || dispid == kBlockCalls[1]) ++blocks_;
    if (dispid == kStreamCall) ++streams_;
    if (dispid == kUtilityCall) ++utilities_;
    Show(false);
}

void Progress::Show(bool force)
{
    if (!active_) return;
    const auto now = std::chrono::steady_clock::now();
    // Count passes false and is held to one redraw per 200 ms; Stage forces one, even 10 ms after
    // the last.
    if (!force && now - shown_ < std::chrono::milliseconds(200)) return;
    shown_ = now;
    // Without a newline the cursor stays on the line; \033[K erases what a longer earlier text
    // left.
    std::fprintf(stderr, "\rqvarnex: %s: %ld blocks, %ld streams, %ld utilities\033[K", stage_.c_str(), blocks_,
                 streams_, utilities_);
    std::fflush(stderr);
    showing = true;
}

}  // namespace qvclient
