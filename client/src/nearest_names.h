// Suggestions for a name the user mistyped: the known names closest to it.
#pragma once

#include <string>
#include <vector>

namespace qvclient {

// The names of `known` nearest to `word` (by edit distance, ignoring case, about one edit in four letters;
// a name that begins with the word counts as near), best first, at most
// `limit`; empty when none is reasonably close.
std::vector<std::string> NearestNames(const std::string& word, const std::vector<std::string>& known,
                                      std::size_t limit = 3);

// "; did you mean A, B or C?" for the nearest names, or empty text.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& known);

}  // namespace qvclient
