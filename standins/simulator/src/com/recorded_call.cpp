/*
 * Builds one recorded call as JSON text from left to right. The constructor opens the object with
 * its "call" member, and each adder appends a comma, an escaped key and a value. The closing brace
 * is left to Line(), so members can still be added after a line has been read.
 */
#include "com/recorded_call.h"

#include <cstdio>

namespace qv::sim {

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out.push_back(c);
                }
        }
    }
    return out + "\"";
}

RecordedCall::RecordedCall(std::string_view call) : json_("{\"call\":" + JsonString(call)) {}

RecordedCall& RecordedCall::Key(std::string_view key)
{
    json_ += "," + JsonString(key) + ":";
    return *this;
}

RecordedCall& RecordedCall::Text(std::string_view key, std::string_view value)
{
    Key(key).json_ += JsonString(value);
    return *this;
}

RecordedCall& RecordedCall::Integer(std::string_view key, std::int64_t value)
{
    Key(key).json_ += std::to_string(value);
    return *this;
}

RecordedCall& RecordedCall::Bool(std::string_view key, bool value)
{
    Key(key).json_ += value ? "true" : "false";
    return *this;
}

RecordedCall& RecordedCall::Null(std::string_view key)
{
    Key(key).json_ += "null";
    return *this;
}

}  // namespace qv::sim
