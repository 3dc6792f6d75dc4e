#include "qv/tree/split_list.h"

#include <algorithm>

namespace qv {

namespace {

std::size_t SkipBlanks(const std::string& text, std::size_t from)
{
    const std::size_t first = text.find_first_not_of(' ', from);
    return first == std::string::npos ? text.size() : first;
}

}  // namespace

std::vector<std::string> SplitList(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    std::size_t start = SkipBlanks(text, 0);
    for (;;) {
        const std::size_t pieceEnd =
            separator.empty() ? text.size() : std::min(text.find_first_of(separator, start), text.size());
        if (pieceEnd > start) pieces.push_back(text.substr(start, pieceEnd - start));
        // Without a separator there is nothing to split at (and an empty one
        // would be found everywhere).
        const std::size_t next = separator.empty() ? std::string::npos : text.find(separator, start);
        if (next == std::string::npos) return pieces;
        start = SkipBlanks(text, next + 1);
    }
}

}  // namespace qv
