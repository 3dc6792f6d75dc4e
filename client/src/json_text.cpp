/*
 * Writes JSON values as text with its own recursive writer, so that reals go through FormatR8
 * while texts, integers, booleans and null use the library's dump. JsonLine and JsonPretty share
 * that writer and differ in the indent they pass, a negative one meaning compact output.
 * NestingDepth works on raw text instead and needs no parsed value.
 */
#include "json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qvclient {
namespace {

void Write(const Json& value, std::string& out, int indent, int depth);

void NewLine(std::string& out, int indent, int depth)
{
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

template <class Items, class WriteItem>
void WriteContainer(const Items& items, char open, char close, std::string& out, int indent, int depth,
                    WriteItem writeItem)
{
    out += open;
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += ',';
        first = false;
        NewLine(out, indent, depth + 1);
        writeItem(item);
    }
    // An empty container gets no line break and is written as [] or {}.
    if (!first) NewLine(out, indent, depth);
    out += close;
}

void Write(const Json& value, std::string& out, int indent, int depth)
{
    switch (value.type()) {
        case Json::value_t::number_float:
            out += FormatR8(value.get<double>());
            break;
        case Json::value_t::object:
            WriteContainer(value.items(), '{', '}', out, indent, depth, [&](const auto& member) {
                // Passing the key through JsonKey adds the quotes and escapes.
                out += JsonKey(Json(member.key()));
                out += indent < 0 ? ":" : ": ";
                Write(member.value(), out, indent, depth + 1);
            });
            break;
        case Json::value_t::array:
            WriteContainer(value, '[', ']', out, indent, depth,
                           [&](const Json& item) { Write(item, out, indent, depth + 1); });
            break;
        default:
            out += JsonKey(value);
            break;
    }
}

}  // namespace

std::string FormatR8(double value)
{
    if (!std::isfinite(value)) return "null";
    // Shortest digits that read back exactly; plain notation for magnitudes
    // from 1e-5 up to 1e16, exponent notation outside.
    char buffer[64];
    // Formatted in exponent notation first to learn the decimal exponent. 1500 gives "1.5e+03", so
    // the exponent is 3, the number is rewritten as "1500" and finally becomes "1500.0". 1e16 has
    // exponent 16 and stays "1e+16".
    auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    int exponent = 0;
    const char* mark = std::find(buffer, scientific.ptr, 'e');
    // from_chars does not accept a leading plus, so it is stepped over; a minus is left for it to
    // read.
    if (mark != scientific.ptr) std::from_chars(mark + (mark[1] == '+' ? 2 : 1), scientific.ptr, exponent);
    auto end = scientific.ptr;
    if (exponent >= -5 && exponent < 16)
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::size_t NestingDepth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    // Ends as soon as the limit is passed, so the result is at most limit + 1.
    for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth check in the condition keeps a stray closing bracket from wrapping the
            // unsigned count.
            --depth;
        }
    }
    return deepest;
}

std::string JsonKey(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string JsonLine(const Json& value)
{
    std::string out;
    Write(value, out, -1, 0);
    return out;
}

std::string JsonPretty(const Json& value)
{
    std::string out;
    Write(value, out, 2, 0);
    out += '\n';
    return out;
}

}  // namespace qvclient
