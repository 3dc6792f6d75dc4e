/*
 * Turns text lines into fields and numbers, and writes names and numbers in a form that reads
 * back. SplitFields undoes the quoting QuoteField applies, and ParseNumber reads the finite values
 * NumberField writes. These parsers signal bad input by returning false, whereas SplitCsv has no
 * failure result.
 */
#include "text_fields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace qv::pdf {

bool SplitFields(const std::string& line, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string field;
        // A quote is special only as a field's first character: ab"c stays one field, while "a"b
        // yields two, a and b. An empty pair "" yields an empty field.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) field += line[i++];
                else field += c;
            }
            // The fields completed before the open quote stay in the output.
            if (!closed) return false;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) field += line[i++];
        }
        fields.push_back(field);
    }
    return true;
}

std::string QuoteField(const std::string& name)
{
    bool plain = !name.empty();
    for (const char c : name)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\\') plain = false;
    if (plain) return name;
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string NumberField(double value)
{
    // The longest finite result, such as -1.7976931348623157e+308, has 24 characters plus the
    // terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

bool ParseNumber(const std::string& field, double& value)
{
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // The end check rejects trailing text such as 12x, though value already holds 12 by then;
    // isfinite rejects inf and nan, which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool IsEquationNumber(double value) { return value >= 0.0 && value <= 100000.0 && std::floor(value) == value; }

bool ParseEquationNumber(const std::string& field, int& value)
{
    double number = 0.0;
    // The range check must precede the cast; on failure the caller's value is untouched.
    if (!ParseNumber(field, number) || !IsEquationNumber(number)) return false;
    value = static_cast<int>(number);
    return true;
}

std::vector<std::string> SplitCsv(const std::string& line)
{
    // Starting with one field makes an empty line give one empty field, and a,,b give three.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // Inside quotes a doubled quote stands for one literal quote, so the second is
            // skipped.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else quoted = !quoted;
        } else if (c == ',' && !quoted) out.emplace_back();
        else if (c != '\r') out.back() += c;
    }
    return out;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace qv::pdf
