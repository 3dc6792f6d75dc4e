/*
 * Turns the comment lines of a case file into the requests to run, splitting each marked line at
 * spaces and each setting at its first equals sign.
 */
#include "case_files.h"

#include <algorithm>
#include <sstream>

#include "support/text_files.h"

namespace qv::test {

namespace fs = std::filesystem;

std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    // Dropping empty items lets doubled separators, and the space after the request marker, pass.
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty()) items.push_back(item);
    return items;
}

std::vector<RequestSettings> Requests(const fs::path& caseFile)
{
    std::vector<RequestSettings> requests;
    const std::string marker = "# request: GetFlowSheetData";
    for (const std::string& line : ReadLines(caseFile.string())) {
        if (line.rfind(marker, 0) != 0) continue;
        RequestSettings settings;
        for (const std::string& setting : SplitList(line.substr(marker.size()), ' ')) {
            const std::size_t eq = setting.find('=');
            // "tubewise=1" gives ("tubewise", "1"); a word without an equals sign gets an empty
            // value.
            settings.emplace_back(setting.substr(0, eq), eq == std::string::npos ? "" : setting.substr(eq + 1));
        }
        requests.push_back(std::move(settings));
    }
    // One request without settings, so that the case still runs once.
    if (requests.empty()) requests.emplace_back();
    return requests;
}

bool ShowsLog(const fs::path& caseFile)
{
    const std::vector<std::string> lines = ReadLines(caseFile.string());
    return std::find(lines.begin(), lines.end(), "# show: log") != lines.end();
}

}  // namespace qv::test
