// The golden cases once more through the whole interface: the staged qvarnex
// program, installed into a registry file of the test's own, opens each case
// with InitQueryVireo, applies its settings with the interface's setters and
// calls GetFlowSheetData; the data-extraction calls its recording object saw
// must equal the expectation file's, request by request. After the client's
// final release no simulator node or list may be alive.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "case_files.h"
#include "support/native_path.h"
#include "support/staged_program.h"
#include "support/text_files.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Settings of the golden cases and the requests that make them through the interface.
Json SettingRequests(const RequestSettings& settings, int& isFromTubewise)
{
    Json requests = Json::array();
    auto flag = [&](const char* setter, const std::string& value) {
        requests.push_back({{"call", setter}, {"args", {{"Value", std::stoi(value)}}}});
    };
    for (const auto& [key, value] : settings) {
        if (key == "tubewise") isFromTubewise = std::stoi(value);
        else if (key == "refresh") flag("setRefreshPass", value);
        else if (key == "bypass-hier") flag("setBypassHier", value);
        else if (key == "from-tarsel") flag("setFromTarsel", value);
        else if (key == "hier")
            requests.push_back({{"call", "setHierList"}, {"args", {{"vHierList", SplitList(value, ',')}}}});
        else if (key == "blocks")
            for (const std::string& block : SplitList(value, ','))
                requests.push_back({{"call", "setExtractedBlockWithBstr"}, {"args", {{"BlkID", block}}}});
    }
    return requests;
}

// The expected sink calls of each request of a case.
std::vector<Json> ExpectedSinkCalls(const fs::path& expectation)
{
    std::vector<Json> requests;
    for (const std::string& line : ReadLines(expectation.string())) {
        Json entry = Json::parse(line);
        if (entry.contains("request")) requests.push_back(Json::array());
        else if (entry.contains("dispid") && !requests.empty()) requests.back().push_back(entry);
    }
    return requests;
}

class InterfaceCase : public StagedProgramTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(InterfaceCase, SendsTheExpectedCalls)
{
    const fs::path base = fs::path(NativePath(QV_EXTRACT_CASES)) / GetParam();
    const std::vector<RequestSettings> requests = Requests(base.string() + ".vxw");
    int isFromTubewise = 0;
    std::vector<Json> settings;
    for (const RequestSettings& request : requests) settings.push_back(SettingRequests(request, isFromTubewise));

    std::string input = Json{{"call", "InitQueryVireo"},
                             {"args", {{"bFileName", base.string() + ".vxw"}, {"isFromTubewise", isFromTubewise}}}}
                            .dump() +
                        "\n";
    for (const Json& requestSettings : settings) {
        for (const Json& setter : requestSettings) input += setter.dump() + "\n";
        input += R"({"call": "GetFlowSheetData"})"
                 "\n";
    }
    input += R"({"call": "$release"})"
             "\n"
             R"({"call": "$state"})"
             "\n";
    ASSERT_EQ(Run("session " + registryOption, input), 0);

    std::vector<Json> extractions;
    Json state;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        Json response = Json::parse(line);
        if (response.value("call", "") == "InitQueryVireo") {
            ASSERT_EQ(response["hr"], 0) << line;
        }
        if (response.value("call", "") == "GetFlowSheetData") extractions.push_back(response);
        if (response.value("call", "") == "$state") state = response;
    }
    const std::vector<Json> expected = ExpectedSinkCalls(base.string() + ".calls.jsonl");
    ASSERT_EQ(extractions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(extractions[i]["sink"].size(), expected[i].size()) << "request " << i + 1;
        for (std::size_t c = 0; c < expected[i].size(); ++c)
            EXPECT_EQ(extractions[i]["sink"][c], expected[i][c]) << "request " << i + 1 << ", call " << c + 1;
    }
    EXPECT_EQ(state["out"]["live_references"], 0) << state.dump();
}

// The cases whose settings the interface can make (the others need a sink that
// fails, a missing simulator or a handed-over one).
INSTANTIATE_TEST_SUITE_P(Cases, InterfaceCase,
                         ::testing::Values("full_order", "hierarchy_connectors", "tubewise_filter", "refresh_pass",
                                           "bypass_hierarchy", "selective_blocks", "utility_phases",
                                           "streams_substreams", "staged_streams", "gas_machine"));

}  // namespace
}  // namespace qv::test
