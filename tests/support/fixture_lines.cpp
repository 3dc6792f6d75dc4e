/*
 * Turns recorded calls into golden-file lines. FixtureLines formats the fields of each record
 * through Value, which passes strings to JsonString and reals to JsonReal, recurses into arrays
 * and leaves other types to dump.
 */
#include "support/fixture_lines.h"

#include <charconv>
#include <cstdio>

namespace qv::test {

using qvclient::Json;

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // Unsigned, so bytes from 0x80 up are copied unchanged instead of comparing as negative and
    // being escaped.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonReal(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // 5.0 converts to "5" and becomes "5.0", while "1e+30" stays as it is; "n" also matches inf
    // and nan.
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

namespace {

std::string Value(const Json& value)
{
    switch (value.type()) {
        case Json::value_t::string:
            return JsonString(value.get<std::string>());
        case Json::value_t::number_float:
            return JsonReal(value.get<double>());
        case Json::value_t::array: {
            std::string list = "[";
            for (std::size_t i = 0; i < value.size(); ++i) list += (i ? ", " : "") + Value(value[i]);
            return list + "]";
        }
        default:
            return value.dump();
    }
}

}  // namespace

std::vector<std::string> FixtureLines(const std::vector<Json>& records)
{
    std::vector<std::string> lines;
    for (const Json& r : records) {
        std::string line = "{\"dispid\": " + Value(r["dispid"]) + ", \"kind\": " + Value(r["kind"]) +
                           ", \"name\": " + Value(r["name"]) + ", \"args\": " + Value(r["args"]);
        // The contains test must come before the lookup, because a const Json cannot be indexed by
        // a missing key.
        if (r["kind"] == "get" && r.contains("result")) line += ", \"result\": " + Value(r["result"]);
        lines.push_back(line + "}");
    }
    return lines;
}

}  // namespace qv::test
