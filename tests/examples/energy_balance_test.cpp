// Every example case agrees with the property engine: each material stream is
// at the state the engine's flash of its composition gives at its temperature
// and pressure, and every block's duty is the enthalpy change it causes: a
// heater's duty, a pump's or compressor's work, both sides of an exchanger
// alike (or its process side and its utility's usage), a column's condenser,
// reboiler, pumparound, stripper and interconnecting-stream duties together.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "example_cases.h"

namespace qv::examples {
namespace {

namespace fs = std::filesystem;

// The engine's state is written with seven digits; a duty balances within a
// tenth of a per cent or 5 W, whichever is larger.
constexpr double kVapourFractionTolerance = 2e-3;
constexpr double kEnthalpyTolerance = 50.0;  // J/kg, plus 1e-5 of the value
double DutyTolerance(double duty) { return std::max(5.0, 1e-3 * std::abs(duty)); }

std::vector<std::string> ExampleCases()
{
    std::vector<std::string> cases;
    for (const auto& entry : fs::recursive_directory_iterator(QV_EXAMPLES_ROOT))
        if (entry.path().extension() == ".vxw")
            cases.push_back(fs::relative(entry.path(), QV_EXAMPLES_ROOT).replace_extension().string());
    std::sort(cases.begin(), cases.end());
    return cases;
}

double Number(const Json& value) { return value.is_number() ? value.get<double>() : 0.0; }

class EnergyBalance : public ExampleProgramTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        ExampleProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A copy: flashes write the problem definition file beside the case.
        casePath = folder + "/" + fs::path(GetParam()).filename().string() + ".vxw";
        fs::copy_file(ExampleCase(GetParam()), casePath);
        ASSERT_EQ(Run("extract " + casePath + " --compact"), 0) << errors;
        flowsheet = Json::parse(output);
        for (const Json& stream : flowsheet["streams"]) streams[stream["name"]] = stream;
    }

    // The enthalpy flow of a stream (W); a stream the case does not have fails the test.
    double Flow(const std::string& name)
    {
        const auto found = streams.find(name);
        if (found == streams.end()) {
            ADD_FAILURE() << "no stream " << name;
            return 0.0;
        }
        return Number(found->second["mass_flow"]) * Number(found->second["mass_enthalpy"]);
    }

    // The heating or cooling value of a utility (J/kg); a utility the case does not have fails the test.
    double HeatingCoolingValue(const std::string& id)
    {
        const Json* utility = Named(flowsheet["utilities"], id);
        if (!utility) ADD_FAILURE() << "no utility " << id;
        return utility ? Number((*utility)["heating_cooling_value"]) : 0.0;
    }

    // Products' enthalpy flows less the feeds' of a list of {"role", "stream"}.
    double Change(const Json& connections)
    {
        double change = 0.0;
        for (const Json& c : connections) change += (c["role"] == "FEED" ? -1.0 : 1.0) * Flow(c["stream"]);
        return change;
    }

    std::string casePath;
    Json flowsheet;
    std::map<std::string, Json> streams;
};

TEST_P(EnergyBalance, StreamsAreAtTheEnginesFlashStates)
{
    std::vector<std::string> flashed;
    std::string input =
        Json{{"call", "InitQueryVireo"}, {"args", {{"bFileName", casePath}, {"isFromTubewise", 0}}}}.dump() + "\n";
    for (const auto& [name, stream] : streams) {
        flashed.push_back(name);
        input += Json{{"call", "FlashStream"},
                      {"args",
                       {{"bStreamId", name},
                        {"dbTemp", stream["temperature"]},
                        {"dbPres", stream["pressure"]},
                        {"dbQAdd", 0.0},
                        {"nFlashCode", 2}}}}
                     .dump() +
                 "\n";
    }
    ASSERT_EQ(Run("session", input), 0) << errors;
    std::istringstream lines(output);
    std::string line;
    std::getline(lines, line);
    for (const std::string& name : flashed) {
        ASSERT_TRUE(std::getline(lines, line));
        const Json response = Json::parse(line);
        const Json& stream = streams[name];
        ASSERT_EQ(response["hr"], 0) << name << ": " << line;
        const double h = response["out"]["dbHCalc"], v = response["out"]["dbVfrac"];
        EXPECT_NEAR(Number(stream["vapour_fraction"]), v, kVapourFractionTolerance) << name;
        EXPECT_NEAR(Number(stream["mass_enthalpy"]), h, kEnthalpyTolerance + 1e-5 * std::abs(h)) << name;
        EXPECT_GT(Number(stream["mass_flow"]), 0.0) << name;
    }
}

TEST_P(EnergyBalance, EveryBlockCausesTheEnthalpyChangeOfItsDuty)
{
    for (const Json& block : flowsheet["blocks"]) {
        // A block without a heat duty (a pump, a compressor) takes its work
        // streams' power, and gives its intercoolers' duties.
        double duty = Number(block["duty"]);
        if (block["duty"].is_null())
            for (const Json& energy : block.value("energy_streams", Json::array())) duty += Number(energy["value"]);
        for (const Json& stage : block.value("machine_stages", Json::array())) duty += Number(stage["cooler_duty"]);
        EXPECT_NEAR(Change(block["streams"]), duty, DutyTolerance(duty)) << block["name"];
    }
    for (const Json& connector : flowsheet["connectors"])
        EXPECT_NEAR(Change(connector["streams"]), 0.0, DutyTolerance(0.0)) << connector["name"];
}

TEST_P(EnergyBalance, BothSidesOfEveryExchangerAreAlike)
{
    for (const Json& exchanger : flowsheet["exchangers"]) {
        const double duty = Number(exchanger["duty"]);
        // An exchanger on a utility names the utility as the streams of its
        // side; that side takes its usage times the utility's heating or
        // cooling value, and the streams the rest of the duty.
        const Json& named = exchanger.value("utility", Json());
        const std::string utility = named.is_string() ? named.get<std::string>() : "";
        double utilityTakes = 0.0;
        for (const char* sideName : {"shell_side", "tube_side"}) {
            for (const Json& side : exchanger.value(sideName, Json::array())) {
                const double sideTakes = side["side"] == "HOT" ? -duty : duty;
                if (!utility.empty() && side["inlet"] == utility) {
                    utilityTakes = sideTakes;
                    continue;
                }
                EXPECT_NEAR(Flow(side["outlet"]) - Flow(side["inlet"]), sideTakes, DutyTolerance(duty))
                    << exchanger["name"] << " " << sideName;
            }
        }
        EXPECT_NEAR(Change(exchanger["streams"]), -utilityTakes, DutyTolerance(duty)) << exchanger["name"];
        for (const Json& usage : exchanger.value("utility_usages", Json::array()))
            EXPECT_NEAR(Number(usage["usage"]) * HeatingCoolingValue(utility), std::abs(duty), DutyTolerance(duty))
                << exchanger["name"] << " on " << utility;
        for (const Json& side : exchanger.value("sides", Json::array())) {
            if (!side["duty"].is_number()) continue;
            EXPECT_NEAR(Flow(side["outlet"]) - Flow(side["inlet"]), Number(side["duty"]),
                        DutyTolerance(Number(side["duty"])))
                << exchanger["name"] << " " << side["inlet"];
        }
    }
}

TEST_P(EnergyBalance, EveryColumnsDutiesMakeUpItsEnthalpyChange)
{
    for (const Json& block : flowsheet["columns"]) {
        // A shortcut fractionator has one duty per section, on the section's
        // last stage; its top stage repeats the first section's.
        const bool perSection = block["type"] == "SHORTCOL";
        double duty = 0.0, change = 0.0;
        for (const Json& column : block.value("columns", Json::array())) {
            for (const Json& stage : column.value("stages", Json::array()))
                if (!perSection || stage["stage"] == column["stage_count"]) duty += Number(stage["duty"]);
            for (const Json& pumparound : column.value("pumparounds", Json::array()))
                duty += Number(pumparound["duty"]);
            for (const Json& stripper : column.value("side_strippers", Json::array())) {
                duty += Number(stripper["reboiler_duty"]);
                if (!stripper["steam_stream"].get<std::string>().empty()) change -= Flow(stripper["steam_stream"]);
                change += Flow(stripper["product_stream"]);
            }
            change += Change(column.value("stage_streams", Json::array()));
        }
        for (const Json& connection : block.value("connect_streams", Json::array())) duty += Number(connection["duty"]);
        EXPECT_NEAR(change, duty, DutyTolerance(duty)) << block["name"];
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, EnergyBalance, ::testing::ValuesIn(ExampleCases()),
                         [](const auto& info) { return TestNameOf(info.param); });

}  // namespace
}  // namespace qv::examples
