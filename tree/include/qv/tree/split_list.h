// SplitList: the pieces of a list of ids written in one text with a separator
// of the client's choosing, such as "B1, B2,,B3" with ",".
//
// A piece ends at the first character that occurs in `separator`; the next one
// starts one character after the next occurrence of `separator` as a whole.
// Each piece loses its leading blanks (trailing blanks stay) and empty or
// blank-only pieces are dropped. An empty separator leaves the text as one piece.
#pragma once

#include <string>
#include <vector>

namespace qv {

std::vector<std::string> SplitList(const std::string& text, const std::string& separator);

}  // namespace qv
