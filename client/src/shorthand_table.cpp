/*
 * Formats results as aligned text. Values are first turned into short strings, and a table then
 * works out widths and alignment from those strings alone, so a missing number shown as "-" does
 * not turn its column into text. Missing array entries keep their place as 1e35 until they are
 * printed.
 */
#include "shorthand_table.h"

#include <algorithm>
#include <cstdio>

#include "case_components.h"
#include "shorthand_flags.h"

namespace qvclient {

namespace {

// A cell of a number column: a number, or "-" or nothing for a missing one.
bool NumberCell(const std::string& cell)
{
    double ignored = 0.0;
    return cell.empty() || cell == "-" || ParseNumber(cell, ignored);
}

}  // namespace

void TextTable::Print(std::ostream& out) const
{
    std::vector<std::size_t> widths;
    std::vector<bool> numbers;
    // Widths and alignment depend on every row, so all rows are measured before the first is
    // written. Rows may differ in length; the columns grow to the longest.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const auto& row = rows_[r];
        widths.resize(std::max(widths.size(), row.size()), 0);
        numbers.resize(widths.size(), true);
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
            // Row 0 holds the headings, which would otherwise make each column count as text.
            if (r > 0 && !NumberCell(row[c])) numbers[c] = false;
        }
    }
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) line += "  ";
            // Numbers read best right-aligned, texts and the first column (labels) left.
            const std::string pad(widths[c] - row[c].size(), ' ');
            line += c == 0 || !numbers[c] ? row[c] + pad : pad + row[c];
        }
        // Drops the padding after the last cell. For an all-blank line the search gives npos, and
        // adding 1 wraps to 0, leaving an empty line.
        out << line.substr(0, line.find_last_not_of(' ') + 1) << "\n";
    }
}

std::string ShortNumber(double value)
{
    if (value >= 1e35) return "-";
    char text[32];
    // 0.123456789 becomes 0.1234568.
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

std::string ShortValue(const Json& value)
{
    if (value.is_number()) return ShortNumber(value.get<double>());
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "-";
    return JsonLine(value);
}

std::vector<double> ResultArray(const Json& array)
{
    std::vector<double> values;
    if (!array.is_object()) return values;
    // An entry that is not a number is kept as 1e35, since skipping it would shift later fractions
    // onto the wrong components.
    for (const Json& value : array.value("values", Json::array()))
        values.push_back(value.is_number() ? value.get<double>() : 1e35);
    return values;
}

void PrintResults(std::ostream& out, const Json& results, const std::vector<std::pair<std::string, std::string>>& names)
{
    TextTable table({"quantity", "value"});
    // A name absent from the results is read as null and shown as "-".
    for (const auto& [label, name] : names) table.Row({label, ShortValue(results.value(name, Json()))});
    table.Print(out);
}

void PrintFractions(std::ostream& out, const std::vector<double>& fractions, const std::vector<std::string>& components)
{
    TextTable table({"component", "mole fraction"});
    for (std::size_t i = 0; i < fractions.size(); ++i)
        table.Row({ComponentLabel(components, i), ShortNumber(fractions[i])});
    table.Print(out);
}

}  // namespace qvclient
