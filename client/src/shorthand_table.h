// Readable output of the shorthands: columns aligned under their headings,
// and numbers in a short form with the missing-value marker shown as "-".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "json_text.h"

namespace qvclient {

class TextTable {
public:
    explicit TextTable(std::vector<std::string> headings) : rows_{std::move(headings)} {}
    void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    // Every column as wide as its widest cell, two blanks between columns;
    // columns of numbers right-aligned, the others left-aligned.
    void Print(std::ostream& out) const;

private:
    std::vector<std::vector<std::string>> rows_;
};

// Seven significant digits; values at or above 1e35 (not available) as "-".
std::string ShortNumber(double value);
// A result value of a response: numbers as ShortNumber, texts as they are,
// null as "-".
std::string ShortValue(const Json& value);

// The values of a result array ({"lbound", "values"}); empty for null.
std::vector<double> ResultArray(const Json& array);

// Prints `names` with the values of `out` under those names, one per line.
void PrintResults(std::ostream& out, const Json& results,
                  const std::vector<std::pair<std::string, std::string>>& names);

// Mole fractions in component order, each named by its component id (by its
// number from 1 where `components` has none).
void PrintFractions(std::ostream& out, const std::vector<double>& fractions,
                    const std::vector<std::string>& components);

}  // namespace qvclient
