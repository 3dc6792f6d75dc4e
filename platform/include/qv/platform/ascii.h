// Comparisons of the simulator's and the system's ASCII codes (block types,
// option names, file extensions, ProgIDs) without regard to letter case.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace qv {

// The letters a-z in upper case; every other byte as it is (what toupper does
// in the "C" locale the system runs in, without the call per character).
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string ToUpper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), UpperAscii);
    return text;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

inline bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace qv
