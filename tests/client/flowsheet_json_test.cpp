/*
 * Replays recorded sink calls through a FlowsheetBuilder and checks the flowsheet it gathers from
 * them. Most tests load a recording with Build and pick one object with Named; the last two add
 * hand-written calls to show resets, malformed calls and missing values. Where member order and
 * the difference between integers and reals count, the result is compared as JsonLine text,
 * otherwise as a value.
 */
#include <gtest/gtest.h>

#include "flowsheet_json.h"
#include "support/text_files.h"

using qvclient::FlowsheetBuilder;
using qvclient::Json;
using qvclient::JsonLine;

namespace {

// Adds the calls in file order, one JSON object per line. The order matters, because a later call
// can replace a value or reset the whole flowsheet.
Json Build(const std::string& casePath)
{
    FlowsheetBuilder builder;
    for (const std::string& line : qv::test::ReadLines(casePath)) builder.Add(Json::parse(line));
    return builder.Result();
}

// The object named `name` in the list `list` of the flowsheet.
Json Named(const Json& flowsheet, const char* list, const char* name)
{
    for (const Json& item : flowsheet[list])
        if (item["name"] == name) return item;
    // Becomes a JSON null, so a test can check that an object is absent by comparing the result
    // with nullptr.
    return nullptr;
}

const std::string kCase = std::string(QV_CLIENT_CASES) + "/small_flowsheet.calls.jsonl";

}  // namespace

TEST(FlowsheetJson, FilesEachObjectOnceUnderItsKind)
{
    const Json f = Build(kCase);
    EXPECT_EQ(f["case"], "/cases/small.vxw");
    EXPECT_EQ(f["source_program"], "VARNEX");
    auto names = [&](const char* list) {
        std::vector<std::string> out;
        for (const Json& item : f[list]) out.push_back(item["name"]);
        return out;
    };
    EXPECT_EQ(names("streams"), (std::vector<std::string>{"S1", "W9", "H1.S5"}));
    EXPECT_EQ(names("utilities"), (std::vector<std::string>{"CW"}));
    // The list is there but empty: the exchanger, the column and the connector of this case are
    // filed under their own kinds and not repeated as blocks.
    EXPECT_EQ(names("blocks"), std::vector<std::string>{});
    EXPECT_EQ(names("exchangers"), (std::vector<std::string>{"E1"}));
    EXPECT_EQ(names("columns"), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(names("connectors"), (std::vector<std::string>{"H1.F(IN)"}));
}

TEST(FlowsheetJson, LaterPutsReplaceTheValuesOfTheRegisteringCall)
{
    const Json e1 = Named(Build(kCase), "exchangers", "E1");
    // The first seven members, name to curve_count, stand in the order of AddBlock's arguments. A
    // value that is set again later must keep its place there and not move to the end, which the
    // text comparison would show.
    EXPECT_EQ(JsonLine(e1), R"({"name":"E1","type":"XCHG","feed_count":2,"product_count":0,"duty":5000.0,)"
                            R"("utility":"CW","curve_count":0,"id":"E1","description":"","status":0,)"
                            R"("streams":[{"role":"FEED","stream":"S1"}],)"
                            R"("utility_usages":[{"utility":"CW","duty":-5000.0,"usage":0.12}],)"
                            R"("sizing":{"mode":"SHORTCUT","program_mode":"DESIGN","u_option":"CONSTANT",)"
                            R"("u_value":850.0,"shells_in_series":1.0,"shells_in_parallel":1.0},)"
                            R"("hot_side_location":"SHELL","shell_side":[{"inlet":"B1","outlet":"B2","side":"HOT"}]})");
}

TEST(FlowsheetJson, ASideWithTwoOutletsListsBoth)
{
    const Json x1 =
        Named(Build(std::string(QV_SOURCE_DIR) + "/tests/columns/cases/xchg_modes.calls.jsonl"), "exchangers", "X1");
    // The two outlets come as two entries that repeat the inlet H1 and the side, so a reader can
    // treat each entry as one inlet and outlet pair.
    EXPECT_EQ(JsonLine(x1["tube_side"]), R"([{"inlet":"H1","outlet":"H2","side":"HOT"},)"
                                         R"({"inlet":"H1","outlet":"H3","side":"HOT"}])");
    EXPECT_EQ(JsonLine(x1["shell_side"]), R"([{"inlet":"C1","outlet":"C2","side":"COLD"}])");
}

TEST(FlowsheetJson, ColumnsHoldTheirStagesWithFlowsAndUsages)
{
    const Json c1 = Named(Build(kCase), "columns", "C1");
    EXPECT_EQ(c1["column_count"], 1);
    EXPECT_EQ(c1["description"], "Column");
    ASSERT_EQ(c1["columns"].size(), 1u);
    const Json& column = c1["columns"][0];
    // Stage 2 has no flow or utility members at all. A value that is missing from a stage is left
    // out, which is different from a null for a value that is not available.
    EXPECT_EQ(JsonLine(column["stages"]),
              R"([{"stage":1,"pressure":101325.0,"temperature":350.0,"duty":-1000.0,"vapour_mass_flow":2.0,)"
              R"("liquid_mass_flow":1.0,"utility":"CW"},)"
              R"({"stage":2,"pressure":102500.0,"temperature":360.0,"duty":1200.0}])");
    EXPECT_EQ(JsonLine(column["utility_usages"]),
              R"([{"utility":"CW","stage":1,"connect_stream":-1,"pumparound":"","location":"CONDENSER",)"
              R"("duty":-1000.0,"usage":3.5}])");
    EXPECT_EQ(JsonLine(column["stage_streams"]), R"([{"stage":2,"role":"FEED","stream":"S1"}])");
}

TEST(FlowsheetJson, ConnectorsGatherTheStreamsSentUnderTheirPortName)
{
    const Json f = Build(kCase);
    const Json connector = Named(f, "connectors", "H1.F(IN)");
    EXPECT_EQ(connector["id"], "F(IN)");
    // Both streams hang on one connector, although one belongs to the outer flowsheet and the
    // other carries the H1 prefix.
    EXPECT_EQ(JsonLine(connector["streams"]), R"([{"role":"FEED","stream":"S1"},{"role":"PROD","stream":"H1.S5"}])");
    // The bare port name must not turn up as a block of its own beside the connector.
    EXPECT_EQ(Named(f, "blocks", "F(IN)"), nullptr);
}

TEST(FlowsheetJson, ObjectsOnlyNamedAreMarkedUnregistered)
{
    const Json f = Build(kCase);
    // The member is absent on a registered object rather than true, so the test asks whether it
    // exists instead of reading it.
    EXPECT_FALSE(Named(f, "streams", "S1").contains("registered"));
    EXPECT_EQ(Named(f, "streams", "H1.S5")["registered"], false);
    EXPECT_EQ(JsonLine(Named(f, "streams", "W9")), R"({"name":"W9","class":"PUREWATER","registered":false})");
}

TEST(FlowsheetJson, ResetExtractStartsAnewAndUnknownCallsChangeNothing)
{
    FlowsheetBuilder builder;
    builder.Add(
        Json::parse(R"({"dispid":58,"kind":"method","name":"AddBlock","args":["B1","HEATER",0,0,1e35,null,0]})"));
    // Drops the B1 added just before, which is why it is missing from the expected result.
    builder.Add(Json::parse(R"({"dispid":21,"kind":"method","name":"ResetExtract","args":[]})"));
    // An unknown dispid with a null name, and on the next line arguments that are not an array:
    // both must pass without an error and without leaving an object.
    builder.Add(Json::parse(R"({"dispid":999,"kind":"method","name":null,"args":["B2"]})"));
    builder.Add(Json::parse(R"({"dispid":58,"kind":"method","name":"AddBlock","args":"malformed"})"));
    // A call with too few arguments still registers its object, with just the members it has
    // values for. Having no type, B3 is filed under "blocks".
    builder.Add(Json::parse(R"({"dispid":58,"kind":"method","name":"AddBlock","args":["B3"]})"));
    EXPECT_EQ(
        JsonLine(builder.Result()),
        R"({"streams":[],"energy_streams":[],"utilities":[],"blocks":[{"name":"B3"}],"exchangers":[],"columns":[],"connectors":[]})");
}

TEST(FlowsheetJson, NotAvailableValuesAreNullAlsoInNumberLists)
{
    FlowsheetBuilder builder;
    builder.Add(
        Json::parse(R"({"dispid":58,"kind":"method","name":"AddBlock","args":["B1","HEATER",0,0,1e35,null,0]})"));
    // The value is above 1e35, so this shows that "not available" covers more than that exact
    // number.
    builder.Add(Json::parse(R"({"dispid":75,"kind":"put","name":"BlockDuty","args":["B1",2e35]})"));
    builder.Add(
        Json::parse(R"({"dispid":152,"kind":"method","name":"SetPhaseUValues","args":["B1",[1.5,1e35,-1e35],3]})"));
    // The type HEATER files the block under "exchangers", not under "blocks".
    const Json block = builder.Result()["exchangers"][0];
    EXPECT_TRUE(block["duty"].is_null()) << block;
    // Just the large positive value turns into null; -1e35 is kept as an ordinary number.
    EXPECT_EQ(JsonLine(block["phase_u_values"]), "[1.5,null,-1e+35]");
    EXPECT_EQ(block["feed_count"], 0) << "integers are never 'not available'";
}
