// Flashes of the engine: mass balance, round trips between the five
// specifications, saturation points and the reported failures.
#include <gtest/gtest.h>

#include <cmath>

#include "fluids.h"
#include "qv/problem_file/problem_builder.h"
#include "qv/proplib/flash.h"
#include "qv/proplib/problem.h"

namespace qv::proplib {
namespace {

using testing::kM5Feed;

// gtest builds a new fixture for each test. Members are initialised in the order of declaration,
// so comps must come before model and both before fluid, which takes the model's raw pointer.
class M5Flash : public ::testing::Test {
protected:
    std::vector<Component> comps = testing::M5();
    std::unique_ptr<ThermoModel> model = MakeModel(Method::PengRobinson, comps, {});
    Fluid fluid{comps, model.get()};
    FlashOptions options;
};

TEST_F(M5Flash, VapourFractionMatchesThePublishedCheck)
{
    FlashState s;
    ASSERT_EQ(FlashTP(fluid, kM5Feed, 250.0, 2e6, options, s), FlashStatus::Ok);
    EXPECT_NEAR(s.vapourFraction, 0.4062845719, 1e-10);
}

TEST_F(M5Flash, TwoPhaseMassBalanceCloses)
{
    FlashState s;
    ASSERT_EQ(FlashTP(fluid, kM5Feed, 250.0, 2e6, options, s), FlashStatus::Ok);
    // Without vapour the sum below would reduce to x alone and say nothing about the split.
    ASSERT_GT(s.vapourFraction, 0.0);
    for (std::size_t i = 0; i < kM5Feed.size(); ++i)
        EXPECT_NEAR(s.vapourFraction * s.y[i] + (1.0 - s.vapourFraction) * s.x[i], kM5Feed[i], 1e-10);
}

TEST_F(M5Flash, FugacitiesAreEqualUpToTheCriticalRegion)
{
    // States from far inside the envelope to next to its critical point, where
    // substitution slows down and the Newton stage takes over.
    struct Case {
        double t, p;
    };
    for (const Case c : {Case{250.0, 2e6}, {300.0, 8e6}, {330.0, 9e6}, {350.0, 9.5e6}, {330.0, 9.5e6}}) {
        SCOPED_TRACE(std::to_string(c.t) + " K " + std::to_string(c.p) + " Pa");
        FlashState s;
        ASSERT_EQ(FlashTP(fluid, kM5Feed, c.t, c.p, options, s), FlashStatus::Ok);
        ASSERT_GT(s.vapourFraction, 0.0);
        // Both phases must be present, or there is no equilibrium to check.
        ASSERT_LT(s.vapourFraction, 1.0);
        std::vector<double> lnL(5), lnV(5);
        model->Evaluate(c.t, c.p, s.x.data(), PhaseKind::Liquid, lnL.data(), nullptr);
        model->Evaluate(c.t, c.p, s.y.data(), PhaseKind::Vapour, lnV.data(), nullptr);
        for (std::size_t i = 0; i < 5; ++i) {
            // The fugacity of a component is its fraction times phi times the pressure. The
            // pressure is the same in both phases and drops out, so ln x + ln phi must agree.
            EXPECT_NEAR(std::log(s.x[i]) + lnL[i], std::log(s.y[i]) + lnV[i], 1e-10);
            EXPECT_NEAR(s.vapourFraction * s.y[i] + (1.0 - s.vapourFraction) * s.x[i], kM5Feed[i], 1e-10);
        }
    }
}

// Each T-P flash supplies the enthalpy and the vapour fraction that the other four flashes get as
// input, and they must lead back to the same temperature or pressure. At 250 K the relative
// tolerance allows 2.5e-4 K.
TEST_F(M5Flash, EnergyAndVapourFractionFlashesReturnTheTemperaturePressureState)
{
    struct Case {
        double t, p;
    };
    for (const Case c : {Case{250.0, 2e6}, Case{200.0, 2e6}, Case{330.0, 1e6}, Case{280.0, 3e6}}) {
        SCOPED_TRACE(c.t);
        FlashState tp, ph, th;
        ASSERT_EQ(FlashTP(fluid, kM5Feed, c.t, c.p, options, tp), FlashStatus::Ok);
        ASSERT_EQ(FlashPH(fluid, kM5Feed, c.p, tp.h, options, ph), FlashStatus::Ok);
        EXPECT_NEAR(ph.t, c.t, 1e-6 * c.t);
        EXPECT_NEAR(ph.vapourFraction, tp.vapourFraction, 1e-6);
        if (tp.vapourFraction > 0.0 && tp.vapourFraction < 1.0) {  // T-H is unique where two phases coexist
            ASSERT_EQ(FlashTH(fluid, kM5Feed, c.t, tp.h, options, th), FlashStatus::Ok);
            EXPECT_NEAR(th.p, c.p, 1e-6 * c.p);
            FlashState pv, tv;
            ASSERT_EQ(FlashPV(fluid, kM5Feed, c.p, tp.vapourFraction, options, pv), FlashStatus::Ok);
            EXPECT_NEAR(pv.t, c.t, 1e-6 * c.t);
            // Enthalpies can be negative, and a negative tolerance would make EXPECT_NEAR fail,
            // hence the absolute value.
            EXPECT_NEAR(pv.h, tp.h, 1e-6 * std::abs(tp.h));
            ASSERT_EQ(FlashTV(fluid, kM5Feed, c.t, tp.vapourFraction, options, tv), FlashStatus::Ok);
            EXPECT_NEAR(tv.p, c.p, 1e-6 * c.p);
        }
    }
}

// At 2e6 Pa the two points must enclose 250 K. Moving 0.01 K across either one must change the
// phases present, and a single phase must report exactly 0 or 1, since EXPECT_EQ allows no
// tolerance.
TEST_F(M5Flash, BubbleAndDewPointsBoundTheTwoPhaseRegion)
{
    FlashState bubble, dew, s;
    ASSERT_EQ(FlashPV(fluid, kM5Feed, 2e6, 0.0, options, bubble), FlashStatus::Ok);
    ASSERT_EQ(FlashPV(fluid, kM5Feed, 2e6, 1.0, options, dew), FlashStatus::Ok);
    EXPECT_LT(bubble.t, 250.0);
    EXPECT_GT(dew.t, 250.0);
    ASSERT_EQ(FlashTP(fluid, kM5Feed, bubble.t - 0.01, 2e6, options, s), FlashStatus::Ok);
    EXPECT_EQ(s.vapourFraction, 0.0);
    ASSERT_EQ(FlashTP(fluid, kM5Feed, bubble.t + 0.01, 2e6, options, s), FlashStatus::Ok);
    EXPECT_GT(s.vapourFraction, 0.0);
    ASSERT_EQ(FlashTP(fluid, kM5Feed, dew.t - 0.01, 2e6, options, s), FlashStatus::Ok);
    EXPECT_LT(s.vapourFraction, 1.0);
    ASSERT_EQ(FlashTP(fluid, kM5Feed, dew.t + 0.01, 2e6, options, s), FlashStatus::Ok);
    EXPECT_EQ(s.vapourFraction, 1.0);
}

TEST_F(M5Flash, ImpossibleRequestsAreReportedByStatus)
{
    FlashState s;
    const double nan = std::nan("");
    EXPECT_EQ(FlashTP(fluid, kM5Feed, nan, 2e6, options, s), FlashStatus::BadInput);
    EXPECT_EQ(FlashPH(fluid, kM5Feed, 2e6, nan, options, s), FlashStatus::BadInput);
    // A vapour fraction lies between 0 and 1, so 1.5 must be refused as input.
    EXPECT_EQ(FlashPV(fluid, kM5Feed, 2e6, 1.5, options, s), FlashStatus::BadInput);
    // Above the cricondenbar there is no bubble point.
    EXPECT_NE(FlashPV(fluid, kM5Feed, 3e7, 0.0, options, s), FlashStatus::Ok);
    // Methane alone above its critical pressure has no saturation temperature.
    const std::vector<double> methane{1.0, 0.0, 0.0, 0.0, 0.0};
    // M5 gives CH4 a critical pressure of 4599200 Pa, below the 5e6 Pa asked for. EXPECT_NE leaves
    // open which failure is reported.
    EXPECT_NE(FlashPV(fluid, methane, 5e6, 0.0, options, s), FlashStatus::Ok);
}

// A single component boils at constant temperature when the pressure is fixed, so temperature and
// pressure do not determine the split but the enthalpy does. Halfway between the bubble and dew
// enthalpies, half of the fluid is vapour.
TEST_F(M5Flash, PureComponentSplitsAtItsSaturationTemperature)
{
    const std::vector<double> propane{0.0, 0.0, 1.0, 0.0, 0.0};
    FlashState bubble, dew, mid;
    ASSERT_EQ(FlashPV(fluid, propane, 1e6, 0.0, options, bubble), FlashStatus::Ok);
    ASSERT_EQ(FlashPV(fluid, propane, 1e6, 1.0, options, dew), FlashStatus::Ok);
    EXPECT_NEAR(bubble.t, dew.t, 1e-8);
    const double hMid = 0.5 * (bubble.h + dew.h);
    ASSERT_EQ(FlashPH(fluid, propane, 1e6, hMid, options, mid), FlashStatus::Ok);
    EXPECT_NEAR(mid.t, bubble.t, 1e-6);
    EXPECT_NEAR(mid.vapourFraction, 0.5, 1e-9);
    ASSERT_EQ(FlashTH(fluid, propane, bubble.t, hMid, options, mid), FlashStatus::Ok);
    EXPECT_NEAR(mid.p, 1e6, 1e-6 * 1e6);
    EXPECT_NEAR(mid.vapourFraction, 0.5, 1e-9);
}

}  // namespace
}  // namespace qv::proplib

namespace qv::proplib {
namespace {

// The ideal method: Raoult's law with the databank's vapour-pressure curves.
TEST(IdealMethod, BubbleAndDewPressuresFollowRaoultsLaw)
{
    pdf::Databank bank;
    std::string error;
    ASSERT_TRUE(bank.Load(QV_DATA_DIR, error)) << error;
    pdf::CaseDescription d;
    d.components = {{"BENZENE", "", {}}, {"TOLUENE", "", {}}};
    d.optionSets = {{"IDEAL", ""}};
    d.globalOptionSet = "IDEAL";
    pdf::ProblemDefinition definition;
    ASSERT_TRUE(pdf::BuildProblemDefinition(bank, d, definition, error)) << error;
    const Problem problem(definition);
    const Fluid fluid = problem.FluidOf(0);
    const std::vector<double> z{0.4, 0.6};
    const double t = 370.0;
    const double p1 = VapourPressure(problem.Components()[0], t), p2 = VapourPressure(problem.Components()[1], t);
    FlashState bubble, dew, mid;
    ASSERT_EQ(FlashTV(fluid, z, t, 0.0, {}, bubble), FlashStatus::Ok);
    ASSERT_EQ(FlashTV(fluid, z, t, 1.0, {}, dew), FlashStatus::Ok);
    // At the bubble point the liquid has the feed's composition and the partial pressures add up.
    // At the dew point the vapour has it, and the liquid fractions z_i p / p_i must sum to one,
    // which gives the reciprocal form. With p1 = 2 and p2 = 1 the results would be 1.4 and 1.25.
    EXPECT_NEAR(bubble.p, 0.4 * p1 + 0.6 * p2, 1e-8 * bubble.p);
    EXPECT_NEAR(dew.p, 1.0 / (0.4 / p1 + 0.6 / p2), 1e-8 * dew.p);
    // Between them the lever rule of the ideal K-values holds.
    const double p = 0.5 * (bubble.p + dew.p);
    // The mean of the two pressures lies below the bubble pressure and above the dew pressure, so
    // both phases exist.
    ASSERT_EQ(FlashTP(fluid, z, t, p, {}, mid), FlashStatus::Ok);
    // Raoult's law sets y p equal to x p1, so the K-value is p1 / p.
    EXPECT_NEAR(mid.y[0], mid.x[0] * p1 / p, 1e-9);
}

}  // namespace
}  // namespace qv::proplib

namespace qv::proplib {
namespace {

TEST(FreeWater, WaterFormsAPurePhaseSaturatingTheVapour)
{
    pdf::Databank bank;
    std::string error;
    ASSERT_TRUE(bank.Load(QV_DATA_DIR, error)) << error;
    pdf::CaseDescription d;
    d.components = {{"CH4", "", {}}, {"NC6", "", {}}, {"WATER", "", {}}};
    pdf::ProblemDefinition definition;
    ASSERT_TRUE(pdf::BuildProblemDefinition(bank, d, definition, error)) << error;
    const Problem problem(definition);
    const Fluid fluid = problem.FluidOf(0);
    const std::vector<double> z{0.5, 0.3, 0.2};
    FlashOptions o;
    o.freeWater = true;
    FlashState s;
    ASSERT_EQ(FlashTP(fluid, z, 320.0, 1e6, o, s), FlashStatus::Ok);
    // The feed holds 0.2 water, so more than 0.15 as free water leaves less than 0.05 for the
    // vapour.
    ASSERT_GT(s.waterFraction, 0.15);
    EXPECT_EQ(s.x[2], 0.0);  // no water in the hydrocarbon liquid
    // The vapour, hydrocarbon liquid and water fractions sum to one, so the liquid is the rest.
    const double liquid = 1.0 - s.vapourFraction - s.waterFraction;
    for (std::size_t i = 0; i < z.size(); ++i) {
        // The free water is pure, so it enters the balance of component 2 alone, the third in the
        // list above.
        const double water = i == 2 ? s.waterFraction : 0.0;
        EXPECT_NEAR(s.vapourFraction * s.y[i] + liquid * s.x[i] + water, z[i], 1e-10);
    }
    // The vapour holds water up to about its vapour pressure.
    EXPECT_NEAR(s.y[2] * 1e6, VapourPressure(problem.Components()[2], 320.0), 0.1 * s.y[2] * 1e6);
    // Hot enough, all the water goes into the vapour and the phase disappears.
    ASSERT_EQ(FlashTP(fluid, z, 500.0, 1e6, o, s), FlashStatus::Ok);
    // The phase must be gone, not merely small, so exactly zero is required.
    EXPECT_EQ(s.waterFraction, 0.0);
}

}  // namespace
}  // namespace qv::proplib
