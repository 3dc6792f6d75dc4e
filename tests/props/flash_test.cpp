// Flashes: which state variables each flash code gives to the library and which
// it overwrites, refused codes and failed flashes, and the check that switches
// a stream end from a T-P to a P-V flash when a saturated state would be lost.
#include <limits>

#include "props_test_support.h"

namespace qv::test {
namespace {

const std::string kStream = StreamS1() + "Data\\Streams\\Q1 @type=HEAT\n";

class Flash : public PropsTest {
protected:
    void SetUp() override
    {
        PropsTest::SetUp();
        fake->flash = {11.0, 22.0, 0};
    }
};

TEST_F(Flash, EachCodeReadsItsTwoGivenValuesAndOverwritesItsTwoResults)
{
    struct Case {
        LONG code;
        double spec1, spec2, inlet;
        double expected[4];  // T, P, V, H after the flash
    };
    // State in: T 350, P 2e5, V 0.4, H -1000; Q 500; the library answers 11 and 22.
    const Case cases[] = {
        {1, 2e5, 500, -1000, {11, 2e5, 22, -1000}}, {2, 350, 2e5, 0, {350, 2e5, 11, 22}},
        {3, 2e5, 0.4, 0, {11, 2e5, 0.4, 22}},       {4, 350, 500, -1000, {350, 22, 11, -1000}},
        {5, 350, 0.4, 0, {350, 11, 0.4, 22}},
    };
    OpenCase(kStream);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        double state[4] = {350, 2e5, 0.4, -1000};
        ASSERT_EQ(FlashFractions({0.25, 0.75}, state, c.code, 500.0), S_OK);
        const FakeLibraryScript::Flash& call = fake->flashCalls.back();
        EXPECT_EQ(call.code, c.code);
        EXPECT_EQ(call.spec1, c.spec1);
        EXPECT_EQ(call.spec2, c.spec2);
        EXPECT_EQ(call.inletEnthalpy, c.inlet);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(state[i], c.expected[i]) << "state variable " << i;
    }
    EXPECT_EQ(fake->flashCalls.back().fluid.moleFlows, (std::vector<double>{0.25, 0.75}));
}

TEST_F(Flash, AnUnknownCodeIsRefusedWithoutCallingTheLibrary)
{
    OpenCase(kStream);
    double state[4] = {350, 2e5, 0.4, -1000};
    EXPECT_EQ(FlashFractions({0.5, 0.5}, state, 6), E_FAIL);
    EXPECT_TRUE(Logged("WARNING  : Invalid Flash code"));
    EXPECT_EQ(fake->calls["HCALCULATE"], 0);
    EXPECT_EQ(state[0], 350);
    EXPECT_EQ(state[3], -1000);
}

TEST_F(Flash, AFailedFlashLeavesTheStateAndReportsTheCalculationFailure)
{
    fake->flash.status = -1;
    OpenCase(kStream);
    double state[4] = {350, 2e5, 0.4, -1000};
    EXPECT_EQ(FlashFractions({0.5, 0.5}, state), HRESULT{-101});
    EXPECT_TRUE(Logged("Error while performing FLASH calculations in FlashWrpper routine"));
    EXPECT_EQ(state[2], 0.4);
}

// Far outside the physical ranges the library's flash would run for minutes or
// report nonsense as a success: the values a code gives are refused first.
TEST_F(Flash, GivenValuesOutsideThePhysicalRangesAreRefusedBeforeAnyWork)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        LONG code;
        double state[4];  // T, P, V, H
        double q;
        const char* logged;
    };
    const Case cases[] = {
        {2, {1e10, 1e5, 0, 0}, 0, "FlashWithMoleFrac: dbTemp = 1e+10 is outside 1 K to 10000 K"},
        {2, {1e300, 1e5, 0, 0}, 0, "dbTemp = 1e+300 is outside"},
        {2, {300, 0.0, 0, 0}, 0, "dbPres = 0 is outside 1 Pa to 1e9 Pa"},
        {3, {0, 1e5, -0.5, 0}, 0, "dbVfrac = -0.5 is outside 0 to 1"},
        {1, {0, 1e5, 0, 0}, nan, "dbQAdd = nan is outside the finite numbers"},
        {4, {300, 0, 0, nan}, 0, "dbHCalc = nan is outside the finite numbers"},
    };
    OpenCase(kStream);
    for (const Case& c : cases) {
        double state[4] = {c.state[0], c.state[1], c.state[2], c.state[3]};
        EXPECT_EQ(FlashFractions({0.5, 0.5}, state, c.code, c.q), E_INVALIDARG) << c.logged;
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        EXPECT_EQ(state[0], c.state[0]) << "the state is left as it was";
    }
    double fractions[4] = {300, 1e5, 0, 0};
    EXPECT_EQ(FlashFractions({0.5, nan}, fractions), E_INVALIDARG);
    EXPECT_EQ(fake->calls["HCALCULATE"], 0);
    // The values a code returns are not read: 0 K on entry to a P-V flash is fine.
    double pv[4] = {0, 1e5, 0.5, 0};
    EXPECT_EQ(FlashFractions({0.5, 0.5}, pv, 3), S_OK);
}

// After an open that found no local server there is no library; the flash of
// a composition still hands over the options and phases first, with their
// warnings, as the method does whatever the library.
TEST_F(Flash, WithoutALibraryTheCompositionFlashStillAppliesItsOptions)
{
    ASSERT_EQ(Open(WriteCase("remote.vxw", ComponentLines() + "Settings\\servertype = \"Remote\"\n")), HRESULT{-106});
    NewLogLines();
    double state[4] = {300, 1e5, 0, 0};
    EXPECT_EQ(FlashFractions({0.5, 0.5}, state), HRESULT{-100});
    const std::vector<std::string> expected = {
        "WARNING  : Using global property options", "WARNING  : Could not call PROPOPTIONS ",
        "WARNING  : Valid phases data for Block  could not be retrieved.  Using Vapor-Liquid as default",
        "WARNING  : Thermyx routines not available for calculations"};
    EXPECT_EQ(NewLogLines(), expected);
}

// A longer array would overrun the bridge's buffers; a shorter one would leave
// the last components without a fraction and flash another fluid.
TEST_F(Flash, FractionsNotOnePerComponentAreRefused)
{
    OpenCase(kStream);
    for (const std::vector<double>& fractions : {std::vector<double>{0.2, 0.3, 0.5}, std::vector<double>{0.5}}) {
        double state[4] = {350, 2e5, 0.4, -1000};
        EXPECT_EQ(FlashFractions(fractions, state), E_INVALIDARG);
        EXPECT_TRUE(Logged("Input array of " + std::to_string(fractions.size()) +
                           " values does not match the 2 components of the case"));
    }
    EXPECT_EQ(fake->calls["HCALCULATE"], 0);
}

TEST_F(Flash, AStreamIsFlashedWithItsGatheredFlows)
{
    OpenCase(kStream);
    double t = 350, p = 2e5, v = 0, h = 0;
    EXPECT_EQ(object->FlashStream(Bstr("S1").Get(), &t, &p, &v, &h, 0.0, 2), S_OK);
    EXPECT_EQ(fake->flashCalls.back().fluid.moleFlows, (std::vector<double>{0.01, 0.03}));
    EXPECT_EQ(v, 11);
    EXPECT_EQ(object->FlashStream(Bstr("Q1").Get(), &t, &p, &v, &h, 0.0, 2), E_FAIL);
    EXPECT_TRUE(Logged("Q1 is not a material stream.  Cannot perform flash calculations"));
}

// ---- Supply and target flash codes ------------------------------------------

struct End {
    double t = 350, p = 2e5, h = -1000, v = 0;
    INT code = 2;
};

class FlashCodes : public PropsTest {
protected:
    HRESULT Check(End& supply, End& target, LONG calcTarget, LONG& isChanged, const std::string& id = "S1")
    {
        return object->CheckStreamFlashCodes(Bstr(id).Get(), &supply.t, &supply.p, &supply.h, &supply.v, &supply.code,
                                             &target.t, &target.p, &target.h, &target.v, &target.code, calcTarget,
                                             &isChanged);
    }
    // The T-P flash answers vapour fraction 0.3 (enthalpy -500); the P-V flash a
    // temperature `shift` away from the given one (enthalpy -700).
    void ScriptCrossing(double shift) { fake->flashes = {{0.3, -500, 0}, {350 + shift, -700, 0}}; }
};

TEST_F(FlashCodes, ASaturatedSupplyThatFlashesTwoPhaseSwitchesToPressureAndVapourFraction)
{
    OpenCase(kStream);
    ScriptCrossing(0.05);
    End supply, target;
    LONG isChanged = 5;
    EXPECT_EQ(Check(supply, target, 0, isChanged), S_OK);
    EXPECT_EQ(supply.code, 3);
    EXPECT_EQ(isChanged, 1);
    EXPECT_EQ(supply.v, 0.0);
    EXPECT_EQ(supply.t, 350.05);
    EXPECT_EQ(supply.h, -700);
    ASSERT_EQ(fake->flashCalls.size(), 2u);
    EXPECT_EQ(fake->flashCalls[1].code, 3);
    EXPECT_EQ(fake->flashCalls[1].spec2, 0.0) << "flashed at the vapour fraction given";
}

TEST_F(FlashCodes, ASwitchThatMovesTheTemperatureTooFarIsReverted)
{
    OpenCase(kStream);
    ScriptCrossing(0.2);
    End supply, target;
    LONG isChanged = 5;
    EXPECT_EQ(Check(supply, target, 0, isChanged), S_OK);
    EXPECT_EQ(supply.code, 2);
    EXPECT_EQ(isChanged, 0);
    EXPECT_EQ(supply.t, 350);
    EXPECT_EQ(supply.h, -500) << "the enthalpy of the T-P flash at the given temperature";
}

TEST_F(FlashCodes, AFailedSecondFlashKeepsTheTemperaturePressureCode)
{
    OpenCase(kStream);
    fake->flashes = {{0.3, -500, 0}, {0, 0, -1}};
    End supply, target;
    LONG isChanged = 5;
    EXPECT_EQ(Check(supply, target, 0, isChanged), S_OK);
    EXPECT_EQ(supply.code, 2);
    EXPECT_EQ(supply.t, 350);
}

TEST_F(FlashCodes, OnlyTheTargetIsCheckedWhenTheSupplyAlreadyUsesPressureAndVapourFraction)
{
    OpenCase(kStream);
    End supply, target;
    supply.code = 3;
    target.v = 1.0;
    fake->flashes = {{0.6, -500, 0}, {350.01, -900, 0}};
    LONG isChanged = 0;
    EXPECT_EQ(Check(supply, target, 1, isChanged), S_OK);
    EXPECT_EQ(supply.code, 3);
    EXPECT_EQ(supply.t, 350);
    EXPECT_EQ(target.code, 3);
    EXPECT_EQ(target.v, 1.0);
    EXPECT_EQ(isChanged, 1);
}

TEST_F(FlashCodes, TheTargetIsLeftAloneUnlessAsked)
{
    OpenCase(kStream);
    fake->flash = {0.0, -500, 0};  // the supply stays saturated liquid
    End supply, target;
    target.v = 1.0;
    LONG isChanged = 5;
    EXPECT_EQ(Check(supply, target, 0, isChanged), S_OK);
    EXPECT_EQ(fake->flashCalls.size(), 1u);
    EXPECT_EQ(supply.code, 2);
    EXPECT_EQ(isChanged, 0);
    EXPECT_EQ(target.v, 1.0);
    EXPECT_EQ(target.h, -1000);
}

TEST_F(FlashCodes, NothingToCheck)
{
    OpenCase(kStream);
    End supply, target;
    LONG isChanged = 5;
    supply.code = target.code = 3;
    EXPECT_EQ(Check(supply, target, 1, isChanged), S_OK);
    EXPECT_EQ(Check(supply, target, 1, isChanged, ""), E_FAIL);
    supply.code = target.code = 2;
    EXPECT_EQ(Check(supply, target, 1, isChanged, "MISSING"), S_OK) << "a stream that cannot be gathered";
    EXPECT_EQ(fake->calls["HCALCULATE"], 0);
    EXPECT_EQ(supply.code, 2);
    EXPECT_EQ(isChanged, 0);
}

}  // namespace
}  // namespace qv::test
