// What every example case must give: a clean extraction (S_OK, no message box,
// only the log lines the case means to cause, no object named without being
// registered) and no simulator reference left once the client lets go.
#include <ostream>
#include <sstream>

#include "example_cases.h"

namespace qv::examples {
namespace {

struct ExampleExpectation {
    const char* name;
    std::vector<std::string> log;
};

// A pump has no heat duty, so its missing QCALC is the one warning of the hierarchy.
const ExampleExpectation kExamples[] = {
    {"flowsheet/two_level_hierarchy", {"WARNING  : Could not find node P1\\Output\\QCALC"}},
    {"flowsheet/utilities", {}},
    {"flowsheet/compressor", {}},
    {"columns/refinery_column", {}},
    {"columns/column_network", {}},
    {"columns/shortcut_columns", {}},
    {"columns/exchangers", {}},
};

void PrintTo(const ExampleExpectation& example, std::ostream* out) { *out << example.name; }

class EveryExample : public ExampleProgramTest, public ::testing::WithParamInterface<ExampleExpectation> {};

TEST_P(EveryExample, ExtractsWithOnlyTheIntendedWarnings)
{
    Json flowsheet;
    ASSERT_NO_FATAL_FAILURE(Extract(GetParam().name, flowsheet));
    EXPECT_EQ(flowsheet["results"]["InitQueryVireo"], "0x00000000");
    EXPECT_EQ(flowsheet["results"]["GetFlowSheetData"], "0x00000000");
    EXPECT_TRUE(flowsheet["messages"].empty()) << flowsheet["messages"].dump();
    EXPECT_FALSE(flowsheet.contains("errors")) << flowsheet["errors"].dump();
    EXPECT_EQ(flowsheet["log"].get<std::vector<std::string>>(), GetParam().log);
    for (const char* list : {"streams", "energy_streams", "utilities", "blocks", "exchangers", "columns", "connectors"})
        for (const Json& object : flowsheet.value(list, Json::array()))
            EXPECT_NE(object.value("registered", true), false) << list << ": " << object.dump();
}

TEST_P(EveryExample, LeavesNoSimulatorReferenceAlive)
{
    const Json requests[] = {
        {{"call", "InitQueryVireo"}, {"args", {{"bFileName", ExampleCase(GetParam().name)}, {"isFromTubewise", 0}}}},
        {{"call", "GetFlowSheetData"}},
        {{"call", "EndVXCase"}, {"args", {{"isStartedByVarnex", 0}}}},
        {{"call", "$release"}},
        {{"call", "$state"}},
    };
    std::string input;
    for (const Json& request : requests) input += request.dump() + "\n";
    ASSERT_EQ(Run("session --registry " + registry, input), 0);

    std::istringstream lines(output);
    Json state;
    for (std::string line; std::getline(lines, line);) {
        const Json response = Json::parse(line);
        if (response["call"] == "GetFlowSheetData") {
            EXPECT_EQ(response["hr"], 0) << line;
        }
        if (response["call"] == "$state") state = response;
    }
    ASSERT_FALSE(state.is_null()) << output;
    EXPECT_EQ(state["out"]["live_references"], 0) << state.dump();
}

INSTANTIATE_TEST_SUITE_P(Examples, EveryExample, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return TestNameOf(info.param.name); });

}  // namespace
}  // namespace qv::examples
