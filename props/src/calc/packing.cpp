/*
 * Turns text names into the integer words that the property library reads, and strips the blanks
 * around names. Packing fails only when the library has no CS2INT entry point.
 */
#include "packing.h"

#include "qv/tree/error_log.h"

namespace qv::calc {

bool PackText(CPropertyComputation& b, const std::string& text, std::size_t width, std::vector<QvInt>& words)
{
    if (!b.library().CS2INT) {
        WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
        return false;
    }
    std::string padded = text;
    padded.resize(width, ' ');
    const QvInt chars = static_cast<QvInt>(width);
    QvInt count = 0;
    // The library gets one zeroed word more than the text needs, and it is cut off again below:
    // width 9 takes (9 + 3) / 4 = 3 words, so 4 are passed.
    words.assign((width + 3) / 4 + 1, 0);
    b.library().CS2INT(&chars, padded.data(), &count, words.data(), static_cast<QvTextLength>(width));
    words.resize((width + 3) / 4);
    return true;
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace qv::calc
