// Gathering a fluid from the case: every composition basis of a stream, its
// flash limits and phase settings, and the vapour or liquid of a column stage
// with the phase rules of tray columns, pumparounds and missing profile data.
#include "props_test_support.h"

namespace qv::test {
namespace {

// Writes small cases as text, requests a property curve for a stream or a column stage, and checks
// the fluid that reached the scripted library. StreamLines and Columns build the text, and
// OpenCase has to load it before a curve is requested. CurveOf and PhaseCode read the last curve
// recorded in the shared `fake` script, so their result belongs to the most recent call.
// StageGathering inherits the component parameters scripted by Gathering, which turn mass and
// volume figures into mole flows. Refusals are checked through the return code and the log.
std::string StreamLines(const std::string& id, const std::string& lines)
{
    std::string text =
        "Data\\Streams\\" + id + " @type=MATERIAL\nData\\Streams\\" + id + "\\Input\\TEMP\\MIXED = 1.0\n";
    // Each piece between semicolons becomes one line below the stream. The last piece has no
    // semicolon: find returns npos, min cuts that to the length of the text, and the next start
    // then lies past the end, which stops the loop.
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = std::min(lines.find(';', at), lines.size());
        text += "Data\\Streams\\" + id + "\\" + lines.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return text;
}

class Gathering : public PropsTest {
protected:
    void SetUp() override
    {
        PropsTest::SetUp();
        // One value per component, CH4 first. A mass flow of 0.16 becomes 0.16 / 16 = 0.01 and a
        // standard volume of 0.0005 becomes 0.0005 / 0.05 = 0.01, which is why different bases
        // below expect the same mole flows.
        fake->parameters[306] = {16.0, 30.0};
        fake->parameters[457] = {0.05, 0.1};
    }
    // The fluid FLCURVE received for a curve of `id`.
    FakeLibraryScript::Curve CurveOf(const std::string& id)
    {
        // EXPECT is used because a fatal ASSERT does not compile in a function that returns a
        // value. The empty Curve avoids calling back() on an empty vector.
        EXPECT_EQ(StreamCurve(id, {0, 0, 0, 0, 0}, 5), S_OK) << id;
        return fake->curves.empty() ? FakeLibraryScript::Curve{} : fake->curves.back();
    }
};

void ExpectFlows(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    // The size check is fatal so that the loop cannot read past a shorter result. It leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " " << i;
}

TEST_F(Gathering, EveryCompositionBasisBecomesComponentMoleFlows)
{
    const std::string r = "Output\\STR_MAIN\\";
    struct Case {
        const char* id;
        std::string lines;
        std::vector<double> flows;
    };
    // In SB the fraction multiplies the total: 0.25 * 0.04 = 0.01. In SF the divisions give 0.5 /
    // 0.05 = 10 and 0.5 / 0.1 = 5, and the total 0.3 over their sum 15 scales them to 0.2 and 0.1.
    // SG has the same 10 and 5, whose mass is 10 * 16 + 5 * 30 = 310, so the factor is 2.0 / 310.
    const Case cases[] = {
        {"SA", r + "MOLEFLOW\\MIXED\\CH4 = 0.01;" + r + "MOLEFLOW\\MIXED\\C2H6 = 0.03", {0.01, 0.03}},
        {"SB",
         r + "MOLEFRAC\\MIXED\\CH4 = 0.25;" + r + "MOLEFRAC\\MIXED\\C2H6 = 0.75;" + r + "MOLEFLMX\\MIXED = 0.04",
         {0.01, 0.03}},
        {"SC", r + "MASSFLOW\\MIXED\\CH4 = 0.16;" + r + "MASSFLOW\\MIXED\\C2H6 = 0.9", {0.01, 0.03}},
        {"SD",
         r + "MASSFRAC\\MIXED\\CH4 = 0.5;" + r + "MASSFRAC\\MIXED\\C2H6 = 0.5;" + r + "MASSFLMX\\MIXED = 1.0",
         {0.5 / 16, 0.5 / 30}},
        {"SE", r + "VLSTD\\MIXED\\CH4 = 0.0005;" + r + "VLSTD\\MIXED\\C2H6 = 0.003", {0.01, 0.03}},
        // Standard-volume fractions: fraction / molar volume, scaled to the
        // total mole flow, else to the total mass flow.
        {"SF",
         r + "VLSTDFR\\MIXED\\CH4 = 0.5;" + r + "VLSTDFR\\MIXED\\C2H6 = 0.5;" + r + "MOLEFLMX\\MIXED = 0.3",
         {0.2, 0.1}},
        {"SG",
         r + "VLSTDFR\\MIXED\\CH4 = 0.5;" + r + "VLSTDFR\\MIXED\\C2H6 = 0.5;" + r + "MASSFLMX\\MIXED = 2.0",
         {2.0 * 10 / 310, 2.0 * 5 / 310}},
        // The first basis found wins; a component without a value counts 0.
        {"SH",
         r + "MASSFLOW\\MIXED\\CH4 = 9.0;" + r + "MOLEFLOW\\MIXED\\CH4 = 0.01;" + r + "MOLEFLOW\\MIXED\\C2H6",
         {0.01, 0.0}},
    };
    std::string text;
    for (const Case& c : cases) text += StreamLines(c.id, c.lines);
    OpenCase(text);
    for (const Case& c : cases) ExpectFlows(CurveOf(c.id).fluid.moleFlows, c.flows, c.id);
}

TEST_F(Gathering, AComponentWithoutWeightOrVolumeGetsNoFlow)
{
    // Each component has a zero in a different parameter: C2H6 cannot be converted from mass, nor
    // CH4 from volume. The zero must not end up as an infinite flow, and the other component keeps
    // its own, 0.5 / 0.1 = 5.0 for the volumes.
    fake->parameters[306] = {16.0, 0.0};
    fake->parameters[457] = {0.0, 0.1};
    const std::string r = "Output\\STR_MAIN\\";
    OpenCase(StreamLines("SD", r + "MASSFRAC\\MIXED\\CH4 = 0.5;" + r + "MASSFRAC\\MIXED\\C2H6 = 0.5;" + r +
                                   "MASSFLMX\\MIXED = 1.0") +
             StreamLines("SE", r + "VLSTD\\MIXED\\CH4 = 0.5;" + r + "VLSTD\\MIXED\\C2H6 = 0.5"));
    ExpectFlows(CurveOf("SD").fluid.moleFlows, {0.5 / 16, 0.0}, "mass fractions");
    ExpectFlows(CurveOf("SE").fluid.moleFlows, {0.0, 5.0}, "standard volumes");
}

TEST_F(Gathering, FlashLimitsAndPhaseSettingsOfAStream)
{
    const std::string flows = "Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.01;";
    OpenCase(StreamLines("S3", flows + "Input\\NPHASE\\MIXED = \"3\";Input\\FREE_WATER\\MIXED = \"Dirty\";"
                                       "Input\\MAXIT\\MIXED = 40;Input\\TOL\\MIXED = 1e-6") +
             StreamLines("S4", flows + "Input\\NPHASE\\MIXED = \"1\";Input\\PHASE\\MIXED = \"v\";"
                                       "Input\\FREE_WATER\\MIXED = \"YES\";Input\\TOL\\MIXED = 0.1"));
    const FakeLibraryScript::Curve three = CurveOf("S3");
    EXPECT_EQ(three.fluid.phaseCode, 23);
    EXPECT_EQ(three.fluid.maxIterations, 40);
    EXPECT_EQ(three.fluid.tolerance, 1e-6);
    // The lower-case phase letter is accepted and sets the single-phase flag. S4 gives no MAXIT,
    // so the iteration limit is the default of 30.
    const FakeLibraryScript::Curve one = CurveOf("S4");
    EXPECT_EQ(one.fluid.phaseCode, 11);
    EXPECT_EQ(one.fluid.singlePhase, 1);
    EXPECT_EQ(one.fluid.maxIterations, 30);
    EXPECT_EQ(one.fluid.tolerance, 1e-5) << "a tolerance outside (0, 1e-4) is replaced";
}

TEST_F(Gathering, StreamsThatCannotBeGathered)
{
    // S5 is written out by hand because StreamLines adds an Input line to every stream, and here
    // the Input node has to be absent.
    OpenCase("Data\\Streams\\Q1 @type=HEAT\n"
             "Data\\Streams\\S5 @type=MATERIAL\n"
             "Data\\Streams\\S5\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.01\n");
    EXPECT_EQ(StreamCurve("Q1", {0, 0, 0, 0, 0}, 5), E_FAIL);
    EXPECT_TRUE(Logged("Q1 is not a material stream.  Cannot perform flash calculations"));
    EXPECT_EQ(StreamCurve("S5", {0, 0, 0, 0, 0}, 5), E_FAIL);
    EXPECT_TRUE(Logged("Could not find Input node under Data\\Streams\\S5.  Cannot perform flash calculations"));
    fake->parameterStatus = -1;
    EXPECT_EQ(StreamCurve("S1", {0, 0, 0, 0, 0}, 5), E_FAIL);
}

// ---- Stage streams ---------------------------------------------------------------

// Tray column C2 with 2 phases and free water; C3 with 3 phases and the
// three-phase section from stage 5 to 9. Every stage: vapour 0.5 kmol/s, liquid
// 0.25, CH4 fraction 0.2 (C2H6 0.8; stage 1 of C2 lists no C2H6).
std::string Columns()
{
    // TRAY2 holds the first stage of the section in its key and the last in its value. The
    // pumparound flow 0.7 under LIQ_FLOW3 differs from the stage flows, which shows a test which
    // of them was used.
    std::string text = "Data\\Blocks\\C2 @type=TRAYCOL\n"
                       "Data\\Blocks\\C2\\Input\\NO_PHASE = 2\n"
                       "Data\\Blocks\\C2\\Input\\BLKOPFREWAT = \"YES\"\n"
                       "Data\\Blocks\\C2\\Input\\FLASH_MAXIT = 50\n"
                       "Data\\Blocks\\C2\\Output\\LIQ_FLOW3\\P1 = 0.7\n"
                       "Data\\Blocks\\C3 @type=TRAYCOL\n"
                       "Data\\Blocks\\C3\\Input\\NO_PHASE = 3\n"
                       "Data\\Blocks\\C3\\Input\\BLKOPFREWAT = \"NO\"\n"
                       "Data\\Blocks\\C3\\Input\\TRAY2\\5 = 9\n";
    for (const char* column : {"C2", "C3"}) {
        const std::string out = std::string("Data\\Blocks\\") + column + "\\Output\\";
        // The profiles end at stage 12; the test of a missing stage relies on 13 being absent.
        for (int stage = 1; stage <= 12; ++stage) {
            const std::string n = std::to_string(stage);
            text += out + "VAP_FLOW\\" + n + " = 0.5\n" + out + "LIQ_FLOW\\" + n + " = 0.25\n";
            for (const char* profile : {"X", "Y"}) {
                text += out + profile + "\\" + n + "\\CH4 = 0.2\n";
                if (stage > 1 || std::string(column) != "C2") text += out + profile + "\\" + n + "\\C2H6 = 0.8\n";
            }
        }
    }
    return text;
}

class StageGathering : public Gathering {
protected:
    HRESULT StageCurve(const std::string& block, LONG stage, const std::string& vapOrLiq, const std::string& pa = "",
                       double* massFlow = nullptr)
    {
        Array propCalc(std::vector<int>{0, 0, 0, 0, 0});
        SafeArray t, p, v, h, props;
        // The start value of -1 tells a caller that the calculation wrote no mass flow.
        double mass = -1;
        HRESULT hr = object->ComputeStagedUnitProp(Bstr(block).Get(), 1, stage, Bstr(vapOrLiq).Get(), 0, Bstr(pa).Get(),
                                                   300, 400, 1e5, 1e5, 0, 0, 0, 0, &mass, 5, t.Receive(), p.Receive(),
                                                   v.Receive(), h.Receive(), propCalc.in(), props.Receive());
        if (massFlow) *massFlow = mass;
        return hr;
    }
    QvInt PhaseCode(const std::string& block, LONG stage, const std::string& vapOrLiq)
    {
        EXPECT_EQ(StageCurve(block, stage, vapOrLiq), S_OK) << block << " " << stage << " " << vapOrLiq;
        return fake->curves.empty() ? -1 : fake->curves.back().fluid.phaseCode;
    }
};

TEST_F(StageGathering, TrayColumnsConsiderFreeWaterWhereTheFluidGoes)
{
    OpenCase(Columns());
    // The stage that receives the fluid decides: vapour rises to the stage above, liquid falls to
    // the one below. Vapour of C2 stage 2 enters stage 1 and gets 12, vapour of stage 3 does not.
    // In C3 vapour from 10 enters 9, inside the three-phase section, while vapour from 11 enters
    // 10, outside it; liquid from 4 enters 5, but liquid from 9 leaves the section. For stage 7
    // both neighbours lie inside.
    const std::tuple<const char*, LONG, const char*, QvInt> cases[] = {
        {"C2", 2, "Vapor", 12}, {"C2", 3, "Vapor", 2}, {"C2", 2, "Liquid", 2}, {"C3", 10, "V", 3},
        {"C3", 11, "V", 2},     {"C3", 4, "l", 3},     {"C3", 9, "L", 2},      {"C3", 7, "X", 3},
    };
    for (const auto& [block, stage, phase, code] : cases)
        EXPECT_EQ(PhaseCode(block, stage, phase), code) << block << " stage " << stage << " " << phase;
    // This reads the last call of the loop, so a C3 case must stay at the end of the table: C3
    // sets no FLASH_MAXIT and gets the default.
    EXPECT_EQ(fake->curves.back().fluid.maxIterations, 30);
    PhaseCode("C2", 3, "V");
    EXPECT_EQ(fake->curves.back().fluid.maxIterations, 50) << "the column's flash iteration limit";
}

TEST_F(StageGathering, StageFlowsAreTheCompositionTimesTheStageFlow)
{
    OpenCase(Columns());
    double massFlow = 0;
    ASSERT_EQ(StageCurve("C2", 3, "Vapor", "", &massFlow), S_OK);
    // Vapour flow 0.5 times the fractions 0.2 and 0.8. The mass flow checked next is 0.1 * 16 +
    // 0.4 * 30 = 13.6, both as returned and as passed to the library.
    ExpectFlows(fake->curves.back().fluid.moleFlows, {0.1, 0.4}, "vapour of stage 3");
    EXPECT_NEAR(massFlow, 0.1 * 16 + 0.4 * 30, 1e-12);
    EXPECT_NEAR(fake->curves.back().massFlow, massFlow, 1e-12);
    ASSERT_EQ(StageCurve("C2", 1, "Liquid"), S_OK);
    ExpectFlows(fake->curves.back().fluid.moleFlows, {0.05, 0.0}, "a component the stage does not list");
}

TEST_F(StageGathering, APumparoundIsOnePhaseWithItsOwnFlow)
{
    OpenCase(Columns());
    // The expected flows are 0.7 * 0.2 = 0.14 and 0.7 * 0.8 = 0.56, so the composition comes from
    // the stage but the flow from P1. The phase code stays 1 although C2 asks for free water.
    ASSERT_EQ(StageCurve("C2", 4, "Liquid", "P1"), S_OK);
    // The reference points into a vector, so no further curve may be calculated while it is in
    // use.
    const FakeLibraryScript::Curve& call = fake->curves.back();
    EXPECT_EQ(call.fluid.phaseCode, 1);
    EXPECT_EQ(call.fluid.singlePhase, 2);
    ExpectFlows(call.fluid.moleFlows, {0.14, 0.56}, "pumparound");
}

TEST_F(StageGathering, AStageTheProfilesDoNotHoldFailsTheCalculation)
{
    // H1 has both an Input and an Output node, so its failure comes from the missing stage flow.
    OpenCase(Columns() + "Data\\Blocks\\H1 @type=HEATER\nData\\Blocks\\H1\\Input\nData\\Blocks\\H1\\Output\\X\n");
    EXPECT_EQ(StageCurve("C2", 13, "Vapor"), E_FAIL);
    const std::vector<std::string> expected = {
        "WARNING  : Could not find the composition of stage 13 in block C2",
        "WARNING  : Could not extract information from staged unit C2 for property calculations"};
    EXPECT_EQ(NewLogLines(), expected);
    EXPECT_EQ(StageCurve("H1", 1, "Vapor"), E_FAIL) << "a block without column profiles";
    EXPECT_TRUE(Logged("Could not find the flow of stage 1 in block H1"));
    EXPECT_EQ(StageCurve("NONE", 1, "Vapor"), E_FAIL);
    EXPECT_EQ(fake->calls["FLCURVE"], 0);
}

}  // namespace
}  // namespace qv::test
