/*
 * Reads one line from left to right through a single position that the methods share and move
 * forward. Quoted replaces escapes and is the base of TextOrWord and ValueLiteral; a value without
 * quotes goes through Word to ParseBareLiteral, which uses ParseInteger for whole numbers. The
 * position may run past the end, which counts as the end.
 */
#include "casedoc/line_scanner.h"

#include <charconv>

namespace qv::sim {

void LineScanner::SkipBlanks()
{
    while (!AtEnd() && IsBlank(line_[pos_])) ++pos_;
}

std::string_view LineScanner::Rest()
{
    // substr throws for a start beyond the size, and the position can be there after Advance or a
    // cut-off escape.
    std::string_view rest = line_.substr(std::min(pos_, line_.size()));
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    pos_ = line_.size();
    return rest;
}

std::string_view LineScanner::Word()
{
    const std::size_t start = pos_;
    while (!AtEnd() && !IsBlank(line_[pos_])) ++pos_;
    return line_.substr(start, pos_ - start);
}

bool LineScanner::AtPathEnd() const
{
    std::size_t i = pos_;
    while (i < line_.size() && IsBlank(line_[i])) ++i;
    // At least one blank must precede '=' or '@', so in 'a=b' the '=' belongs to the name.
    return i >= line_.size() || (i > pos_ && (line_[i] == '=' || line_[i] == '@'));
}

bool LineScanner::Quoted(std::string& out, bool pathEscapes, std::string& error)
{
    out.clear();
    ++pos_;  // the opening quote
    while (!AtEnd()) {
        const char c = line_[pos_++];
        if (c == '"') return true;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // Peek gives '\0' when the backslash is the last character, which is reported below as a
        // missing quote.
        const char e = Peek();
        ++pos_;
        if (e == '"' || e == '\\') {
            out.push_back(e);
        } else if (!pathEscapes && e == 'n') {
            out.push_back('\n');
        } else if (!pathEscapes && e == 't') {
            out.push_back('\t');
        } else {
            error = e == '\0' ? "text without closing quote" : std::string("unknown escape \\") + e;
            return false;
        }
    }
    error = "text without closing quote";
    return false;
}

bool LineScanner::TextOrWord(std::string& out, std::string& error)
{
    if (Peek() == '"') return Quoted(out, false, error);
    out = Word();
    return true;
}

bool LineScanner::ValueLiteral(Literal& out, std::string& error)
{
    if (Peek() != '"') return ParseBareLiteral(Word(), out, error);
    out.kind = Literal::Kind::Text;
    if (!Quoted(out.text, false, error)) return false;
    // Only quoted text needs this test, as a bare word runs up to a blank anyway.
    if (!AtEnd() && !IsBlank(Peek())) {
        error = "unexpected text after the closing quote";
        return false;
    }
    return true;
}

std::optional<std::int32_t> ParseInteger(std::string_view word)
{
    const bool negative = !word.empty() && word.front() == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    int base = 10;
    // A lone '0x' is too short for this and fails as a decimal number.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (digits.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // The whole word must be used up, so '12a' fails. from_chars takes no sign for an unsigned
    // type, which also rules out '--3' and '+3'.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // Decimal must fit a signed 32-bit integer; hex may set all 32 bits.
    const std::uint64_t limit = base == 16 ? 0xffffffffull : (negative ? 0x80000000ull : 0x7fffffffull);
    if (magnitude > limit) return std::nullopt;
    // Negation wraps in unsigned arithmetic, then the low 32 bits are kept: '0xffffffff' gives -1
    // and '-2147483648' gives the smallest integer.
    const auto bits = static_cast<std::uint32_t>(negative ? (0 - magnitude) : magnitude);
    return static_cast<std::int32_t>(bits);
}

bool ParseBareLiteral(std::string_view word, Literal& out, std::string& error)
{
    if (word.empty()) {
        error = "missing value";
        return false;
    }
    if (word == "!error") {
        out.kind = Literal::Kind::Error;
        return true;
    }
    // Hex is recognized first because 'e' is also a hex digit: '0x1E' is the integer 30, while
    // '2e3' is the real 2000.
    const bool hex = word.find("0x") != std::string_view::npos || word.find("0X") != std::string_view::npos;
    if (!hex && word.find_first_of(".eE") != std::string_view::npos) {
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out.real);
        if (ec == std::errc{} && end == word.data() + word.size()) {
            out.kind = Literal::Kind::Real;
            return true;
        }
    } else if (const auto v = ParseInteger(word)) {
        out.kind = Literal::Kind::Integer;
        out.integer = *v;
        return true;
    }
    error = "malformed value '" + std::string(word) + "'";
    return false;
}

}  // namespace qv::sim
