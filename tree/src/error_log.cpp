// The error log: each message opens the file, writes one line and closes it
// again, so the log is complete even when the client process ends abruptly.
#include "qv/tree/error_log.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <new>

#include "qv/platform/system.h"

namespace qv {
namespace {

// 0 until the log was started afresh in this process (or since the last reset).
std::int32_t logOpened = 0;
unsigned long messages = 0;  // handed to WriteErrorLog

constexpr const char* kLogFileName = "QVERROR.LOG";

const char* LevelPrefix(int level) { return level == kLogWarning ? "WARNING  : " : "ERROR    : "; }

// The formatted message, however long: measured first, then written whole.
// False when it cannot be formatted or there is no memory for it.
bool FormatText(std::string& text, const char* format, va_list args) noexcept
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return false;
    try {
        text.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return true;
}

// Starts the log afresh on the first line, appends later ones. A log that
// cannot be opened loses the line; the flag stays clear so that the next line
// that gets through still starts a fresh log.
void WriteLine(int level, const std::string& message) noexcept
{
    std::string path;
    try {
        path = ErrorLogPath();
    } catch (const std::bad_alloc&) {
        return;
    }
    // Text mode: on Windows each line feed is written as CR LF.
    std::FILE* file = std::fopen(path.c_str(), logOpened == 0 ? "w" : "a");
    if (!file) return;
    logOpened = -1;
    std::fputs(LevelPrefix(level), file);
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

}  // namespace

// The temporary folder already ends with the separator, so the name holds two
// in a row; the file system takes that as one.
std::string ErrorLogPath() { return sys::TempPath() + sys::kPathSeparator + kLogFileName; }

bool ErrorLogOpened() { return logOpened != 0; }

unsigned long ErrorLogMessages() { return messages; }

void ResetErrorLog() { logOpened = 0; }

void WriteErrorLog(const CQueryVireo* /*session*/, int level, const char* format, ...)
{
    if (!format) return;
    ++messages;
    std::string message;
    va_list args;
    va_start(args, format);
    const bool formatted = FormatText(message, format, args);
    va_end(args);
    if (formatted) WriteLine(level, message);
}

}  // namespace qv
