// Faults made on request by the stand-ins, swept through a session that opens
// the example case, extracts it whole and calls every calculation method: the
// Nth read, lookup, list or attribute call of the simulator fails or returns
// another type, for N from the first call to past the last; the property
// library returns failure statuses, NaN or too many points. Every time every
// request is answered with a documented result, no result reported as a
// success holds a number that is not finite, no simulator reference is left
// alive, and the program ends normally (under the sanitizers: without a leak).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "session_requests.h"
#include "support/staged_program.h"

namespace qv::test {
namespace {

using nlohmann::json;

// The example case opened, extracted whole and calculated on by every method
// that asks the library, then ended and released.
std::vector<json> Scenario(const std::string& casePath)
{
    const json curve = {
        {"dbTemp1", 300.0}, {"dbTemp2", 400.0}, {"dbPres1", 2e5}, {"dbPres2", 2e5}, {"PVFlashLow", 0},
        {"VFracLow", 0.0},  {"PVFlashHi", 0},   {"VFracHi", 0.0}, {"nPoints", 8},   {"saPropCalc", {3, 0, 1, 0, 1}}};
    auto with = [](json base, const json& more) {
        base.update(more);
        return base;
    };
    const json stage = {{"bBlockId", "C1"}, {"colNo", 1},      {"fromStage", 2},
                        {"VapOrLiq", "V"},  {"ICStreamNo", 0}, {"bPAid", ""}};
    const json flows = json::array({0.01, 0.01, 0.0001, 0.0001});
    const json flash = {{"dbTemp", 350.0}, {"dbPres", 2e5}, {"dbVfrac", 0.0},
                        {"dbHCalc", 0.0},  {"dbQAdd", 0.0}, {"nFlashCode", 2}};
    return {
        Request("InitQueryVireo", {{"bFileName", casePath}, {"isFromTubewise", 0}}),
        Request("GetFlowSheetData"),
        Request("ComputeStreamProp", with(curve, {{"bStreamId", "FEED"}})),
        Request("ComputePropWithMoleFlow", with(curve, {{"saMoleFlow", flows}})),
        Request("ComputeStagedUnitProp", with(with(curve, stage), {{"massFlow", 0.0}})),
        Request("FlashStream", with(flash, {{"bStreamId", "FEED"}})),
        Request("FlashWithMoleFrac", with(flash, {{"samoleFrac", {0.25, 0.25, 0.25, 0.25}}})),
        Request("CheckStreamFlashCodes", {{"bsupplyStreamID", "FEED"},
                                          {"Tsupp", 300.0},
                                          {"Psupp", 2e5},
                                          {"Hsupp", 0.0},
                                          {"moleVFsupp", 0.0},
                                          {"supplyFlashCode", 2},
                                          {"Ttarg", 400.0},
                                          {"Ptarg", 2e5},
                                          {"Htarg", 0.0},
                                          {"moleVFtarg", 1.0},
                                          {"targetFlashCode", 2},
                                          {"calcTargetVfrac", 1}}),
        Request("MixStreams", {{"nStreams", 2},
                               {"saStreamID", {"FEED", "S2"}},
                               {"saStreamTemp", {300.0, 330.0}},
                               {"saStreamPres", {2e5, 1.9e5}},
                               {"saStreamVfrac", {0.0, 0.0}},
                               {"saStreamFlow", {1.0, 2.0}},
                               {"byID", 0}}),
        Request("MixStreams", {{"nStreams", 2},
                               {"saStreamID", {"FEED", "S2"}},
                               {"saStreamTemp", json::array()},
                               {"saStreamPres", json::array()},
                               {"saStreamVfrac", json::array()},
                               {"saStreamFlow", json::array()},
                               {"byID", 1}}),
        Request("StreamCriticalProp", {{"bStreamId", "FEED"}, {"bPropName", "TEMP"}}),
        Request("StagedUnitCriticalProp", with(stage, {{"bPropName", "PRES"}})),
        Request("CriticalPropWithMoleFlow", {{"saMoleFlow", flows}, {"bPropName", "AVEMW"}}),
        Request("GetStreamMolefrac", {{"bStreamId", "FEED"}}),
        Request(
            "GetStagedUnitStreamMolefrac",
            {{"bBlockId", "C1"}, {"colNo", 1}, {"fromStage", 2}, {"bVapOrLiq", "L"}, {"ICStreamNo", 0}, {"bPAid", ""}}),
        Request("GetMoleVfrac", {{"bStreamId", "FEED"}}),
        Request("RetrieveStageInfo", stage),
        Request("GetHCurve", {{"bBlockId", "C1"}, {"colNo", 1}, {"fromStage", 1}, {"ICStreamNo", 0}}),
        Request("GetPropertyOptions", {{"bName", "E1"}, {"bModifier", "HOT"}}),
        Request("GetStreamPropertyOptions", {{"bName", "FEED"}}),
        Request("GetPropertyOptionList", {{"bListName", "PROP"}, {"bParseCode", ","}}),
        Request("doCurve", {{"blockName", "PREHEAT"},
                            {"blockType", "HEATER"},
                            {"heaterType", ""},
                            {"side", 1},
                            {"stageNo", 0},
                            {"PAName", ""},
                            {"StripName", ""},
                            {"columnNo", 0},
                            {"TempHiLow", {1e35, 1e35}},
                            {"NPres", {0}},
                            {"Pressure", {0.0}},
                            {"nPoints", {6}},
                            {"TempInOut", {300.0, 330.0}},
                            {"PresInOut", {2e5, 1.9e5}},
                            {"utilSide", 0},
                            {"duty", 5e4},
                            {"vPsfName", {"PREHEAT", "FEED"}}}),
        Request("getStageEfficience", {{"blockName", "C1"},
                                       {"blockType", "TRAYCOL"},
                                       {"column", ""},
                                       {"stages", 5},
                                       {"isStripper", 0},
                                       {"isDefined", {0, 0, 0, 0, 0}}}),
        Request("HighLightObject", {{"bObjectList", "E1,C1"}, {"bParseStr", ","}, {"bBlockOrStream", "Block"}}),
        Request("IsFlowSheetChanged", {{"bChange", 0}}),
        Request("EndVXCase", {{"isStartedByVarnex", 0}}),
        {{"call", "$release"}},
        {{"call", "$state"}},
    };
}

// A number a successful call returns that is not finite (written as null).
bool HoldsNull(const json& value)
{
    if (value.is_null()) return true;
    if (value.is_object() && value.contains("values")) return HoldsNull(value["values"]);
    if (value.is_array())
        for (const json& item : value)
            if (HoldsNull(item)) return true;
    return false;
}

class FaultSweep : public StagedProgramTest {
protected:
    void SetUp() override
    {
        StagedProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        casePath = folder + "/plant.vxw";
        std::filesystem::copy_file(QV_PLANT_CASE, casePath);
    }

    // Runs the scenario once per fault in one session; the responses of each.
    std::vector<std::vector<json>> Sweep(const std::vector<json>& faults)
    {
        const std::vector<json> scenario = Scenario(casePath);
        std::string script;
        for (const json& fault : faults) {
            script += json{{"call", "$fault"}, {"args", fault}}.dump() + "\n";
            for (const json& request : scenario) script += request.dump() + "\n";
        }
        RecordProperty("scenarios", static_cast<int>(faults.size()));
        EXPECT_EQ(Run("session --registry " + registry, script), 0) << errors.substr(0, 2000);
        std::vector<std::vector<json>> runs;
        std::istringstream in(output);
        std::string line;
        for (std::size_t f = 0; f < faults.size(); ++f) {
            std::vector<json> responses;
            for (std::size_t r = 0; r <= scenario.size() && std::getline(in, line); ++r)
                if (r > 0) responses.push_back(json::parse(line));  // the first is the $fault's own
            runs.push_back(std::move(responses));
        }
        return runs;
    }

    // Every request answered with a documented result, no success holding a
    // number that is not finite, and no simulator reference left.
    static void Check(const json& fault, const std::vector<json>& responses, std::size_t expected)
    {
        ASSERT_EQ(responses.size(), expected) << fault;
        for (const json& r : responses) {
            ASSERT_FALSE(r.contains("error")) << fault << " " << r.dump().substr(0, 400);
            const std::string call = r["call"];
            if (call.starts_with("$")) continue;
            EXPECT_TRUE(kDocumentedResults.count(r["hr_hex"])) << fault << " " << call << " " << r["hr_hex"];
            if (r["hr"] == 0) {
                EXPECT_FALSE(HoldsNull(r["out"])) << fault << " " << call << " " << r["out"].dump();
            }
        }
        EXPECT_EQ(responses.back()["out"]["live_references"], 0) << fault;
    }

    std::string casePath;
};

// N for each kind: every call at the start, then further and further apart up
// to well past the calls one scenario makes.
std::vector<int> Calls()
{
    std::vector<int> calls;
    for (int n = 1; n <= 12; ++n) calls.push_back(n);
    for (int n = 16; n <= 8192; n = n * 3 / 2) calls.push_back(n);
    return calls;
}

TEST_F(FaultSweep, EveryFailingOrRetypedSimulatorCallIsAnsweredCleanly)
{
    const std::vector<std::string> kinds = {
        "read", "read type=BSTR", "read type=DISPATCH", "read type=ARRAY",     "read type=EMPTY",        "lookup",
        "list", "attribute",      "attribute type=I4",  "attribute type=BSTR", "attribute type=DISPATCH"};
    std::vector<json> faults;
    for (const std::string& kind : kinds)
        for (int n : Calls()) {
            const std::size_t blank = kind.find(' ');
            const std::string text = blank == std::string::npos
                                         ? kind + " " + std::to_string(n)
                                         : kind.substr(0, blank) + " " + std::to_string(n) + kind.substr(blank);
            faults.push_back({{"simulator", text}, {"library", ""}});
        }
    faults.push_back({{"simulator", ""}, {"library", ""}});  // and without any
    const std::vector<std::vector<json>> runs = Sweep(faults);
    ASSERT_EQ(runs.size(), faults.size());
    const std::size_t expected = Scenario(casePath).size();
    std::set<std::string> outcomes;  // the results of a scenario, to see that faults change them
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Check(faults[i], runs[i], expected);
        std::string outcome;
        for (const json& r : runs[i])
            outcome += json::array({r.value("hr_hex", ""), r.value("sink", json()), r.value("log", json())}).dump();
        outcomes.insert(outcome);
    }
    EXPECT_GT(outcomes.size(), 2 * kinds.size()) << "the faults change what the scenario sees";
}

TEST_F(FaultSweep, EveryFailureOrNonsenseOfTheLibraryIsAnsweredCleanly)
{
    const std::vector<std::string> texts = {
        "CALLSETJMP status=-1",    "CALLSETJMP status=-2",  "PROPOPTIONS status=1", "GETPARAMETER status=-1",
        "GETPARAMETER nan",        "HCALCULATE status=-1",  "HCALCULATE nan",       "FLCURVE status=-1",
        "FLCURVE status=-2",       "FLCURVE status=-7",     "FLCURVE nan",          "FLCURVE points=19",
        "FLCURVE points=1000000",  "FILLSTRINFO status=-1", "MIXSTREAMS status=-1", "MIXSTREAMS nan",
        "MIXSTREAMBYID status=-1", "MIXSTREAMBYID nan",     "DOBLOCKPSF status=-3", "DOBLOCKPSF status=-99"};
    std::vector<json> faults;
    for (const std::string& text : texts) faults.push_back({{"simulator", ""}, {"library", text}});
    const std::vector<std::vector<json>> runs = Sweep(faults);
    ASSERT_EQ(runs.size(), faults.size());
    for (std::size_t i = 0; i < runs.size(); ++i) Check(faults[i], runs[i], Scenario(casePath).size());
}

}  // namespace
}  // namespace qv::test
