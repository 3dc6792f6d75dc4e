/*
 * Turns flag texts into values and keeps the first problem instead of stopping at it. After a
 * failure the readers still return something, so a command can read all its flags in a row, but it
 * must test ok() before using them.
 */
#include "shorthand_flags.h"

#include <charconv>
#include <cmath>

namespace qvclient {

// from_chars ignores the locale and takes no leading space or plus sign. The whole text must be
// used up, so "12x" fails, and isfinite refuses "inf" and "nan".
bool ParseNumber(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && stop == end && std::isfinite(out);
}

// "10.5" fails because parsing stops at the point; a value outside the range of LONG sets ec.
bool ParseInteger(const std::string& text, LONG& out)
{
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && stop == end;
}

void FlagReader::Fail(const std::string& message)
{
    if (error_.empty()) error_ = message;
}

double FlagReader::Number(const char* flag, double fallback)
{
    if (!line_.Has(flag)) return fallback;
    double value = 0.0;
    if (!ParseNumber(line_.Value(flag), value)) Fail(std::string("--") + flag + " needs a number");
    return value;
}

LONG FlagReader::Integer(const char* flag, LONG fallback)
{
    if (!line_.Has(flag)) return fallback;
    LONG value = 0;
    if (!ParseInteger(line_.Value(flag), value)) Fail(std::string("--") + flag + " needs an integer");
    return value;
}

template <typename T>
std::vector<T> FlagReader::ListOf(const char* flag, bool (*parse)(const std::string&, T&), const char* what)
{
    std::vector<T> values;
    for (const std::string& item : line_.List(flag)) {
        T value{};
        if (!parse(item, value)) Fail(std::string("--") + flag + " needs " + what + " separated by commas");
        // Added even after a failed parse, so the list keeps one entry per item.
        values.push_back(value);
    }
    return values;
}

std::vector<double> FlagReader::Numbers(const char* flag) { return ListOf<double>(flag, ParseNumber, "numbers"); }

std::vector<LONG> FlagReader::Integers(const char* flag) { return ListOf<LONG>(flag, ParseInteger, "integers"); }

std::string FlagReader::OneOf(std::initializer_list<const char*> flags)
{
    std::string chosen, names;
    int given = 0;
    for (const char* flag : flags) {
        names += (names.empty() ? "--" : ", --") + std::string(flag);
        if (line_.Has(flag)) {
            chosen = flag;
            ++given;
        }
    }
    // Both none and several count as a problem.
    if (given != 1) Fail("give one of " + names);
    return given == 1 ? chosen : std::string();
}

}  // namespace qvclient
