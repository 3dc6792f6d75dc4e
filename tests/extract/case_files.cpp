#include "case_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qv::test {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty()) items.push_back(item);
    return items;
}

std::vector<RequestSettings> Requests(const fs::path& caseFile)
{
    std::vector<RequestSettings> requests;
    const std::string marker = "# request: GetFlowSheetData";
    for (const std::string& line : ReadLines(caseFile)) {
        if (line.rfind(marker, 0) != 0) continue;
        RequestSettings settings;
        for (const std::string& setting : SplitList(line.substr(marker.size()), ' ')) {
            const std::size_t eq = setting.find('=');
            settings.emplace_back(setting.substr(0, eq), eq == std::string::npos ? "" : setting.substr(eq + 1));
        }
        requests.push_back(std::move(settings));
    }
    if (requests.empty()) requests.emplace_back();
    return requests;
}

bool ShowsLog(const fs::path& caseFile)
{
    const std::vector<std::string> lines = ReadLines(caseFile);
    return std::find(lines.begin(), lines.end(), "# show: log") != lines.end();
}

std::vector<std::string> CaseNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".vxw") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qv::test
