/*
 * Parses the small XML text that asks for a case to be opened. The outer element is stripped
 * first, then File and Archive are tried in turn on what is left, and the path inside has its
 * entities decoded last. Views into the caller's text are passed along until Unescape makes the
 * copy that is kept.
 */
#include "com/open_request.h"

#include <charconv>

namespace qv::sim {

namespace {

constexpr std::pair<std::string_view, char> kNamedEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// Writes one to four bytes by the size of cp, which the caller has limited to 0x10ffff. For 0x20ac
// the three-byte branch gives e2 82 ac.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// The character an entity body ("amp", "#38", "#x26") stands for, appended to `out`.
bool DecodeEntity(std::string_view body, std::string& out)
{
    for (const auto& [name, c] : kNamedEntities)
        if (body == name) {
            out.push_back(c);
            return true;
        }
    if (body.size() < 2 || body[0] != '#') return false;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t cp = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    // Requiring end to reach the last digit rejects bodies such as "#38x", and ec catches numbers
    // too large for 32 bits. "#x26" leaves "26", read as hex 38, which is '&'.
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || cp == 0 || cp > 0x10ffff)
        return false;
    AppendUtf8(out, cp);
    return true;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t semi = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // An '&' that starts no known entity is copied as it stands. Decoded output is not scanned
        // again, so "&amp;lt;" becomes "&lt;" and not '<'.
        if (semi != std::string_view::npos && DecodeEntity(text.substr(i + 1, semi - i - 1), out)) {
            i = semi;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Takes "<name>" ... "</name>" off the ends of `text`; the inner text, or false.
bool Unwrap(std::string_view text, std::string_view name, std::string_view& inner)
{
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    text = TrimBlanks(text);
    // The length test comes first so that the two tags cannot overlap and the subtraction below
    // cannot wrap around. Tags must match exactly, without attributes or inner blanks.
    if (text.size() < open.size() + close.size() || text.substr(0, open.size()) != open ||
        text.substr(text.size() - close.size()) != close)
        return false;
    inner = text.substr(open.size(), text.size() - open.size() - close.size());
    return true;
}

}  // namespace

bool ParseOpenRequest(std::string_view xml, OpenRequest& out, std::string& error)
{
    std::string_view body;
    if (!Unwrap(xml, "Specifications", body)) {
        error = "the open request is not a <Specifications> element";
        return false;
    }
    for (const std::string_view element : {"File", "Archive"}) {
        std::string_view path;
        if (!Unwrap(body, element, path)) continue;
        // Tested before decoding, so a path may hold "&lt;" but no raw tag. Two File elements in a
        // row unwrap to "a</File><File>b" and are refused here.
        if (path.find('<') != std::string_view::npos) break;
        out.element = element;
        out.path = Unescape(path);
        if (out.path.empty()) {
            error = "the open request names no file";
            return false;
        }
        return true;
    }
    error = "the open request needs one <File> or <Archive> element holding a path";
    return false;
}

}  // namespace qv::sim
