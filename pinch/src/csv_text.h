// Comma-separated text: rows of cells, quoted cells ("a, b", "say ""hi""")
// within one line, a leading byte-order mark dropped, blank rows skipped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv::pinch {

struct CsvRow {
    std::size_t line = 0;            // from 1
    std::vector<std::string> cells;  // unquoted cells trimmed of blanks
};

// False with `badLine` set when a quote is not closed on its line.
bool SplitCsv(const std::string& text, std::vector<CsvRow>& rows, std::size_t& badLine);

// One cell as written: quoted when it holds a comma, a quote or blanks at an end.
std::string CsvCell(const std::string& text);
// A number as written: the shortest text that reads back as the same value.
std::string CsvNumber(double value);

}  // namespace qv::pinch
