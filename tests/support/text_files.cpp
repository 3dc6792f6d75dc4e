/*
 * Reads and writes whole text files and lists case documents; ReadLines is ReadText followed by
 * SplitLines, while ReadAllLines reads the file itself and keeps empty lines.
 */
#include "support/text_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qv::test {

std::string ReadText(const std::string& path)
{
    // Binary mode keeps Windows from turning a carriage return and line feed into a line feed
    // alone.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> ReadLines(const std::string& path) { return SplitLines(ReadText(path)); }

std::vector<std::string> ReadAllLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> CaseNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".vxw") names.push_back(entry.path().stem().string());
    // directory_iterator gives entries in no set order, so the sort makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qv::test
