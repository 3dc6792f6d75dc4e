// End-to-end checks through the interface against the real property library,
// with numbers from its published reference case: methane to n-pentane
// (0.4, 0.2, 0.2, 0.1, 0.1) with Peng-Robinson, no interaction parameters, at
// 250 K and 2 MPa has vapour fraction 0.4062845719.
#include <filesystem>

#include "props_test_support.h"

namespace qv::test {
namespace {

// Builds the text of a case that holds the reference mixture twice over: as component constants
// for the library and as the flows of stream F1.
std::string ReferenceFluid()
{
    // The constants stay texts so that their digits reach the case file unchanged, without a trip
    // through double and back.
    struct Constants {
        const char* id;
        const char* tc;
        const char* pc;
        const char* omega;
        const char* mw;
    };
    const Constants fluid[] = {{"CH4", "190.564", "4599200.0", "0.01142", "16.043"},
                               {"C2H6", "305.322", "4872200.0", "0.099", "30.07"},
                               {"C3H8", "369.89", "4251200.0", "0.1521", "44.097"},
                               {"NC4", "425.125", "3796000.0", "0.200810094644", "58.123"},
                               {"NC5", "469.7", "3370000.0", "0.251", "72.15"}};
    const std::string in = "Data\\Components\\Specifications\\Input\\";
    // The option set name selects Peng-Robinson for the whole case.
    std::string text = "Data\\Properties\\Specifications\\Input\\OPSETNAME = \"PR\"\n";
    for (const Constants& c : fluid) {
        text += in + "TYPE\\" + c.id + " = \"CONV\"\n";
        const std::pair<const char*, const char*> values[] = {
            {"Tc", c.tc}, {"Pc", c.pc}, {"omega", c.omega}, {"MW", c.mw}};
        for (const auto& [name, value] : values) text += in + "CONST\\" + c.id + "\\" + name + " = " + value + "\n";
    }
    // Visits each unordered pair once, in declaration order: five components give 10 pairs, from
    // [CH4,C2H6] to [NC4,NC5], all with the value zero.
    for (std::size_t i = 0; i < std::size(fluid); ++i)
        for (std::size_t j = i + 1; j < std::size(fluid); ++j)
            text += std::string("Data\\Properties\\Specifications\\Input\\KIJ\\[") + fluid[i].id + "," + fluid[j].id +
                    "] = 0.0\n";
    // The flows add up to 1.0, so they equal the mole fractions the tests pass to FlashFractions.
    const std::pair<const char*, const char*> flows[] = {
        {"CH4", "0.4"}, {"C2H6", "0.2"}, {"C3H8", "0.2"}, {"NC4", "0.1"}, {"NC5", "0.1"}};
    text += "Data\\Streams\\F1 @type=MATERIAL\nData\\Streams\\F1\\Input\\TEMP\\MIXED = 250.0\n";
    for (const auto& [id, flow] : flows)
        text += std::string("Data\\Streams\\F1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\") + id + " = " + flow + "\n";
    return text;
}

class RealLibrary : public PropsTest {
protected:
    void SetUp() override
    {
        PropsTest::SetUp();
        // Must follow the base SetUp, which selects the scripted library, and precede Open, which
        // loads whatever is selected.
        Use(Library::Real);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a session that did not open.
        ASSERT_EQ(Open(WriteCase("reference.vxw", ReferenceFluid())), S_OK);
    }
};

TEST_F(RealLibrary, TheReferenceFlashGivesThePublishedVapourFraction)
{
    // Temperature and pressure are given; the two zeros are overwritten with vapour fraction and
    // enthalpy.
    double state[4] = {250.0, 2e6, 0.0, 0.0};
    // The fractions follow the order in which ReferenceFluid declares the components.
    ASSERT_EQ(FlashFractions({0.4, 0.2, 0.2, 0.1, 0.1}, state), S_OK) << ::testing::PrintToString(LogLines());
    EXPECT_NEAR(state[2], 0.4062845719, 1e-8);

    // Here the composition is not passed in but taken from the flows of F1, so the same answer
    // shows that the stream was read correctly.
    double t = 250.0, p = 2e6, v = 0, h = 0;
    ASSERT_EQ(object->FlashStream(Bstr("F1").Get(), &t, &p, &v, &h, 0.0, 2), S_OK);
    EXPECT_NEAR(v, 0.4062845719, 1e-8) << "the case's stream gathered and flashed alike";
    // The tolerance scales with the enthalpy, because its size depends on the reference state.
    EXPECT_NEAR(h, state[3], 1e-9 * std::abs(h));
}

// Goes the other way round: the first flash finds the fraction from the temperature, the second
// the temperature from the fraction.
TEST_F(RealLibrary, TheVapourFractionFlashReturnsTheTemperatureOfTheReferenceState)
{
    double tp[4] = {250.0, 2e6, 0.0, 0.0};
    ASSERT_EQ(FlashFractions({0.4, 0.2, 0.2, 0.1, 0.1}, tp), S_OK);
    // With code 3, pressure and vapour fraction are the inputs; the zero temperature is not a
    // guess but a place for the result.
    double pv[4] = {0.0, 2e6, 0.4062845719, 0.0};
    ASSERT_EQ(FlashFractions({0.4, 0.2, 0.2, 0.1, 0.1}, pv, 3), S_OK);
    // The fraction handed in is rounded to ten decimals, so the temperature can only come back
    // close to 250 K.
    EXPECT_NEAR(pv[0], 250.0, 1e-4);
    EXPECT_NEAR(pv[3], tp[3], 1e-5 * std::abs(tp[3]));
}

TEST_F(RealLibrary, ACurveThroughTheReferenceStatePassesItsVapourFraction)
{
    std::vector<std::vector<double>> out;
    // 21 points make 20 steps of 5 K, which puts 250 K at index 10. All five selectors are zero,
    // as only the state columns are of interest.
    ASSERT_EQ(StreamCurve("F1", {0, 0, 0, 0, 0}, 21, &out, {200.0, 300.0, 2e6, 2e6}), S_OK);
    // Index 0 is temperature and index 2 vapour fraction, provided that temperature, pressure and
    // fraction were all returned.
    const std::vector<double>& temperatures = out[0];
    const std::vector<double>& fractions = out[2];
    // Without this flag the test would pass when no point lies at 250 K, since the loop would then
    // compare nothing.
    bool found = false;
    for (std::size_t i = 0; i < temperatures.size(); ++i)
        if (std::abs(temperatures[i] - 250.0) < 1e-9) {
            EXPECT_NEAR(fractions[i], 0.4062845719, 1e-8);
            found = true;
        }
    EXPECT_TRUE(found) << "250 K is a point of an equally spaced 21-point curve from 200 to 300 K";
}

// Selects the real library but opens nothing, because each test brings its own case.
class ExampleCase : public PropsTest {
protected:
    void SetUp() override
    {
        PropsTest::SetUp();
        Use(Library::Real);
    }
};

TEST_F(ExampleCase, TheReferenceFluidExampleGivesItsCurveAndItsSimulatorCurve)
{
    // A copy, so that the problem definition file is not written into the sources.
    std::filesystem::copy_file(QV_SOURCE_DIR "/examples/props/reference_fluid.vxw", Path("reference_fluid.vxw"));
    ASSERT_EQ(Open(Path("reference_fluid.vxw")), S_OK);
    std::vector<std::vector<double>> out;
    ASSERT_EQ(StreamCurve("F1", {0, 0, 0, 0, 0}, 21, &out, {200.0, 300.0, 2e6, 2e6}), S_OK);
    // Index 10 is 200 + 10 * 5 = 250 K.
    EXPECT_NEAR(out[2][10], 0.4062845719, 1e-8) << "the middle point is 250 K";
    LONG curveNo = 0, points = 0;
    SafeArray t, p, v, m;
    // Unlike the curve above, this one is looked up in the case's block C1 rather than calculated
    // between given ends.
    EXPECT_EQ(object->GetHCurve(Bstr("C1").Get(), 1, 1, 0, &curveNo, &points, t.Receive(), p.Receive(), v.Receive(),
                                m.Receive()),
              S_OK);
    EXPECT_EQ(points, 3);
}

// Two streams of methane and ethane, each declared component with its constants;
// `first` is declared before them and no stream lists it.
std::string TwoStreams(const std::string& first)
{
    const std::string in = "Data\\Components\\Specifications\\Input\\";
    std::string text = "Data\\Properties\\Specifications\\Input\\OPSETNAME = \"PR\"\n";
    // Declared ahead of the others, this component moves methane and ethane one place down in the
    // declaration, while the streams still list just those two.
    if (!first.empty()) text += in + "TYPE\\" + first + " = \"CONV\"\n";
    text += in + "TYPE\\CH4 = \"CONV\"\n" + in + "TYPE\\C2H6 = \"CONV\"\n";
    for (const char* id : {"S1", "S2"}) {
        const std::string s = std::string("Data\\Streams\\") + id;
        // The digit of the stream name picks the flows: S1 is 0.75 methane and S2 is 0.25, so a
        // mix-up of components or streams would change the result.
        text += s + " @type=MATERIAL\n" + s + "\\Input\\MAXIT\\MIXED = 30\n" + s +
                "\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = " + (id[1] == '1' ? "0.03" : "0.01") + "\n" + s +
                "\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\C2H6 = " + (id[1] == '1' ? "0.01" : "0.03") + "\n";
    }
    return text;
}

// The session's components come from a stream's composition, the library's
// from the case's declaration, which may hold more and in another order: the
// library still gets each component's flow, and reads no further than it was given.
TEST_F(ExampleCase, AComponentNoStreamListsChangesNoMix)
{
    // Entry 0 is the run without the extra component and serves as the yardstick for entry 1, the
    // run with NC5.
    std::vector<double> results[2];
    for (int i = 0; i < 2; ++i) {
        // Lets go of the previous session before the next case is opened.
        object.Reset();
        ASSERT_EQ(Open(WriteCase("mix" + std::to_string(i) + ".vxw", TwoStreams(i == 0 ? "" : "NC5"))), S_OK);
        Array ids(std::vector<std::string>{"S1", "S2"}), t(std::vector<double>{200.0, 300.0}),
            p(std::vector<double>{2e6, 2e6}), v(std::vector<double>{0.0, 0.0}), flows(std::vector<double>{0.4, 0.6});
        double tMix = 0, pMix = 0, vMix = 0, flow = 0, h = 0;
        SafeArray fractions;
        ASSERT_EQ(object->MixStreams(2, ids.in(), t.in(), p.in(), v.in(), flows.in(), &tMix, &pMix, &vMix, &flow, &h,
                                     fractions.Receive(), 0),
                  S_OK)
            << ::testing::PrintToString(LogLines());
        // One flat list per run: temperature, vapour fraction and enthalpy, then the mole
        // fractions of the mixture.
        results[i] = {tMix, vMix, h};
        for (double x : Doubles(fractions.Get())) results[i].push_back(x);
    }
    // A fraction reported for NC5 would make the second list longer and fail here; equal lengths
    // are also needed for the index in the loop below.
    ASSERT_EQ(results[1].size(), results[0].size());
    // The tolerance is about 1e-9 for values near zero and relative for large ones: an enthalpy of
    // -10000 may differ by about 1e-5.
    for (std::size_t k = 0; k < results[0].size(); ++k)
        EXPECT_NEAR(results[1][k], results[0][k], 1e-9 * (1.0 + std::abs(results[0][k]))) << k;
}

}  // namespace
}  // namespace qv::test
