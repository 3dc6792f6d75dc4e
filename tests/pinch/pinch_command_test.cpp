// `qvarnex pinch` run as a user runs it: the staged program installed into a
// registry file of the test's own, over copies of every example case and over
// stream and utility tables.
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>

#include "json_text.h"
#include "support/staged_program.h"
#include "support/text_files.h"

using qvclient::Json;

namespace {

namespace fs = std::filesystem;

// Without a type column the direction comes from the temperatures: 1 and 3 warm up and are cold, 2
// and 4 cool and are hot. With 10 K between the sides the shifted cascade gains 62.5 kW down to
// 140 °C and loses 82.5 kW down to 85 °C, so it needs 20 kW of hot utility and pinches at 85.
// Loads of 510 kW hot and 470 kW cold then leave 60 kW for cold utility.
const char* const kFourStreams = "name,t_supply,t_target,heat_flow,htc\n,°C,°C,kW,kW/m2/K\n"
                                 "1,20,135,230,0.5\n2,170,60,330,0.5\n3,80,140,240,0.5\n4,150,30,180,0.5\n";
// Both levels lie clear of the streams once shifted by 5 K: Steam at 195-194 °C is above the
// hottest stream at 165, and Water at 15-25 °C ends where stream 4 does. Each can therefore carry
// its whole target, which makes the cost easy to work out by hand.
const char* const kSteamAndWater = "name,type,t_supply,t_target,price,htc\n,,°C,°C,$/kWh,kW/m2/K\n"
                                   "Steam,Hot,200,199,0.03,5\nWater,Cold,10,20,0.002,2\n";

class PinchCommandTest : public qv::test::StagedProgramTest {
protected:
    // The JSON report of a run that must succeed.
    Json Report(const std::string& arguments)
    {
        // Expectations are used here because an ASSERT cannot leave a function that returns a
        // value. Parsing runs without exceptions, so malformed output is reported as a failure
        // with its first 400 characters, and the caller gets an empty object.
        EXPECT_EQ(Run("pinch " + arguments + " --json"), 0) << errors;
        Json report = Json::parse(output, nullptr, false);
        EXPECT_TRUE(report.is_object()) << output.substr(0, 400);
        return report.is_object() ? report : Json::object();
    }
    // Returns the bare file name, which the tests pass on as the argument of the run. Examples of
    // the same name in different directories overwrite each other in the folder, so a copy has to
    // be used before the next one is made.
    std::string Copy(const fs::path& source)
    {
        fs::copy_file(source, folder + "/" + source.filename().string(), fs::copy_options::overwrite_existing);
        return source.filename().string();
    }
    void Write(const std::string& name, const std::string& text) { qv::test::WriteText(folder + "/" + name, text); }
};

// An empty type adds up the whole list. With a type given, an item that has no "type" reads as an
// empty string and is left out.
double Sum(const Json& list, const char* key, const std::string& type = {})
{
    double total = 0.0;
    for (const Json& item : list)
        if (type.empty() || item.value("type", "") == type) total += item[key].get<double>();
    return total;
}

TEST_F(PinchCommandTest, EveryExampleCaseBalancesAndNeverTargetsMoreThanItUses)
{
    std::vector<fs::path> cases;
    for (const auto& entry : fs::recursive_directory_iterator(QV_SOURCE_DIR "/examples"))
        if (entry.path().extension() == ".vxw") cases.push_back(entry.path());
    // A wrong source directory or a renamed extension would otherwise leave the loop empty and let
    // the test pass without checking a case.
    ASSERT_GE(cases.size(), 6u);
    for (const fs::path& path : cases) {
        const std::string name = Copy(path);
        const Json report = Report(name);
        // A case whose report has no targets offers nothing to balance; its run must still have
        // succeeded inside Report.
        if (!report.contains("targets")) continue;
        std::set<std::string> keys;
        for (const auto& item : report.items()) keys.insert(item.key());
        EXPECT_EQ(keys,
                  (std::set<std::string>{"units", "streams", "problem_table", "targets", "current", "cross_pinch"}))
            << name;
        const Json& targets = report["targets"];
        const double hot = targets["hot_utility"], cold = targets["cold_utility"];
        // The added 1 keeps the tolerances above zero even when the streams carry almost no heat.
        const double scale = 1.0 + Sum(report["streams"], "heat_flow");
        EXPECT_NEAR(hot - cold,
                    Sum(report["streams"], "heat_flow", "cold") - Sum(report["streams"], "heat_flow", "hot"),
                    1e-9 * scale)
            << name;
        for (const Json& interval : report["problem_table"]) EXPECT_GE(interval["cascade"].get<double>(), 0.0) << name;

        // At every pinch the heat the units move across it is what the plant
        // uses beyond the target; only an exchanger that moves heat up across
        // the pinch, below the minimum approach, can make the target exceed
        // the use.
        const double currentHot = report["current"]["hot_utility"], currentCold = report["current"]["cold_utility"];
        bool keepsApproach = true;
        for (const Json& pinch : targets["pinches"]) {
            double across = 0.0;
            for (const Json& entry : report["cross_pinch"])
                if (entry["pinch"] == pinch["shifted"]) {
                    // Entries are matched to their pinch by its shifted temperature, compared
                    // exactly since both numbers come from the same report. A negative heat is
                    // heat moved up across the pinch, and one such unit at one pinch is enough to
                    // clear keepsApproach for the case.
                    across += entry["heat"].get<double>();
                    keepsApproach = keepsApproach && entry["heat"].get<double>() >= -1e-9 * scale;
                }
            // For the plant in hand_checked_test.cpp the units move 10 + 120 + 110 + 0 + 90 = 330
            // kW, which is the 350 kW it uses less the target of 20.
            EXPECT_NEAR(across, currentHot - hot, 1e-9 * scale) << name << " at " << pinch["shifted"];
        }
        if (!keepsApproach) continue;
        EXPECT_LE(hot, currentHot + 1e-9 * scale) << name;
        EXPECT_LE(cold, currentCold + 1e-9 * scale) << name;
    }
}

TEST_F(PinchCommandTest, CondensingAndBoilingStreamsAreNearlyIsothermalAndThePicturesShowThem)
{
    const std::string name = Copy(QV_SOURCE_DIR "/examples/curves/curves.vxw");
    const Json report = Report(name + " --svg curves");
    // Most of the heat of the vapour condensed in K2 and of the column's
    // condenser lies in segments a few kelvin wide.
    for (const char* stream : {"K2", "C1 condenser"}) {
        double narrow = 0.0, total = 0.0;
        for (const Json& s : report["streams"])
            if (s["name"] == stream)
                for (const Json& segment : s["segments"]) {
                    const double heat = segment["heat_flow"];
                    total += heat;
                    // The absolute difference lets the same test serve streams that cool and
                    // streams that warm up.
                    if (std::abs(segment["t_supply"].get<double>() - segment["t_target"].get<double>()) < 7.0)
                        narrow += heat;
                }
        // Tells a stream that is missing from the report, or renamed, apart from one whose
        // segments are too wide.
        EXPECT_GT(total, 0.0) << stream;
        EXPECT_GT(narrow, 0.7 * total) << stream;
    }
    for (const char* suffix : {"-composites.svg", "-grand-composite.svg", "-shifted-composites.svg"}) {
        const std::string svg = qv::test::ReadText(folder + "/curves" + suffix);
        EXPECT_TRUE(svg.starts_with("<svg")) << suffix;
        // The leading angle bracket ties the match to the start of an element's text, so a word
        // inside an attribute does not count.
        EXPECT_NE(svg.find(">pinch "), std::string::npos) << suffix;
        EXPECT_NE(svg.find(" (W)</text>"), std::string::npos) << suffix << ": the heat axis with its unit";
        EXPECT_NE(svg.find(" (K)</text>"), std::string::npos) << suffix << ": the temperature axis with its unit";
    }
    EXPECT_NE(qv::test::ReadText(folder + "/curves-grand-composite.svg").find(">LPS "), std::string::npos)
        << "the steam placed on the grand composite curve";
}

TEST_F(PinchCommandTest, TablesGiveTargetsInTheirOwnUnitsAndTheCaseGoesToTablesAndBack)
{
    Write("streams.csv", kFourStreams);
    Write("utilities.csv", kSteamAndWater);
    EXPECT_EQ(Run("pinch --streams streams.csv --utilities utilities.csv"), 0) << errors;
    EXPECT_TRUE(std::regex_search(output, std::regex("minimum hot utility +20 kW\n"))) << output;
    // The hot and cold temperatures are the shifted 85 plus and minus 5 K, half of the 10 K
    // approach that applies when no --dtmin is given.
    EXPECT_TRUE(std::regex_search(output, std::regex("pinch +85 °C shifted \\(hot 90, cold 80 °C\\)"))) << output;
    const Json report = Report("--streams streams.csv --utilities utilities.csv");
    EXPECT_EQ(report["units"]["temperature"], "°C");
    EXPECT_EQ(report["units"]["heat_flow"], "kW");
    // 0.60 for steam and 0.12 for water, 0.72 $/h in all.
    EXPECT_NEAR(report["targets"]["cost"].get<double>(), 20 * 0.03 + 60 * 0.002, 1e-12);
    // Tables describe streams but no existing units, so there is no heat across the pinch to
    // report.
    EXPECT_FALSE(report.contains("cross_pinch"));
    // Without film coefficients the liquid default applies: 1 kW/m2/K.
    Write("bare.csv", "name,t_supply,t_target,heat_flow\n,C,C,kW\nH,150,50,100\nC,40,140,100\n");
    const Json bare = Report("--streams bare.csv");
    // Both streams have 1 kW/K and run 10 K apart along their whole length, so the 100 kW needs
    // 100 * (1/1 + 1/1) / 10 = 20 m2.
    EXPECT_NEAR(bare["targets"]["area"].get<double>(), 100.0 * 2.0 / 10.0, 1e-9);
    EXPECT_EQ(bare["streams"][0]["segments"][0]["htc"], 1.0);

    // A case written as tables targets the same when read back.
    const std::string name = Copy(QV_SOURCE_DIR "/examples/curves/curves.vxw");
    // The tolerance below is relative with a floor of 1e-9, so targets that are zero or negative,
    // as a cost may be, can be compared too.
    const Json fromCase = Report(name + " --csv tables");
    const Json fromTables = Report("--streams tables/streams.csv --utilities tables/utilities.csv");
    for (const char* key : {"hot_utility", "cold_utility", "cost"})
        EXPECT_NEAR(fromTables["targets"][key].get<double>(), fromCase["targets"][key].get<double>(),
                    1e-9 * (1.0 + std::abs(fromCase["targets"][key].get<double>())))
            << key;
    EXPECT_EQ(fromTables["streams"].size(), fromCase["streams"].size());
}

TEST_F(PinchCommandTest, ASweepOverTheMinimumApproach)
{
    Write("streams.csv", kFourStreams);
    EXPECT_EQ(Run("pinch --streams streams.csv --dtmin-sweep 0:20:10"), 0) << errors;
    EXPECT_NE(output.find("ΔTmin (K)"), std::string::npos) << output;
    const Json sweep = Report("--streams streams.csv --dtmin-sweep 0:20:10")["sweep"];
    // Both ends of the range are included: 0, 10 and 20 K.
    ASSERT_EQ(sweep.size(), 3u);
    EXPECT_NEAR(sweep[1]["hot_utility"].get<double>(), 20.0, 1e-9);
    // A wider approach shifts hot streams down and cold ones up, so it cannot lower the hot
    // target. Worked by hand these streams need 0, 20 and 65 kW.
    EXPECT_LE(sweep[0]["hot_utility"].get<double>(), sweep[1]["hot_utility"].get<double>());
    EXPECT_LE(sweep[1]["hot_utility"].get<double>(), sweep[2]["hot_utility"].get<double>());
}

TEST_F(PinchCommandTest, BadInputIsRefusedWithItsReason)
{
    Write("streams.csv", "name,t_supply,t_target,heat_flow\n,C,C,kW\nH,150,60,many\n");
    // Each number fits a double, but the two heat flows add up to 2e308, beyond the largest finite
    // value of about 1.8e308.
    Write("huge.csv", "name,t_supply,t_target,heat_flow\n,K,K,W\nA,1e308,1,1e308\nB,2,1e300,1e308\n");
    struct Case {
        std::string arguments;
        int status;
        const char* error;
    };
    // Status 1 is for input that cannot be read or used, 2 for a wrong command line. The options
    // have to be checked before any file is opened: some.vxw is never written, and streams.csv
    // holds the bad cell, yet those cases expect 2. The 3 in streams.csv:3 counts the name and
    // unit rows.
    const Case cases[] = {
        {"pinch --streams streams.csv", 1, "qvarnex pinch: streams.csv:3: column heat_flow: \"many\" is not a number"},
        {"pinch --streams missing.csv", 1, "qvarnex pinch: cannot read missing.csv"},
        {"pinch --streams huge.csv", 1, "qvarnex pinch: the problem's numbers are too large to add up"},
        {"pinch", 2, "give a CASE or --streams FILE, one of them"},
        {"pinch some.vxw --streams streams.csv", 2, "give a CASE or --streams FILE, one of them"},
        {"pinch some.vxw --utilities streams.csv", 2, "--utilities goes with --streams"},
        {"pinch --streams streams.csv --dtmin -3", 2, "--dtmin must not be negative"},
        {"pinch --streams streams.csv --dtmin-sweep 10:5:1", 2, "--dtmin-sweep takes FROM:TO:STEP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.status) << c.arguments << "\n" << errors;
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.arguments << "\n" << errors;
        // A refused run must leave standard output empty, so that a script reading it never takes
        // part of a report for a result.
        EXPECT_TRUE(output.empty()) << c.arguments;
    }
}

}  // namespace
