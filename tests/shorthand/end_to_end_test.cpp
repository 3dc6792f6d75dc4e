// The shorthands run as a user runs them: the staged qvarnex installed into a
// registry file of the test's own, over a copy of the example case of curves
// across phase boundaries. Values are checked against what the property
// engine is known to do (enthalpy rising with temperature, a subcooled start
// at vapour fraction 0, bubble before dew on heating), not against digits.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <regex>
#include <sstream>

#include "json_text.h"
#include "support/staged_program.h"
#include "support/text_files.h"

using qv::test::ReadText;
using qv::test::WriteText;
using qvclient::Json;

namespace {

// Gives each test its own copy of the example case, so files written beside the case by one test
// cannot be seen by another. Commands name the case relative to the test's folder.
class ShorthandTest : public qv::test::StagedProgramTest {
protected:
    void SetUp() override
    {
        StagedProgramTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the folder is used.
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::copy_file(QV_CURVES_CASE, folder + "/curves.vxw");
    }

    // `qvarnex COMMAND curves.vxw FLAGS --json`: the first response, after
    // checking the command succeeded.
    Json Response(const std::string& command, const std::string& flags)
    {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(Run(command + " curves.vxw " + flags + " --json"), 0) << errors;
        std::istringstream in(output);
        std::string first;
        std::getline(in, first);
        // With exceptions off, text that is not JSON gives a discarded value, which is not an
        // object; the check below then fails with the output shown instead of the test ending in
        // an exception.
        Json response = Json::parse(first, nullptr, false);
        EXPECT_TRUE(response.is_object()) << output;
        return response.is_object() ? response : Json::object();
    }
};

// Takes the array form of the responses, an object with "lbound" and "values", and not a bare JSON
// array. Without "values" the result is empty.
std::vector<double> Values(const Json& array)
{
    std::vector<double> values;
    for (const Json& v : array.value("values", Json::array())) values.push_back(v.get<double>());
    return values;
}

// Checks the shape of a curve response and returns its T, V, H columns.
struct Curve {
    // Parallel columns: index i is the same point of the curve in all three. v is the vapour
    // fraction, 0 for all liquid and 1 for all vapour.
    std::vector<double> t, v, h;
};
// The pressure column is only checked for its length and then dropped. The checks do not stop the
// test, so a caller that indexes two columns together relies on them having passed.
Curve CurveOf(const Json& response)
{
    const Json& out = response["out"];
    Curve c{Values(out["saTCalc"]), Values(out["saVCalc"]), Values(out["saHCalc"])};
    EXPECT_EQ(out["saTCalc"]["lbound"], 1);
    EXPECT_EQ(Values(out["saPCalc"]).size(), c.t.size());
    EXPECT_EQ(c.v.size(), c.t.size());
    EXPECT_EQ(c.h.size(), c.t.size());
    return c;
}

// Strict: direction 1 asks for rising and -1 for falling values. For 420, 400 with -1 the product
// is (-20) * -1 = 20, which passes; two equal neighbours give 0 and fail. An empty column fails,
// so a curve without points cannot pass as monotonic, while a single value passes.
bool Monotonic(const std::vector<double>& values, int direction)
{
    for (std::size_t i = 1; i < values.size(); ++i)
        if ((values[i] - values[i - 1]) * direction <= 0) return false;
    return !values.empty();
}

}  // namespace

TEST_F(ShorthandTest, HeatingCurveOfASubcooledStreamRisesThroughBubbleAndDewPointAndIsDrawn)
{
    ASSERT_EQ(Run("curve curves.vxw --stream FEED --from 330 --to 420 --pressure 101325 --points 10 --svg feed.svg"), 0)
        << errors;
    EXPECT_TRUE(output.starts_with("point")) << output;
    EXPECT_NE(output.find("T (K)"), std::string::npos);
    EXPECT_NE(output.find("H (J/kg)"), std::string::npos);
    // The newline in the search finds the word only at the end of a line, where the table marks
    // the boundary point's row.
    const std::size_t bubble = output.find("bubble\n"), dew = output.find("dew\n");
    ASSERT_NE(bubble, std::string::npos) << output;
    ASSERT_NE(dew, std::string::npos) << output;
    EXPECT_LT(bubble, dew) << "heating meets the bubble point first";

    const std::string svg = ReadText(folder + "/feed.svg");
    EXPECT_NE(svg.find("Temperature T (K)"), std::string::npos);
    EXPECT_NE(svg.find("Enthalpy H (J/kg)"), std::string::npos);
    EXPECT_NE(svg.find(">bubble point "), std::string::npos);
    EXPECT_NE(svg.find(">dew point "), std::string::npos);

    const Curve c = CurveOf(Response("curve", "--stream FEED --from 330 --to 420 --pressure 101325 --points 10"));
    // At least ten and not exactly ten: the curve also holds the points at the phase boundaries
    // that fall within the range.
    ASSERT_GE(c.t.size(), 10u);
    // The ends must be the requested temperatures themselves, whatever points are added between
    // them.
    EXPECT_DOUBLE_EQ(c.t.front(), 330.0);
    EXPECT_DOUBLE_EQ(c.t.back(), 420.0);
    EXPECT_TRUE(Monotonic(c.t, 1));
    EXPECT_TRUE(Monotonic(c.h, 1)) << "enthalpy rises with temperature";
    EXPECT_EQ(c.v.front(), 0.0) << "subcooled at the low end";
    EXPECT_EQ(c.v.back(), 1.0) << "superheated at the high end";
}

TEST_F(ShorthandTest, CoolingCurveMeetsTheDewPointFirstAndPropertiesComeColumnByColumn)
{
    const Json response =
        Response("curve", "--stream VAP1 --from 420 --to 330 --pressure 101325 --points 6 --props 3,0,1,0,1");
    const Curve c = CurveOf(response);
    // From 420 down to 330 the points keep the order asked for, so both temperature and enthalpy
    // must fall along the curve.
    EXPECT_TRUE(Monotonic(c.t, -1));
    EXPECT_TRUE(Monotonic(c.h, -1));
    EXPECT_EQ(c.v.front(), 1.0);
    EXPECT_EQ(c.v.back(), 0.0);
    // Viscosity of both phases, liquid density and surface tension: four
    // columns, the liquid viscosity first, missing (1e35) where there is no liquid.
    const std::vector<double> props = Values(response["out"]["saPropArray"]);
    // With n points, the first n values are the first property and the next n the second. For n =
    // 6 that makes 24 values, with the liquid viscosity at 0 to 5, so index n - 1 is its value at
    // the last, coldest point.
    ASSERT_EQ(props.size(), 4 * c.t.size());
    EXPECT_GE(props.front(), 1e35) << "no liquid at the superheated start";
    EXPECT_LT(props[c.t.size() - 1], 1e35) << "liquid viscosity at the subcooled end";

    ASSERT_EQ(Run("curve curves.vxw --stream VAP1 --from 420 --to 330 --pressure 101325 --points 6"), 0);
    EXPECT_LT(output.find("dew\n"), output.find("bubble\n")) << output;
}

TEST_F(ShorthandTest, StageStreamAndGivenMoleFlowsGiveCurvesLikeTheStreamOfTheSameFluid)
{
    // The feed's own flows as given mole flows: the same fluid on a mass basis.
    const Curve stream = CurveOf(Response("curve", "--stream FEED --from 330 --to 400 --pressure 101325 --points 5"));
    const Curve flows =
        CurveOf(Response("curve", "--flows 0.012,0.012 --from 330 --to 400 --pressure 101325 --points 5"));
    // Fatal, because the loop below uses one index for both curves.
    ASSERT_EQ(flows.h.size(), stream.h.size());
    // The tolerance is relative: for an enthalpy of 500000 J/kg it allows 0.5 J/kg.
    for (std::size_t i = 0; i < flows.h.size(); ++i) EXPECT_NEAR(flows.h[i], stream.h[i], 1e-6 * std::abs(stream.h[i]));

    const Json stage =
        Response("curve", "--block C1 --stage 6 --liquid --from 360 --to 400 --pressure 110000 --points 5");
    const Curve bottoms = CurveOf(stage);
    EXPECT_GT(stage["out"]["massFlow"].get<double>(), 0.0);
    EXPECT_TRUE(Monotonic(bottoms.h, 1));
    EXPECT_EQ(bottoms.v.front(), 0.0);
    // The same curve as a table, now without --points, which may be left out. The mass flow has to
    // come before the table's headings.
    ASSERT_EQ(Run("curve curves.vxw --block C1 --stage 6 --liquid --from 360 --to 400 --pressure 110000"), 0) << errors;
    EXPECT_TRUE(output.starts_with("mass flow (kg/s): ")) << output;
}

TEST_F(ShorthandTest, FlashesAgreeWithTheCurveBoundaries)
{
    // The bubble point from a P-V flash at vapour fraction 0 is where the
    // heating curve's boundary point lies.
    const Curve c = CurveOf(Response("curve", "--stream FEED --from 330 --to 420 --pressure 101325 --points 10"));
    // The last point before any vapour appears is the bubble point. For vapour fractions 0, 0, 0,
    // 0.3 the search stops at index 3 and the bubble temperature is the one at index 2. The
    // assertion rules out a curve that starts with vapour, where the index would be -1.
    const auto first = std::find_if(c.v.begin(), c.v.end(), [](double v) { return v > 0.0; });
    ASSERT_NE(first, c.v.begin());
    const double bubble = c.t[first - c.v.begin() - 1];

    // Code 3 takes the pressure and the vapour fraction and finds the temperature, so it reaches
    // the same point by another calculation.
    const Json pv = Response("flash", "--stream FEED --code 3 --pressure 101325 --vfrac 0");
    EXPECT_NEAR(pv["out"]["dbTemp"].get<double>(), bubble, 0.05);
    const Json vapour = Response("flash", "--fractions 0.5,0.5 --code 2 --temperature 400 --pressure 101325");
    EXPECT_EQ(vapour["out"]["dbVfrac"], 1.0);

    ASSERT_EQ(Run("flash curves.vxw --stream FEED --temperature 300 --pressure 101325"), 0) << errors;
    // The newlines around the row make the value exactly 0; without the last one, 0.5 would match
    // as well. No --code is given, so temperature and pressure must be enough.
    EXPECT_TRUE(std::regex_search(output, std::regex("\nvapour fraction +0\n"))) << output;
    // An unknown code is not stopped as a bad command line, which would exit with 2. It reaches
    // the calculation, which fails with 1 and explains itself in the log.
    EXPECT_EQ(Run("flash curves.vxw --stream FEED --code 6 --temperature 300"), 1);
    EXPECT_NE(errors.find("log: WARNING  : Invalid Flash code"), std::string::npos) << errors;
}

TEST_F(ShorthandTest, MixingTakesTheLowestPressureAndTheSumOfTheFlows)
{
    const Json byFlow =
        Response("mix", "--streams FEED,B1 --temperatures 340,383 --pressures 101325,110000 --flows 2,1");
    // The lower of 101325 and 110000 Pa, and below it 2 + 1 = 3 for the flow. Both are compared
    // exactly, as neither needs an iteration.
    EXPECT_EQ(byFlow["out"]["dbPmix"], 101325.0);
    EXPECT_EQ(byFlow["out"]["dbFlowratemix"], 3.0);
    const double t = byFlow["out"]["dbTmix"].get<double>();
    // Only bounds are checked: the mixture must lie strictly between the two inlet temperatures,
    // since its exact value depends on the property model.
    EXPECT_GT(t, 340.0);
    EXPECT_LT(t, 383.0);
    const std::vector<double> x = Values(byFlow["out"]["saMolefracmix"]);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0] + x[1], 1.0, 1e-9);

    // With --by-id no temperatures, pressures or flows are given; the stream names alone must be
    // enough.
    const Json byId = Response("mix", "--streams FEED,S2 --by-id");
    const std::vector<double> same = Values(byId["out"]["saMolefracmix"]);
    ASSERT_EQ(same.size(), 2u);
    EXPECT_NEAR(same[0], 0.5, 1e-9) << "two streams of one composition";
}

TEST_F(ShorthandTest, CriticalPropertiesAreMoleAveragesAndCompositionsSumToOne)
{
    // Benzene and toluene have critical temperatures of about 562 and 592 K.
    const double tc = Response("critical", "--stream FEED --property \"CRITICAL TEMP\"")["out"]["PropValue"];
    // The feed is half benzene and half toluene, so the mole average is near (562 + 592) / 2 = 577
    // K. The bounds are those of the pure components, which an average cannot pass.
    EXPECT_GT(tc, 562.0);
    EXPECT_LT(tc, 592.0);
    // Flows of 1 and 0 leave only the first component, so the average molar mass must be that of
    // benzene alone.
    const double mw = Response("critical", "--flows 1,0 --property AVEMW")["out"]["PropValue"];
    EXPECT_NEAR(mw, 78.11, 0.05) << "pure benzene";
    EXPECT_EQ(Run("critical curves.vxw --stream FEED --property avemw"), 1) << "names are matched case-sensitively";

    const Json stage = Response("molefrac", "--block C1 --stage 4 --vapour");
    EXPECT_EQ(stage["out"]["nComp"], 2);
    const std::vector<double> y = Values(stage["out"]["samoleFrac"]);
    // The starting value 0.0 makes the sum a double; with an integer 0 each partial sum would be
    // cut to a whole number.
    EXPECT_NEAR(std::accumulate(y.begin(), y.end(), 0.0), 1.0, 1e-9);
    ASSERT_EQ(Run("molefrac curves.vxw --stream VAP1"), 0) << errors;
    EXPECT_NE(output.find("vapour fraction (case): 1\n"), std::string::npos) << output;
}

TEST_F(ShorthandTest, OptionsOfListsBlocksAndStreams)
{
    ASSERT_EQ(Run("options curves.vxw"), 0) << errors;
    // FREE has no values, and its line must end right after the name, without padding.
    EXPECT_NE(output.find("PROP  PR,SRK\nFREE\nCHEM  GLOBAL\n"), std::string::npos)
        << "texts left-aligned, without the separator the server ends a list with: " << output;
    // The quotes are for the shell, which would otherwise end the command at the semicolon.
    ASSERT_EQ(Run("options curves.vxw --list CHEM --separator ';'"), 0) << errors;
    EXPECT_NE(output.find("CHEM  GLOBAL\n"), std::string::npos) << output;

    const Json hot = Response("options", "--block E1 --modifier HOT");
    EXPECT_EQ(hot["out"]["bOpsetName"], "PR");
    EXPECT_EQ(hot["out"]["bValidPhases"], "V-L");
    const Json stream = Response("options", "--stream FEED");
    EXPECT_EQ(stream["out"]["bOpsetName"], "PR") << "the cold side of E1, which the feed enters";
    // The modifier is well formed on the command line but has no meaning for the block, so it
    // exits with 1 and not with 2.
    EXPECT_EQ(Run("options curves.vxw --block E1 --modifier SIDEWAYS"), 1);
}

TEST_F(ShorthandTest, SimulatorCurvesOfTheCondenserAndTheReboiler)
{
    const Json condenser = Response("hcurve", "--block C1 --stage 1");
    EXPECT_EQ(condenser["out"]["HCurveNo"], 1);
    const std::vector<double> v = Values(condenser["out"]["saVfrac"]);
    ASSERT_FALSE(v.empty());
    // A condenser takes the vapour down to liquid, so the fraction runs from 1 to 0 while the
    // temperature falls strictly.
    EXPECT_EQ(v.front(), 1.0) << "the condenser curve starts as vapour";
    EXPECT_EQ(v.back(), 0.0);
    EXPECT_TRUE(Monotonic(Values(condenser["out"]["saTemp"]), -1));

    // The property asked for must appear as a further column beside the curve's own; its name
    // holds a space and so needs quotes.
    ASSERT_EQ(Run("hcurve curves.vxw --block C1 --stage 6 --property \"LIQ DENSITY\""), 0) << errors;
    EXPECT_TRUE(output.starts_with("curve 1\n")) << output;
    EXPECT_NE(output.find("H total (J/kg)"), std::string::npos);
    EXPECT_NE(output.find("LIQ DENSITY"), std::string::npos);
    EXPECT_EQ(Run("hcurve curves.vxw --block E1"), 1) << "an exchanger has no column curves";
}

TEST_F(ShorthandTest, CurveFileIsWrittenBesideTheCase)
{
    ASSERT_EQ(Run("psf curves.vxw --block E1 --type XCHG --streams FEED --temperatures 340,368 "
                  "--pressures 101325,101325 --duty 160000"),
              0)
        << errors;
    // The whole output is compared, so the command must print this one line, with the full path
    // though the case was named by a relative one.
    EXPECT_EQ(output, "file: " + folder + "/E1.psf\n");
    EXPECT_TRUE(std::filesystem::exists(folder + "/E1.psf"));
}

TEST_F(ShorthandTest, BadCommandLinesAreRefusedBeforeTheCaseIsOpened)
{
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Each row breaks one rule, and the message must name that rule. In the psf row two streams
    // need an inlet and an outlet temperature each, four values in all, and only two are given.
    const Case cases[] = {
        {"curve --stream FEED", "give one CASE"},
        {"curve curves.vxw --stream FEED --from 300 --to 400", "give --from, --to and --pressure"},
        {"curve curves.vxw --stream FEED --block C1 --from 300 --to 400 --pressure 1e5", "give one of --stream"},
        {"curve curves.vxw --stream FEED --from 300 --to 400 --pressure 1e5 --props 1,2", "--props takes five"},
        {"curve curves.vxw --stream FEED --from hot --to 400 --pressure 1e5", "--from needs a number"},
        {"curve curves.vxw --stream FEED --colour red", "unknown flag --colour"},
        {"flash curves.vxw --stream FEED --code 2 --pressure 1e5", "flash code 2 needs --temperature"},
        {"mix curves.vxw --streams FEED,B1 --temperatures 300 --pressures 1e5,1e5 --flows 1,1", "one value per stream"},
        {"psf curves.vxw --block E1 --type XCHG --streams FEED,S2 --temperatures 340,368 --pressures 1,1 --duty 1",
         "--temperatures needs 4 values"},
        {"options curves.vxw --block E1 --stream FEED", "at most one of"},
    };
    for (const Case& c : cases) {
        // Exit code 2 means a command line refused; 1 is left for runs whose arguments were
        // accepted and which then failed.
        EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.arguments << ": " << errors;
    }
    // Opening a case writes the problem definition file beside it, so its absence after all the
    // rows shows that none of them got that far.
    EXPECT_FALSE(std::filesystem::exists(folder + "/curves.vxpdf")) << "no case was opened";
}

TEST_F(ShorthandTest, AFailedCalculationEndsTheCaseAndReportsTheLog)
{
    EXPECT_EQ(Run("curve curves.vxw --stream NOSUCH --from 300 --to 400 --pressure 101325"), 1);
    // A failed run leaves standard output empty, so a reader of the results never gets half a
    // table; the reason goes to the error stream.
    EXPECT_EQ(output, "");
    EXPECT_NE(errors.find("ComputeStreamProp returned 0x80004005"), std::string::npos) << errors;
    EXPECT_NE(errors.find("qvarnex curve: log: WARNING  : "), std::string::npos) << errors;
    // A missing case is reported by the text the server would show in a message box, which must
    // not block the run but end it with 1.
    EXPECT_EQ(Run("curve missing.vxw --stream FEED --from 300 --to 400 --pressure 101325"), 1);
    EXPECT_NE(errors.find("qvarnex curve: message box: The specified file " + folder + "/missing.vxw does not exist"),
              std::string::npos)
        << errors;
}

TEST_F(ShorthandTest, StreamsAndBlocksTheCaseLacksAreNamedWithTheNearestOnes)
{
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The three outcomes of the search for near names: one candidate, two equally near ones that
    // are both offered, and none near enough, where all blocks of the case are listed.
    const Case cases[] = {
        {"curve curves.vxw --stream FEDE --from 300 --to 400 --pressure 101325",
         "qvarnex curve: no stream FEDE in the case; did you mean FEED?\n"},
        {"mix curves.vxw --streams FEED,B9 --by-id", "qvarnex mix: no stream B9 in the case; did you mean B1 or B2?\n"},
        {"hcurve curves.vxw --block NOPE", "qvarnex hcurve: no block NOPE in the case (it has K1, K2, E1, C1)\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments), 1) << c.arguments;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.arguments << ": " << errors;
        // The trailing space ends the name in the search. In the mix row FEED exists and only B9
        // may be reported.
        EXPECT_EQ(errors.find("no stream FEED "), std::string::npos) << "a name the case has is not reported";
    }
}

TEST_F(ShorthandTest, TablesNameTheComponentsAndTheProperties)
{
    ASSERT_EQ(Run("molefrac curves.vxw --stream FEED"), 0) << errors;
    // Names and values are compared with their padding, so a change of the column widths shows up
    // here.
    EXPECT_NE(output.find("component  mole fraction\nBENZENE              0.5\nTOLUENE              0.5\n"),
              std::string::npos)
        << output;
    ASSERT_EQ(Run("curve curves.vxw --stream VAP1 --from 420 --to 330 --pressure 101325 --points 3 --props 3,0,1,0,1"),
              0)
        << errors;
    // Only the first line is searched, so a heading printed somewhere below the table's top does
    // not count.
    const std::string headings = output.substr(0, output.find('\n'));
    for (const char* heading :
         {"liquid viscosity (Pa s)", "vapour viscosity (Pa s)", "liquid density (kg/m3)", "surface tension (N/m)"})
        EXPECT_NE(headings.find(heading), std::string::npos) << heading << " in " << headings;
}

TEST_F(ShorthandTest, FilesThatCannotBeWrittenFailAtOnceWithTheReason)
{
    EXPECT_EQ(Run("curve curves.vxw --stream FEED --from 330 --to 420 --pressure 101325 --svg nowhere/feed.svg"), 1);
    // An exact comparison: this line must be the only thing reported. That no problem definition
    // file exists shows that the path was tried before the calculation and not after it.
    EXPECT_EQ(errors, "qvarnex curve: cannot write nowhere/feed.svg: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/curves.vxpdf")) << "nothing was calculated";
}

TEST_F(ShorthandTest, RunsAtTheSameTimeEachReportTheirOwnLogAndLeaveNoFiles)
{
    // Eight failing curves at once, each over a stream of its own name (and a
    // case of its own, which the problem definition file is written beside).
    std::string script =
        "for i in 1 2 3 4 5 6 7 8; do cp curves.vxw curves$i.vxw; done; for i in 1 2 3 4 5 6 7 8; do " +
        std::string(QV_STAGE_DIR) +
        "/bin/qvarnex curve curves$i.vxw --stream NOSUCH$i --from 300 --to 400 --pressure 101325 "
        "2> errors$i.txt & done; wait";
    WriteText(folder + "/at-once.sh", script);
    ASSERT_EQ(Run("--version"), 0);
    // The eight runs are meant to fail, and a plain wait returns 0 whatever their exit codes, so
    // this checks only that the script ran. TMPDIR points at the test's folder so that temporary
    // files left behind land where the scan below looks.
    ASSERT_EQ(
        std::system(
            ("cd " + folder + " && TMPDIR=" + folder + " QVARNEX_REGISTRY=" + registry + " sh at-once.sh").c_str()),
        0);
    for (int i = 1; i <= 8; ++i) {
        const std::string own = ReadText(folder + "/errors" + std::to_string(i) + ".txt");
        EXPECT_NE(own.find("log: WARNING  : Could not extract information from stream NOSUCH" + std::to_string(i)),
                  std::string::npos)
            << own;
        // The digits are matched greedily, so every stream name is compared whole. The first check
        // shows that a run reports its own line, this loop that it reports nobody else's.
        const std::regex name("NOSUCH[0-9]+");
        for (auto it = std::sregex_iterator(own.begin(), own.end(), name); it != std::sregex_iterator(); ++it)
            EXPECT_EQ(it->str(), "NOSUCH" + std::to_string(i)) << "another run's line: " << own;
    }
    // Looks for leftovers only after all runs have ended, since a running one may still hold such
    // files.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("qvarnex-") || name == "QVERROR.LOG" || entry.path().extension() == ".his")
            << name << " left in the temporary folder";
    }
    // The counterpart: with --log-folder the log must stay after the run, even a failed one, in a
    // folder the test did not create.
    ASSERT_EQ(Run("curve curves.vxw --stream NOSUCH --from 300 --to 400 --pressure 1e5 --log-folder logs"), 1);
    EXPECT_NE(ReadText(folder + "/logs/QVERROR.LOG").find("NOSUCH"), std::string::npos) << "a chosen folder is kept";
}

TEST_F(ShorthandTest, ACaseInAReadOnlyFolderIsCalculatedFromAWorkingFolder)
{
    // A folder root could write into all the same: as root, run as nobody.
    if (geteuid() == 0) launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    // The folder may belong to another user than the one the program now runs as, who still has to
    // write into it.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // A trial run with no case: it fails where the user cannot be switched or cannot reach the
    // staged program, and then the test says nothing about read-only folders.
    if (Run("--version") != 0) GTEST_SKIP() << "the staged program cannot be run as another user here";
    const std::string readOnly = folder + "/ro", work = folder + "/work";
    std::filesystem::create_directories(readOnly);
    std::filesystem::create_directories(work);
    // The case has to be copied in before the write permission is taken away.
    std::filesystem::copy_file(folder + "/curves.vxw", readOnly + "/curves.vxw");
    std::filesystem::permissions(work, std::filesystem::perms::all);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    // Takes the write bit from the owner too, leaving reading and searching for everyone;
    // otherwise a test run as an ordinary user would own the folder and could still write into it.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const std::string curve = "molefrac ro/curves.vxw --stream FEED";

    EXPECT_EQ(Run(curve), 1);
    EXPECT_NE(errors.find("qvarnex molefrac: cannot write into " + readOnly + ": Permission denied"), std::string::npos)
        << errors;
    // The folder is tried before the first call to the server, so no call may be named in the
    // errors.
    EXPECT_EQ(errors.find("InitQueryVireo"), std::string::npos) << "nothing was opened: " << errors;

    // The same command with a folder it can write into succeeds, and the problem definition file
    // goes there instead of beside the case.
    EXPECT_EQ(Run(curve + " --working-folder " + work), 0) << errors;
    EXPECT_NE(output.find("BENZENE"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(work + "/curves.vxpdf"));
    EXPECT_FALSE(std::filesystem::exists(readOnly + "/curves.vxpdf"));
}
