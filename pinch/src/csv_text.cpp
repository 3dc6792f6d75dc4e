/*
 * Splits comma-separated text into rows of cells and formats single cells and numbers for writing.
 * SplitCsv cuts the text at line ends and hands each line to SplitLine, which walks it one
 * character at a time with a flag for being inside quotes. Since lines are cut first, a quoted
 * cell cannot hold a line break.
 */
#include "csv_text.h"

#include <charconv>

namespace qv::pinch {
namespace {

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The cells of one line; false when a quote is left open.
bool SplitLine(const std::string& line, std::vector<std::string>& cells)
{
    std::string cell;
    bool quoted = false, wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') cell += c;
            else if (i + 1 < line.size() && line[i + 1] == '"') cell += line[++i];
            else quoted = false;
        } else if (c == '"' && Trim(cell).empty()) {
            // A quote opens a quoted cell only where nothing but blanks came before; in 5" pipe it
            // is an ordinary character.
            quoted = wasQuoted = true;
            cell.clear();
        } else if (c == ',') {
            cells.push_back(wasQuoted ? cell : Trim(cell));
            cell.clear();
            wasQuoted = false;
        } else if (!wasQuoted) {
            cell += c;
        }
    }
    cells.push_back(wasQuoted ? cell : Trim(cell));
    return !quoted;
}

}  // namespace

bool SplitCsv(const std::string& text, std::vector<CsvRow>& rows, std::size_t& badLine)
{
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0, line = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string content = text.substr(start, end - start);
        if (!content.empty() && content.back() == '\r') content.pop_back();
        start = end + 1;
        // Blank lines are counted too, though not stored, so row numbers match the file.
        ++line;
        CsvRow row{line, {}};
        if (!SplitLine(content, row.cells)) {
            badLine = line;
            return false;
        }
        bool blank = true;
        for (const std::string& cell : row.cells) blank = blank && cell.empty();
        if (!blank) rows.push_back(std::move(row));
    }
    return true;
}

std::string CsvCell(const std::string& text)
{
    // Blanks at an end need quotes because SplitLine trims unquoted cells.
    const bool plain =
        text.find_first_of(",\"") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string CsvNumber(double value)
{
    // to_chars writes no terminator; the shortest form of a double takes at most 24 characters.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace qv::pinch
