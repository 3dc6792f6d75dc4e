// Mixture critical constants and mean molecular weight, mole fractions of
// streams and stage streams, and the vapour fraction the case reports.
#include <algorithm>

#include "props_test_support.h"

namespace qv::test {
namespace {

// Averages and fractions are requested from the object under test, which reads flows from this
// case text and component constants from a fake library. S1 has flows of 0.01 and 0.03, hence
// fractions 0.25 and 0.75, and stage 1 of C1 has the same fractions, so one set of expected
// averages serves both. S0 has components but no flow, and H1.S1 has only a vapour fraction.
// Failures are checked by their HRESULT, and in many cases also by the log and an output left as
// it was.
const std::string kCase = "Data\\Streams\\S1\\Input\\TEMP\\MIXED = 300.0\n"
                          "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.01\n"
                          "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\C2H6 = 0.03\n"
                          "Data\\Streams\\S1\\Output\\STR_MAIN\\VFRAC\\MIXED = 0.35\n"
                          "Data\\Streams\\S0 @type=MATERIAL\n"
                          "Data\\Streams\\S0\\Input\\TEMP\\MIXED = 300.0\n"
                          "Data\\Streams\\S0\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.0\n"
                          "Data\\Streams\\S0\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\C2H6 = 0.0\n"
                          "Data\\Streams\\H1.S1\\Output\\STR_MAIN\\VFRAC\\MIXED = 0.6\n"
                          "Data\\Blocks\\C1 @type=TRAYCOL\n"
                          "Data\\Blocks\\C1\\Input\\NO_PHASE = 2\n"
                          "Data\\Blocks\\C1\\Output\\LIQ_FLOW\\1 = 2.0\n"
                          "Data\\Blocks\\C1\\Output\\X\\1\\CH4 = 0.25\n"
                          "Data\\Blocks\\C1\\Output\\X\\1\\C2H6 = 0.75\n";

class Critical : public PropsTest {
protected:
    void SetUp() override
    {
        PropsTest::SetUp();
        // The keys are the parameter codes the library is asked for, and the values are listed as
        // CH4, C2H6. The tests tie 326 to the pressure, 416 to the temperature, 439 to the volume
        // and 306 to the molecular weight.
        fake->parameters[326] = {4.6e6, 4.9e6};
        fake->parameters[416] = {190.0, 305.0};
        fake->parameters[439] = {0.099, 0.146};
        fake->parameters[306] = {16.0, 30.0};
    }
    HRESULT Stream(const std::string& id, const std::string& name, double& value)
    {
        // The temporary Bstr objects live until the end of the full expression, so both strings
        // stay valid during the call.
        return object->StreamCriticalProp(Bstr(id).Get(), Bstr(name).Get(), &value);
    }
    HRESULT Flows(const std::vector<double>& flows, const std::string& name, double& value)
    {
        Array in(flows);
        return object->CriticalPropWithMoleFlow(in.in(), Bstr(name).Get(), &value);
    }
};

// A total mole flow the component flows do not add up to weighs the constants
// by as much: 5e-324 kmol/s made the average infinite, 1e-300 a critical
// temperature of 3e302 K. Neither is a result; a total within rounding is.
TEST_F(Critical, ATotalThatTheComponentFlowsDoNotMatchGivesNoResult)
{
    // The component flows of S1 add up to 0.04. A total of 0.5 is 12.5 times that and is refused,
    // while 0.04000001 differs by a relative 2.5e-7 and passes as rounding.
    const std::pair<const char*, HRESULT> cases[] = {
        {"5e-324", E_FAIL}, {"1e-300", E_FAIL}, {"0.5", E_FAIL}, {"0.04000001", S_OK}};
    for (const auto& [total, hr] : cases) {
        // Lets go of the previous round's object before the case with the next total is opened.
        object.Reset();
        OpenCase(kCase + "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLMX\\MIXED = " + total + "\n");
        // No average here can be -1, so finding it afterwards shows that the failed call did not
        // write its output.
        double value = -1;
        EXPECT_EQ(Stream("S1", "CRITICAL TEMP", value), hr) << total;
        if (hr == S_OK) {
            // Wider than in the other tests, because the accepted mismatch may show in the result:
            // 276.25 * 2.5e-7 is about 7e-5.
            EXPECT_NEAR(value, 0.25 * 190 + 0.75 * 305, 1e-4) << total;
        } else {
            EXPECT_EQ(value, -1) << total;
            const std::vector<std::string> log = LogLines();
            // Looks for part of a line, so the wording after "the total mole flow" is left open.
            EXPECT_NE(std::find_if(log.begin(), log.end(),
                                   [](const std::string& line) {
                                       return line.find("Critical property CRITICAL TEMP: the total mole flow") !=
                                              std::string::npos;
                                   }),
                      log.end())
                << total;
        }
    }
    double value = -1;
    EXPECT_EQ(Flows({0.0, 0.0}, "AVEMW", value), E_FAIL) << "no flow at all";
    // A wrong number of flows is a bad argument and has its own code; two zero flows have the
    // right shape and fail only for want of a result.
    EXPECT_EQ(Flows({0.5}, "AVEMW", value), E_INVALIDARG) << "one flow for two components";
    EXPECT_TRUE(Logged("Input array of 1 values does not match the 2 components of the case"));
    EXPECT_EQ(value, -1);
}

TEST_F(Critical, TheNameSelectsTheConstantByItsFirstMatchingPart)
{
    // The second name contains both TEMP and PRES and must give the pressure, 4.825e6. The order
    // in which the constants are tried decides, not the position in the name.
    const std::pair<const char*, double> cases[] = {
        {"CRITICAL TEMP", 0.25 * 190 + 0.75 * 305},
        {"TEMPERATURE OF PRESSURE", 0.25 * 4.6e6 + 0.75 * 4.9e6},
        {"CRIT VOLUME", 0.25 * 0.099 + 0.75 * 0.146},
        {"AVEMW", 0.25 * 16 + 0.75 * 30},
    };
    OpenCase(kCase);
    for (const auto& [name, expected] : cases) {
        double value = 0;
        ASSERT_EQ(Stream("S1", name, value), S_OK) << name;
        EXPECT_NEAR(value, expected, 1e-9 * expected) << name;
    }
    double value = -1;
    // Matching depends on case: AVEMW is found above, avemw is not.
    EXPECT_EQ(Stream("S1", "avemw", value), E_FAIL);
    EXPECT_TRUE(Logged("Critical property avemw can not be found"));
    EXPECT_EQ(value, -1);
}

TEST_F(Critical, GivenMoleFlowsAndStageStreamsAreAveragedOverTheirFlow)
{
    OpenCase(kCase);
    double value = 0;
    // Only the ratio of the flows counts: 1 and 3 give 0.25 and 0.75, the fractions of S1.
    ASSERT_EQ(Flows({1.0, 3.0}, "TEMP", value), S_OK);
    EXPECT_NEAR(value, 0.25 * 190 + 0.75 * 305, 1e-9);
    const Bstr block("C1"), phase("Liquid"), pa(""), name("PRES");
    ASSERT_EQ(object->StagedUnitCriticalProp(block.Get(), 1, 1, phase.Get(), 0, pa.Get(), name.Get(), &value), S_OK);
    EXPECT_NEAR(value, 0.25 * 4.6e6 + 0.75 * 4.9e6, 1e-3);
    // The case holds results for stage 1 only, so stage 5 has nothing to average.
    EXPECT_EQ(object->StagedUnitCriticalProp(block.Get(), 1, 5, phase.Get(), 0, pa.Get(), name.Get(), &value), E_FAIL);
    EXPECT_TRUE(Logged("Could not extract information from staged unit C1 "));
}

TEST_F(Critical, AFluidWithoutFlowHasNoAverage)
{
    OpenCase(kCase);
    // Set once for both calls, so the check at the end covers the failure of each.
    double value = -1;
    EXPECT_EQ(Flows({0.0, 0.0}, "TEMP", value), E_FAIL);
    EXPECT_TRUE(Logged("Critical property TEMP needs a fluid with a flow"));
    EXPECT_EQ(Stream("S0", "TEMP", value), E_FAIL);
    EXPECT_EQ(value, -1);
}

TEST_F(Critical, LibraryFailuresNameWhatWasAsked)
{
    OpenCase(kCase);
    // From here on the fake answers parameter requests with a failure.
    fake->parameterStatus = -1;
    double value = 0;
    EXPECT_EQ(Flows({1.0, 3.0}, "TEMP", value), E_FAIL);
    EXPECT_TRUE(Logged("Error while calculating critical property TEMP with mole flow"));
    // Still E_INVALIDARG although the library is failing, so the count of flows is judged ahead of
    // the library's answer.
    EXPECT_EQ(Flows({1.0, 3.0, 1.0}, "TEMP", value), E_INVALIDARG);
}

// Adds a reader for the mole fractions of a stream to the case and fake constants of Critical. The
// count is preset to -1, so a 0 seen after a failure was written by the call. The caller's vector
// is replaced only when an array came back and otherwise keeps its earlier contents.
class Composition : public Critical {
protected:
    HRESULT Fractions(const std::string& id, std::vector<double>& fractions, LONG& count)
    {
        SafeArray out;
        count = -1;
        HRESULT hr = object->GetStreamMolefrac(Bstr(id).Get(), &count, out.Receive());
        if (out) fractions = Doubles(out.Get());
        return hr;
    }
};

TEST_F(Composition, FractionsOfStreamsAndStages)
{
    OpenCase(kCase);
    std::vector<double> fractions;
    LONG count = 0;
    ASSERT_EQ(Fractions("S1", fractions, count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(fractions, (std::vector<double>{0.25, 0.75}));
    // A stream without flow succeeds here with zeros, whereas an average over the same stream
    // fails.
    ASSERT_EQ(Fractions("S0", fractions, count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(fractions, (std::vector<double>{0.0, 0.0})) << "no flow: every fraction 0";
    EXPECT_EQ(Fractions("", fractions, count), E_FAIL);
    EXPECT_EQ(count, 0);

    SafeArray out;
    // The phase is given as "L" here and as "Liquid" in the average above; both reach the liquid
    // of the stage.
    ASSERT_EQ(object->GetStagedUnitStreamMolefrac(Bstr("C1").Get(), 1, 1, Bstr("L").Get(), 0, Bstr("").Get(), &count,
                                                  out.Receive()),
              S_OK);
    EXPECT_EQ(Doubles(out.Get()), (std::vector<double>{0.25, 0.75}));
}

TEST_F(Composition, TheReportedVapourFractionIsReadWithoutTheLibrary)
{
    OpenCase(kCase);
    // S0 is in the case but reports no vapour fraction, and S9 is not there at all; both end in
    // the same E_FAIL.
    const std::pair<const char*, HRESULT> cases[] = {{"S1", S_OK}, {"H1.S1", S_OK}, {"S0", E_FAIL}, {"S9", E_FAIL}};
    for (const auto& [id, hr] : cases) {
        double value = -1;
        EXPECT_EQ(object->GetMoleVfrac(Bstr(id).Get(), &value), hr) << id;
        if (hr == S_OK) {
            EXPECT_EQ(value, std::string(id) == "S1" ? 0.35 : 0.6) << "looked up literally: " << id;
        }
    }
    // No start of the library and, below, no export call may be on record.
    EXPECT_EQ(fake->calls["CALLSETJMP"], 0);
    EXPECT_EQ(TakeRecordedCalls(SpySimulator::Get().TakeLastCreated().Get()).find("Export"), std::string::npos);
}

}  // namespace
}  // namespace qv::test
