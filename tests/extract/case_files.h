// Reading the golden cases: cases/NAME.vxw with its requests written as comment
// lines, and the expectation cases/NAME.calls.jsonl.
//
//   # request: GetFlowSheetData tubewise=1 refresh=1 bypass-hier=1 hier=H1,H2
//              blocks=B1,H1.B2 attached=1 from-tarsel=1 fail-sink=AddStream no-simulator=1
//   # show: log
//
// Each request line is one GetFlowSheetData (one plain request when there are
// none); its settings stay for later requests and lists add entries.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

std::vector<std::string> SplitList(const std::string& text, char separator);

// One request's settings as (key, value) pairs in the order written.
using RequestSettings = std::vector<std::pair<std::string, std::string>>;
std::vector<RequestSettings> Requests(const std::filesystem::path& caseFile);

// The case asks for its error-log lines to be part of the expectation.
bool ShowsLog(const std::filesystem::path& caseFile);

}  // namespace qv::test
