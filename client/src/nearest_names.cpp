/*
 * Ranks known names by how few edits separate them from a mistyped word, and words the best few as
 * a question. NearestNames scores each name with Distance, or with a flat 1 when the name begins
 * with the word, drops those beyond a limit that grows with the word's length, and sorts the rest.
 * DidYouMean joins what is left into text that can follow an error message.
 */
#include "nearest_names.h"

#include <algorithm>
#include <cctype>

namespace qvclient {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edit distance ignoring case, a swap of two neighbours counting as one edit.
std::size_t Distance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // "Tmep" against "Temp" costs 1 through this step; as two changed letters it would
            // cost 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return prefix.size() <= text.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& word, const std::vector<std::string>& known, std::size_t limit)
{
    // A word of up to 7 letters may be one edit away, a word of 8 letters two.
    const std::size_t allowed = std::max<std::size_t>(1, word.size() / 4);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& name : known) {
        const std::size_t distance = StartsWithNoCase(name, word) && !word.empty() ? 1 : Distance(word, name);
        // The second test drops names with nothing in common with the word: "x" against "y" is at
        // distance 1, which is allowed, but 1 is not below the longer length, also 1.
        if (distance <= allowed && distance < std::max(word.size(), name.size())) near.emplace_back(distance, name);
    }
    // The stable sort keeps names of equal distance in the order of `known`.
    std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> names;
    for (const auto& [distance, name] : near)
        if (names.size() < limit && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& known)
{
    const std::vector<std::string> names = NearestNames(word, known);
    if (names.empty()) return {};
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text + "?";
}

}  // namespace qvclient
