// Reading the pieces of one case-document line: blanks, quoted text with its
// escapes, bare words and value literals. Every reader reports a problem by
// setting `error` (the reason, without file and line) and returning false.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::sim {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A literal of the Values table: an integer, a real, a quoted text or !error.
struct Literal {
    enum class Kind { Integer, Real, Text, Error } kind = Kind::Integer;
    std::int32_t integer = 0;
    double real = 0.0;
    std::string text;
};

class LineScanner {
public:
    explicit LineScanner(std::string_view line) : line_(line) {}

    bool AtEnd() const { return pos_ >= line_.size(); }
    char Peek() const { return AtEnd() ? '\0' : line_[pos_]; }
    std::size_t Position() const { return pos_; }
    void Advance(std::size_t n = 1) { pos_ += n; }
    void Seek(std::size_t pos) { pos_ = pos; }
    std::string_view Slice(std::size_t from, std::size_t to) const { return line_.substr(from, to - from); }
    void SkipBlanks();
    // The rest of the line without trailing blanks; moves to the end.
    std::string_view Rest();
    // Up to the next blank (or the end); moves past it.
    std::string_view Word();
    // Whether the next characters are blanks followed by the end of the line,
    // '=' or '@': where a path ends.
    bool AtPathEnd() const;

    // A double-quoted text starting at the opening quote. Escapes: backslash
    // before a quote or a backslash, and in values also \n and \t (not in
    // names: `pathEscapes`).
    bool Quoted(std::string& out, bool pathEscapes, std::string& error);
    // A quoted text, or a bare word.
    bool TextOrWord(std::string& out, std::string& error);
    // A value literal starting here; the literal ends at a blank or the end.
    bool ValueLiteral(Literal& out, std::string& error);

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// "12", "-3", "0x200000" (hex may use all 32 bits): the integer, or nothing.
std::optional<std::int32_t> ParseInteger(std::string_view word);
// A bare literal word: integer, real (has '.', 'e' or 'E') or !error.
bool ParseBareLiteral(std::string_view word, Literal& out, std::string& error);

}  // namespace qv::sim
