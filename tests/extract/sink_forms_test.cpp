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
    SinkForms() { session.extractSink.Attach(&recorder, false); }
    qvclient::RecordingSink recorder{{}, qvclient::ArgumentForms::Checked};
    CQueryVireo session;
};

TEST_F(SinkForms, EveryCallMatchesTheProtocolTable)
{
    const std::vector<double> nine(9, 1.0), three = {1.0, 2.0, 3.0};
    sink::ResetExtract(session);
    sink::SourceProgram(session, "VARNEX");
    sink::SelectSourceProgram(session, "VARNEX");
    sink::SourceCasePath(session, "/cases/a.vxw");
    sink::AddBlock(session, "B1", "HEATER", 0, 0, kMissing, nullptr, 0);
    sink::SetBlockId(session, "B1", "B1");
    sink::SetBlockDescription(session, "B1", "", -1);
    sink::PutFeedCount(session, "B1", 2);
    sink::GetFeedCount(session, "B1");
    sink::PutProductCount(session, "B1", 1);
    sink::GetProductCount(session, "B1");
    sink::BlockDuty(session, "B1", 1.0);
    sink::BlockUtility(session, "B1", "CW");
    sink::AddUtilityUsage(session, "CW", "B1", 1.0, 2.0);
    sink::AddBlockStream(session, "B1", "FEED", "S1");
    sink::AddEnergyStream(session, "B1", "Q1", {"B1", "", "OUTLET", "HEAT"}, 5.0);
    sink::AddStageStream(session, "C1", 1, 2, "FEED", "S1");
    sink::AddStageEnergyStream(session, "C1", 1, 2, "Q1", {"", "C1", "INLET", "HEAT"}, 5.0);
    sink::StreamClass(session, "S1", "PUREWATER");
    sink::AddSideStripper(session, {});
    sink::AddGasMachineStage(session, {});
    sink::AddColumnBlock(session, "C1", "TRAYCOL", 1, 0, 1);
    sink::AddColumn(session, "C1", 1, 10, 0, 0, 1.0, 2.0);
    sink::AddStage(session, "C1", 1, 1, 1.0, 2.0, 3.0);
    sink::SetStageFlows(session, "C1", 1, 1, 1.0, 2.0);
    sink::StagePressure(session, "C1", 1, 1, 1.0);
    sink::StageUtility(session, "C1", 1, 1, "CW");
    sink::AddDecanter(session, "C1", 1, 2, 3, 1.0, 2.0, 3.0);
    sink::AddPumparound(session, {});
    sink::AddColumnUtilityUsage(session, {});
    sink::SetThermosyphonReboiler(session, {});
    sink::AddColumnConnectStream(session, {});
    sink::AddExchangerStream(session, "X1", "S1", "S2", "HOT", 1.0);
    sink::ShellSideStream(session, "X1", "S1", "S2", "HOT");
    sink::TubeSideStream(session, "X1", "S3", "S4", "COLD");
    sink::PutHotSideLocation(session, "X1", "SHELL");
    sink::ColdColumnPressure(session, "X1", 1.0);
    sink::SetExchangerSizing(session, "X1", "a", "b", "c", 1.0, 2.0, 3.0);
    sink::SetPhaseUValues(session, "X1", nine);
    sink::SetHotFilmCoefficients(session, "X1", three);
    sink::SetColdFilmCoefficients(session, "X1", three);
    sink::SetRigorousInputFile(session, "X1", "in.txt", true, "SI");
    sink::SetRigorousSide(session, "X1", "HOT", true, false, 1.0, 2.0, 3.0);
    sink::SetRigorousSideConvergence(session, "X1", "HOT", 30, 0.001);
    sink::SetRigorousDesignMode(session, "X1", 1);
    sink::SetRigorousDesignSpec(session, "X1", 3, 1.0);
    sink::AddStream(session, "S1", {});
    sink::SetStreamId(session, "S1", "S1");
    sink::StreamTotalMassFlow(session, "S1", 1.0);
    sink::SetSubstreamFlows(session, "S1", three, three, 2);
    sink::AddUtility(session, {});
    sink::SetUtilityProperties(session, "CW", "", 1.0, 2.0, 3.0, 4.0);
    sink::SetUtilityMinApproach(session, "CW", 10.0);
    sink::GetTargetProgram(session);
    sink::GetHotSideLocation(session, "X1");

    const std::vector<std::string> lines = FixtureLines(recorder.TakeRecords());
    ASSERT_EQ(lines.size(), std::size(qvarnex::kSinkProtocol) + 3);  // FeedCount, ProductCount, HotSideLocation twice
    for (const std::string& line : lines) EXPECT_EQ(line.find("<bad"), std::string::npos) << line;
    for (const qvarnex::SinkEntry& entry : qvarnex::kSinkProtocol) {
        const std::string name = "\"name\": \"" + std::string(entry.name) + "\"";
        const auto sent = [&](const std::string& line) { return line.find(name) != std::string::npos; };
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), sent)) << entry.name << " never sent";
    }
}

TEST_F(SinkForms, SpecialArgumentFormsCarryTheirValues)
{
    const std::vector<double> three = {1.5, 2.5, 3.5};
    const std::string utility = "LPS";
    sink::AddBlock(session, "B1", "HEATER", 0, 0, kMissing, nullptr, 0);
    sink::AddBlock(session, "B1", "HEATER", 0, 0, kMissing, &utility, 0);
    sink::PutFeedCount(session, "B1", 4);
    sink::GetFeedCount(session, "B1");
    sink::StagePressure(session, "C1", 2, 3, 1e5);
    sink::SetHotFilmCoefficients(session, "X1", three);
    sink::SetSubstreamFlows(session, "S1", three, {}, 0);
    sink::SetRigorousSide(session, "X1", "COLD", true, false, 0.0, 1.0, 2.0);
    sink::GasMachineStage stage;
    stage.blockName = "K1";
    stage.blockId = "K1";
    stage.blockType = "GASMACHN";
    stage.utilityId = "CW";
    sink::AddGasMachineStage(session, stage);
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

TEST_F(SinkForms, NothingIsCalledWithoutAnObject)
{
    session.extractSink.Detach();
    sink::AddBlock(session, "B1", "HEATER", 0, 0, kMissing, nullptr, 0);
    EXPECT_EQ(sink::GetFeedCount(session, "B1"), 0);
    EXPECT_EQ(recorder.callCount(), 0u);
}

}  // namespace
}  // namespace qv::test
