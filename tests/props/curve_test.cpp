// Heating and cooling curves: what reaches the library, the buffers it may
// fill, the property table turned from point by point into property by
// property, and the failures of each kind of curve.
#include <limits>

#include "props_test_support.h"

namespace qv::test {
namespace {

// S1 carries a mass flow besides what StreamS1 gives it. S2 has temperatures only, so that a
// calculation for it fails for want of a composition.
const std::string kStream = StreamS1() + "Data\\Streams\\S1\\Output\\STR_MAIN\\MASSFLMX\\MIXED = 1.06\n"
                                         "Data\\Streams\\S2 @type=MATERIAL\n"
                                         "Data\\Streams\\S2\\Input\\TEMP\\MIXED = 300.0\n"
                                         "Data\\Streams\\S2\\Output\\STR_MAIN\\TEMP\\MIXED = 300.0\n";

using Arrays = std::vector<std::vector<double>>;

class Curves : public PropsTest {};

TEST_F(Curves, PropertiesComeBackPropertyByProperty)
{
    OpenCase(kStream);
    Arrays out;
    // The selectors 3, 0, 1, 0, 1 ask for 2 + 0 + 1 + 0 + 1 = 4 property columns;
    // PropertyColumnsPerSelector below covers the counting.
    ASSERT_EQ(StreamCurve("S1", {3, 0, 1, 0, 1}, 20, &out), S_OK);
    const FakeLibraryScript::Curve& call = fake->curves.back();
    EXPECT_EQ(call.propertyCount, 4);
    EXPECT_EQ(call.selectors, (std::vector<QvInt>{3, 0, 1, 0, 1}));
    EXPECT_EQ(call.pointsAsked, 20);
    EXPECT_EQ(call.massFlow, 1.06);
    EXPECT_EQ(call.fluid.moleFlows, (std::vector<double>{0.01, 0.03}));
    // Arrays 0 to 3 are temperature, pressure, vapour fraction and enthalpy with one value per
    // point; array 4 holds the 4 x 20 property values.
    ASSERT_EQ(out.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i].size(), 20u);
    EXPECT_EQ(out[0][19], 319.0);
    EXPECT_EQ(out[3][0], -1000.0);
    ASSERT_EQ(out[4].size(), 80u);
    // The library stores the properties point by point, the caller gets them column by column.
    // Column 2 of point 3 has the value 203: it leaves the library at index 3 * 4 + 2 = 14 and
    // must arrive at 2 * 20 + 3 = 43.
    for (int k = 0; k < 4; ++k)
        for (int p = 0; p < 20; ++p) ASSERT_EQ(out[4][k * 20 + p], 100.0 * k + p) << "column " << k << " point " << p;
}

TEST_F(Curves, ExtraPointsOfTheLibrarySizeEveryArray)
{
    // Three points more than asked for, still within the 20 + 10 that the buffers hold. The arrays
    // must follow the count returned, not the one asked for.
    fake->curvePointsReturned = 23;
    OpenCase(kStream);
    Arrays out;
    ASSERT_EQ(StreamCurve("S1", {1, 0, 0, 0, 0}, 20, &out), S_OK);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i].size(), 23u);
    EXPECT_EQ(out[4][22], 22.0);
}

TEST_F(Curves, MorePointsThanTheBuffersHoldFailTheCalculation)
{
    // One more than the 30 points that fit. The fake reports 31 but writes only 30, so the count
    // alone has to cause the failure.
    fake->curvePointsReturned = 31;
    OpenCase(kStream);
    Arrays out;
    EXPECT_EQ(StreamCurve("S1", {1, 0, 0, 0, 0}, 20, &out), HRESULT{-101});
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Logged("The property library returned 31 points where 20 were asked for"));
}

TEST_F(Curves, NoSelectedPropertyGivesAnEmptyPropertyArray)
{
    OpenCase(kStream);
    Arrays out;
    ASSERT_EQ(StreamCurve("S1", {0, 0, 0, 0, 0}, 20, &out), S_OK);
    EXPECT_EQ(fake->curves.back().propertyCount, 0);
    EXPECT_EQ(out[0].size(), 20u);
    // The array still exists as the fifth entry, with no values, while the other four are filled
    // as usual.
    EXPECT_TRUE(out[4].empty());
}

TEST_F(Curves, PropertyColumnsPerSelector)
{
    // Each of the first four selectors adds one column for 1 or 2, two for 3 and none for 4 or -1;
    // the fifth adds one when set, even as 7. A sixth is ignored: 3, 3, 3, 3, 1, 9 gives 4 * 2 + 1
    // = 9.
    const std::pair<std::vector<int>, QvInt> cases[] = {
        {{1, 2, 3, 0, 0}, 4}, {{4, -1, 0, 0, 0}, 0}, {{0, 0, 0, 0, 7}, 1}, {{3, 3, 3, 3, 1, 9}, 9}};
    OpenCase(kStream);
    for (const auto& [selectors, columns] : cases) {
        ASSERT_EQ(StreamCurve("S1", selectors, 5), S_OK);
        EXPECT_EQ(fake->curves.back().propertyCount, columns);
    }
}

TEST_F(Curves, LimitsAndEndFlagsReachTheLibraryInOrder)
{
    OpenCase(kStream);
    // All eight values differ, so two limits or fractions swapped on the way would show. The flag
    // 5 must become 1, and the fraction 0.75 is handed on although its flag is 0.
    ASSERT_EQ(StreamCurve("S1", {0, 0, 0, 0, 0}, 8, nullptr, {310.0, 390.0, 2e5, 1e5, 5, 0.25, 0, 0.75}), S_OK);
    const FakeLibraryScript::Curve& call = fake->curves.back();
    EXPECT_EQ(std::vector<double>({call.t1, call.t2, call.p1, call.p2}), std::vector<double>({310, 390, 2e5, 1e5}));
    EXPECT_EQ(call.lowFlag, 1) << "any non-zero flag reaches the library as 1";
    EXPECT_EQ(call.lowFraction, 0.25);
    EXPECT_EQ(call.highFlag, 0);
    EXPECT_EQ(call.highFraction, 0.75);
}

TEST_F(Curves, TooFewSelectorsAreRefused)
{
    OpenCase(kStream);
    // The library reads five selectors whatever the caller supplies, so an array of four has to be
    // refused before the call.
    EXPECT_EQ(StreamCurve("S1", {1, 0, 0, 0}, 20), E_INVALIDARG);
    EXPECT_EQ(fake->calls["FLCURVE"], 0);
}

TEST_F(Curves, LibraryFailuresNameTheStream)
{
    const std::pair<QvInt, const char*> cases[] = {{-1, "Error while performing FLASH calculations for stream S1"},
                                                   {-2, "Error while determining Bubble/Dew point in S1"}};
    OpenCase(kStream);
    for (const auto& [status, text] : cases) {
        fake->curveStatus = status;
        EXPECT_EQ(StreamCurve("S1", {0, 0, 0, 0, 0}, 20), HRESULT{-101});
        EXPECT_TRUE(Logged(text)) << status;
    }
    // For this status only the result is checked, not a text.
    fake->curveStatus = -10;
    EXPECT_EQ(StreamCurve("S1", {0, 0, 0, 0, 0}, 20), HRESULT{-101});
}

TEST_F(Curves, AStreamWithoutCompositionCannotBeCalculated)
{
    OpenCase(kStream);
    EXPECT_EQ(StreamCurve("S2", {0, 0, 0, 0, 0}, 20), E_FAIL);
    const std::vector<std::string> expected = {
        "WARNING  : Stream S2 does not have composition reported in moles/mass",
        "WARNING  : Could not extract information from stream S2 for property calculations"};
    // The whole list is compared, so one more line in the log would fail the test too.
    EXPECT_EQ(NewLogLines(), expected);
}

class MoleFlowCurve : public PropsTest {
protected:
    // Runs a curve of 10 points from 300 to 400 K at 1e5 Pa without properties. Only the mole
    // flows vary; the arrays returned are dropped, and tests look at the result and at what the
    // library recorded.
    HRESULT Curve(const std::vector<double>& flows)
    {
        Array propCalc(std::vector<int>{0, 0, 0, 0, 0}), moleFlows(flows);
        SafeArray t, p, v, h, props;
        return object->ComputePropWithMoleFlow(moleFlows.in(), 300.0, 400.0, 1e5, 1e5, 0, 0.0, 0, 0.0, 10, t.Receive(),
                                               p.Receive(), v.Receive(), h.Receive(), propCalc.in(), props.Receive());
    }
};

TEST_F(MoleFlowCurve, TotalsComeFromTheGivenFlowsAndTheMolecularWeights)
{
    // The fake answers a request for parameter 306 with these two values, which the mass flow
    // below uses as molecular weights.
    fake->parameters[306] = {16.0, 30.0};
    OpenCase(kStream);
    ASSERT_EQ(Curve({0.5, 0.25}), S_OK);
    const FakeLibraryScript::Curve& call = fake->curves.back();
    // 8 + 7.5 = 15.5: the total comes from the flows passed in, not from the 1.06 stored for
    // stream S1.
    EXPECT_EQ(call.massFlow, 0.5 * 16 + 0.25 * 30);
    EXPECT_EQ(call.fluid.phaseCode, 2);
    EXPECT_EQ(call.fluid.singlePhase, 1);
    EXPECT_EQ(fake->options.back().mode, 0) << "the global options";
}

TEST_F(MoleFlowCurve, FailuresOfTheMolecularWeightsAndTheCurve)
{
    OpenCase(kStream);
    // Three flows against the two components of the case: refused by length.
    EXPECT_EQ(Curve({0.1, 0.2, 0.3}), E_INVALIDARG);
    EXPECT_TRUE(Logged("Input array of 3 values does not match the 2 components of the case"));
    fake->parameterStatus = -1;
    EXPECT_EQ(Curve({0.1, 0.2}), E_FAIL);
    EXPECT_TRUE(Logged("Error while calculating molecular weight.Cannot perform flash calculations"));
    // Reset so that the next call gets past the molecular weights and reaches the curve, where the
    // second failure is set.
    fake->parameterStatus = 0;
    fake->curveStatus = -2;
    EXPECT_EQ(Curve({0.1, 0.2}), HRESULT{-101});
    EXPECT_TRUE(Logged("Error while determining Bubble/Dew point in calculations with mole flows"));
}

// Far outside the physical ranges the library's integrations grow without bound
// (1e10 K took most of a minute), an int overflows (above 2.1e11 K), or the
// buffers of 2147483647 points overflow too: refused before any work.
TEST_F(Curves, EndsAndPointCountsOutsideThePhysicalRangesAreRefusedBeforeAnyWork)
{
    // NaN compares false with any bound, so a check that only asks whether a value is too low or
    // too high would let it pass.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        CurveEnds ends;
        LONG points;
        const char* logged;
    };
    // The first entry shows the whole message with the method name, the others the part that
    // differs. Numbers are printed with six digits, hence 2.14748e+09 for 2147483647. The fraction
    // 1.5 comes with its flag set to 1, as it is the end's specification only then.
    const Case cases[] = {
        {{1e9, 400.0, 1e5, 1e5}, 10, "ComputeStreamProp: dbTemp1 = 1e+09 is outside 1 K to 10000 K"},
        {{300.0, 1e300, 1e5, 1e5}, 10, "dbTemp2 = 1e+300 is outside"},
        {{nan, 400.0, 1e5, 1e5}, 10, "dbTemp1 = nan is outside"},
        {{0.0, 400.0, 1e5, 1e5}, 10, "dbTemp1 = 0 is outside"},
        {{300.0, 400.0, -inf, 1e5}, 10, "dbPres1 = -inf is outside 1 Pa to 1e9 Pa"},
        {{300.0, 400.0, 1e5, 2e9}, 10, "dbPres2 = 2e+09 is outside"},
        {{300.0, 400.0, 1e5, 1e5, 1, 1.5}, 10, "VFracLow = 1.5 is outside 0 to 1"},
        {{300.0, 400.0, 1e5, 1e5}, 2147483647, "nPoints = 2.14748e+09 is outside 1 to 10000 points"},
        {{300.0, 400.0, 1e5, 1e5}, 1000000000, "nPoints = 1e+09 is outside"},
        {{300.0, 400.0, 1e5, 1e5}, 0, "nPoints = 0 is outside"},
    };
    OpenCase(kStream);
    for (const Case& c : cases) {
        EXPECT_EQ(StreamCurve("S1", {1, 0, 0, 0, 0}, c.points, nullptr, c.ends), E_INVALIDARG) << c.logged;
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
    }
    // Looking up a name that was never counted creates it with 0, so the comparison also works for
    // entry points not called.
    EXPECT_EQ(fake->calls["FLCURVE"], 0);
    EXPECT_EQ(fake->calls["CALLSETJMP"], 0) << "not even the library run was started";
    // An end given by its vapour fraction takes no temperature.
    EXPECT_EQ(StreamCurve("S1", {1, 0, 0, 0, 0}, 10, nullptr, {nan, 400.0, 1e5, 1e5, 1, 0.0}), S_OK);
}

}  // namespace
}  // namespace qv::test
