// Every typed data-extraction call reaches the object with the DISPID, call
// kind and argument types of the protocol table (the recording object marks any
// mismatch); the special forms are checked value by value.
#include <algorithm>

#include <gtest/gtest.h>

#include "qv/extract/sink.h"
#include "qvarnex/sink_protocol.h"
#include "recording_sink.h"
#include "support/fixture_lines.h"

namespace qv::test {
namespace {

class SinkForms : public ::testing::Test {
protected:
    SinkForms() { driver.Attach(&recorder, false); }
    // Declared before the driver, so it is destroyed after it and outlives the driver's pointer to
    // it.
    qvclient::RecordingSink recorder{{}, qvclient::ArgumentForms::Checked};
    DispatchDriver driver;
};

// Sends the calls once with plain values and then checks both directions: no line carries a type
// mismatch, and no table entry is left without a line. The values themselves do not matter here,
// which is why many records are passed empty.
TEST_F(SinkForms, EveryCallMatchesTheProtocolTable)
{
    const std::vector<double> nine(9, 1.0), three = {1.0, 2.0, 3.0};
    sink::ResetExtract(driver);
    sink::SourceProgram(driver, "VARNEX");
    sink::SelectSourceProgram(driver, "VARNEX");
    sink::SourceCasePath(driver, "/cases/a.vxw");
    // kMissing stands for a number that is not known and reaches the object as 1e+35. The null
    // pointer is a utility that is not given.
    sink::AddBlock(driver, "B1", "HEATER", 0, 0, kMissing, nullptr, 0);
    sink::SetBlockId(driver, "B1", "B1");
    sink::SetBlockDescription(driver, "B1", "", -1);
    // The put comes before the get of the same property, and each leaves its own line under one
    // table entry.
    sink::PutFeedCount(driver, "B1", 2);
    sink::GetFeedCount(driver, "B1");
    sink::PutProductCount(driver, "B1", 1);
    sink::GetProductCount(driver, "B1");
    sink::BlockDuty(driver, "B1", 1.0);
    sink::BlockUtility(driver, "B1", "CW");
    sink::AddUtilityUsage(driver, "CW", "B1", 1.0, 2.0);
    sink::AddBlockStream(driver, "B1", "FEED", "S1");
    sink::AddEnergyStream(driver, "B1", "Q1", {"B1", "", "OUTLET", "HEAT"}, 5.0);
    sink::AddStageStream(driver, "C1", 1, 2, "FEED", "S1");
    sink::AddStageEnergyStream(driver, "C1", 1, 2, "Q1", {"", "C1", "INLET", "HEAT"}, 5.0);
    sink::StreamClass(driver, "S1", "PUREWATER");
    sink::AddSideStripper(driver, {});
    sink::AddGasMachineStage(driver, {});
    sink::AddColumnBlock(driver, "C1", "TRAYCOL", 1, 0, 1);
    sink::AddColumn(driver, "C1", 1, 10, 0, 0, 1.0, 2.0);
    sink::AddStage(driver, "C1", 1, 1, 1.0, 2.0, 3.0);
    sink::SetStageFlows(driver, "C1", 1, 1, 1.0, 2.0);
    sink::StagePressure(driver, "C1", 1, 1, 1.0);
    sink::StageUtility(driver, "C1", 1, 1, "CW");
    sink::AddDecanter(driver, "C1", 1, 2, 3, 1.0, 2.0, 3.0);
    sink::AddPumparound(driver, {});
    sink::AddColumnUtilityUsage(driver, {});
    sink::SetThermosyphonReboiler(driver, {});
    sink::AddColumnConnectStream(driver, {});
    sink::AddExchangerStream(driver, "X1", "S1", "S2", "HOT", 1.0);
    sink::ShellSideStream(driver, "X1", "S1", "S2", "HOT");
    sink::TubeSideStream(driver, "X1", "S3", "S4", "COLD");
    sink::PutHotSideLocation(driver, "X1", "SHELL");
    sink::ColdColumnPressure(driver, "X1", 1.0);
    sink::SetExchangerSizing(driver, "X1", "a", "b", "c", 1.0, 2.0, 3.0);
    sink::SetPhaseUValues(driver, "X1", nine);
    sink::SetHotFilmCoefficients(driver, "X1", three);
    sink::SetColdFilmCoefficients(driver, "X1", three);
    sink::SetRigorousInputFile(driver, "X1", "in.txt", true, "SI");
    sink::SetRigorousSide(driver, "X1", "HOT", true, false, 1.0, 2.0, 3.0);
    sink::SetRigorousSideConvergence(driver, "X1", "HOT", 30, 0.001);
    sink::SetRigorousDesignMode(driver, "X1", 1);
    sink::SetRigorousDesignSpec(driver, "X1", 3, 1.0);
    sink::AddStream(driver, "S1", {});
    sink::SetStreamId(driver, "S1", "S1");
    sink::StreamTotalMassFlow(driver, "S1", 1.0);
    sink::SetSubstreamFlows(driver, "S1", three, three, 2);
    sink::AddUtility(driver, {});
    sink::SetUtilityProperties(driver, "CW", "", 1.0, 2.0, 3.0, 4.0);
    sink::SetUtilityMinApproach(driver, "CW", 10.0);
    sink::GetTargetProgram(driver);
    sink::GetHotSideLocation(driver, "X1");

    const std::vector<std::string> lines = FixtureLines(recorder.TakeRecords());
    // One line is expected for each call and one table entry for each name, so the three names
    // sent as both put and get account for the extra three. A new table entry therefore needs a
    // call above, and a call that sent nothing or sent twice would fail here.
    ASSERT_EQ(lines.size(), std::size(qvarnex::kSinkProtocol) + 3);  // FeedCount, ProductCount, HotSideLocation twice
    for (const std::string& line : lines) EXPECT_EQ(line.find("<bad"), std::string::npos) << line;
    for (const qvarnex::SinkEntry& entry : qvarnex::kSinkProtocol) {
        // The closing quote is part of the search text, so AddBlockStream does not pass for
        // AddBlock.
        const std::string name = "\"name\": \"" + std::string(entry.name) + "\"";
        const auto sent = [&](const std::string& line) { return line.find(name) != std::string::npos; };
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), sent)) << entry.name << " never sent";
    }
}

// Compares whole lines, so the DISPID, the call kind, the argument order and the number format are
// all fixed here, along with the order of the calls.
TEST_F(SinkForms, SpecialArgumentFormsCarryTheirValues)
{
    const std::vector<double> three = {1.5, 2.5, 3.5};
    const std::string utility = "LPS";
    // The same call without and with a utility: the first must arrive as null, not as an empty
    // string, and the second as "LPS".
    sink::AddBlock(driver, "B1", "HEATER", 0, 0, kMissing, nullptr, 0);
    sink::AddBlock(driver, "B1", "HEATER", 0, 0, kMissing, &utility, 0);
    sink::PutFeedCount(driver, "B1", 4);
    // The recorder answers with the 4 just put, so the get line carries "result": 4. A get passes
    // only the index.
    sink::GetFeedCount(driver, "B1");
    // 1e5 is expected as 1e+05, the shortest form of the number.
    sink::StagePressure(driver, "C1", 2, 3, 1e5);
    sink::SetHotFilmCoefficients(driver, "X1", three);
    // The count of 0 decides what is listed: the first list holds three values, yet both are
    // recorded as [].
    sink::SetSubstreamFlows(driver, "S1", three, {}, 0);
    sink::SetRigorousSide(driver, "X1", "COLD", true, false, 0.0, 1.0, 2.0);
    // Only the texts are set, so the line also shows the record's defaults: the two integers are 0
    // and the unset reals are 1e+35, five before the utility and one after it.
    sink::GasMachineStage stage;
    stage.blockName = "K1";
    stage.blockId = "K1";
    stage.blockType = "GASMACHN";
    stage.utilityId = "CW";
    sink::AddGasMachineStage(driver, stage);
    EXPECT_EQ(
        FixtureLines(recorder.TakeRecords()),
        (std::vector<std::string>{
            R"({"dispid": 58, "kind": "method", "name": "AddBlock", "args": ["B1", "HEATER", 0, 0, 1e+35, null, 0]})",
            R"({"dispid": 58, "kind": "method", "name": "AddBlock", "args": ["B1", "HEATER", 0, 0, 1e+35, "LPS", 0]})",
            R"({"dispid": 73, "kind": "put", "name": "FeedCount", "args": ["B1", 4]})",
            R"({"dispid": 73, "kind": "get", "name": "FeedCount", "args": ["B1"], "result": 4})",
            R"({"dispid": 94, "kind": "put", "name": "StagePressure", "args": ["C1", 2, 3, 1e+05]})",
            R"({"dispid": 153, "kind": "method", "name": "SetHotFilmCoefficients", "args": ["X1", [1.5, 2.5, 3.5], 3]})",
            R"({"dispid": 167, "kind": "method", "name": "SetSubstreamFlows", "args": ["S1", [], [], 0]})",
            R"({"dispid": 116, "kind": "method", "name": "SetRigorousSide", "args": ["X1", "COLD", true, false, 0.0, 1.0, 2.0]})",
            R"({"dispid": 140, "kind": "method", "name": "AddGasMachineStage", "args": ["K1", "K1", "GASMACHN", 0, 0, 1e+35, 1e+35, 1e+35, 1e+35, 1e+35, "CW", 1e+35]})",
        }));
}

// A detached driver turns calls into no-ops: a method does nothing and a read gives 0, so callers
// need no check of their own. The recorder's count of 0 also shows that attaching it made no call.
TEST_F(SinkForms, NothingIsCalledWithoutAnObject)
{
    driver.Detach();
    sink::AddBlock(driver, "B1", "HEATER", 0, 0, kMissing, nullptr, 0);
    EXPECT_EQ(sink::GetFeedCount(driver, "B1"), 0);
    EXPECT_EQ(recorder.callCount(), 0u);
}

}  // namespace
}  // namespace qv::test
