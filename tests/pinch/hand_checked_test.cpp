// Problems worked by hand: per-stream contributions, several utilities placed
// by level and price, threshold problems, heat at one temperature, the area
// and unit targets and the heat existing units move across the pinch.
#include <gtest/gtest.h>

#include <cmath>

#include "problem_fixtures.h"
#include "qv/pinch/cross_pinch.h"
#include "qv/pinch/targets.h"

namespace qv::pinch::test {
namespace {

// Shifted: H1 190-70, H2 125-35, C1 65-185, C2 35-115. Intervals from the top
// and their surplus: 190-185 +10, 185-125 -60, 125-115 +30, 115-70 +22.5,
// 70-65 -7.5, 65-35 +45; the largest deficit is 50 at 125.
const char* const kContributionStreams = "zone,name,t_supply,t_target,heat_flow,dt_cont,htc\n"
                                         ",,°C,°C,kW,K,kW/m2/K\n"
                                         "A,H1,200,80,240,10,\n"
                                         "A,H2,130,40,360,5,\n"
                                         "A,C1,60,180,360,5,\n"
                                         "A,C2,30,110,200,,\n";
const char* const kSteamAndWater = "name,type,t_supply,t_target,dt_cont,price,htc,heat_flow\n"
                                   ",,°C,°C,K,$/kWh,kW/m2/K,kW\n"
                                   "HP,Hot,250,250,5,0.05,,\n"
                                   "LP,Hot,150,150,5,0.02,,\n"
                                   "BFW,Cold,100,100,5,-0.01,,\n"
                                   "CW,Cold,20,30,5,0.005,,\n";

TEST(HandChecked, PerStreamContributionsShiftEachStreamByItsOwn)
{
    const StreamTable table = Table(kContributionStreams);
    const Targets targets = Solve(table.problem, {10.0, 10.0});
    struct Row {
        double high, low, net, cascade;
    };
    const Row expected[] = {{190, 185, 10, 60},    {185, 125, -60, 0}, {125, 115, 30, 30},
                            {115, 70, 22.5, 52.5}, {70, 65, -7.5, 45}, {65, 35, 45, 90}};
    ASSERT_EQ(targets.cascade.intervals.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Interval& got = targets.cascade.intervals[i];
        EXPECT_DOUBLE_EQ(got.tHigh, expected[i].high) << i;
        EXPECT_DOUBLE_EQ(got.tLow, expected[i].low) << i;
        EXPECT_NEAR(got.net, expected[i].net, 1e-9) << i;
        EXPECT_NEAR(got.cascade, expected[i].cascade, 1e-9) << i;
    }
    EXPECT_NEAR(targets.cascade.hotUtility, 50.0, 1e-9);
    EXPECT_NEAR(targets.cascade.coldUtility, 90.0, 1e-9);
    ASSERT_EQ(targets.cascade.pinches.size(), 1u);
    // The hot stream that starts at the pinch (H2, 5 K) sets its hot side.
    EXPECT_DOUBLE_EQ(targets.cascade.pinches[0].shifted, 125.0);
    EXPECT_DOUBLE_EQ(targets.cascade.pinches[0].hot, 130.0);
    EXPECT_DOUBLE_EQ(targets.cascade.pinches[0].cold, 120.0);
}

TEST(HandChecked, UtilitiesArePlacedFromTheLeastExtremeLevelAndPriced)
{
    struct Case {
        const char* what;
        const char* utilities;
        std::vector<double> loads;
        double cost;
    };
    const Case cases[] = {
        // LP at shifted 145 meets the curve where it carries 20; BFW raising
        // steam at shifted 105 where it carries 35.
        {"two steam levels, steam raising and cooling water",
         kSteamAndWater,
         {30, 20, 35, 55},
         30 * 0.05 + 20 * 0.02 - 35 * 0.01 + 55 * 0.005},
        // MP is hotter than LP and cheaper: LP is never worth using, and MP
        // lies above the whole problem, so it takes the whole target.
        {"a hotter, cheaper level makes a colder one unused",
         "name,type,t_supply,t_target,price\n,,°C,°C,$/MWh\n"
         "HP,Hot,250,250,50\nMP,Hot,200,200,10\nLP,Hot,150,150,20\nCW,Cold,20,30,5\n",
         {0, 50, 0, 90},
         (50 * 10 + 90 * 5) / 1000.0},
        // Hot oil cooling from 300 to 200 °C (shifted 295 to 195) above the
        // problem: every part of its range can serve the top.
        {"a utility over a range of temperature",
         "name,type,t_supply,t_target,price\n,,°C,°C,$/kWh\nOIL,Hot,300,200,0.03\nCW,Cold,20,30,0.005\n",
         {50, 90},
         50 * 0.03 + 90 * 0.005},
    };
    for (const Case& c : cases) {
        const StreamTable table = Table(kContributionStreams, c.utilities);
        const Targets targets = Solve(table.problem, {10.0, 10.0});
        ASSERT_EQ(targets.utilities.loads.size(), c.loads.size()) << c.what;
        for (std::size_t i = 0; i < c.loads.size(); ++i)
            EXPECT_NEAR(targets.utilities.loads[i].load, c.loads[i], 1e-9) << c.what << ": " << i;
        EXPECT_NEAR(targets.utilities.cost, c.cost, 1e-12) << c.what;
        EXPECT_EQ(targets.utilities.hotUnplaced, 0.0) << c.what;
        EXPECT_EQ(targets.utilities.coldUnplaced, 0.0) << c.what;
    }
}

TEST(HandChecked, UtilitiesThatCannotMeetATargetLeaveItUnplaced)
{
    // The only hot utility is below the pinch (shifted 115 < 125): whatever it
    // is given is heat the process cannot take where it is.
    const StreamTable table = Table(kContributionStreams, "name,type,t_supply,t_target\n,,°C,°C\nLP,Hot,120,120\n");
    const Targets targets = Solve(table.problem, {10.0, 10.0});
    EXPECT_GT(targets.utilities.hotUnplaced, 0.0);
    EXPECT_NEAR(targets.utilities.coldUnplaced, 90.0, 1e-9) << "no cold utility at all";
    EXPECT_FALSE(targets.area.available);
}

TEST(HandChecked, ThresholdProblemsAreFlaggedAndHaveNoPinch)
{
    // Shifted: hot 195-95 (CP 2), cold 55-125 (CP 1); the cascade never
    // runs short, so no hot utility is needed.
    const StreamTable table = Table("name,t_supply,t_target,heat_flow\n,C,C,kW\nH,200,100,200\nC,50,120,70\n");
    const Targets targets = Solve(table.problem, {10.0, 10.0});
    EXPECT_EQ(targets.cascade.hotUtility, 0.0);
    EXPECT_NEAR(targets.cascade.coldUtility, 130.0, 1e-9);
    EXPECT_TRUE(targets.cascade.threshold);
    EXPECT_TRUE(targets.cascade.pinches.empty());
}

TEST(HandChecked, HeatAtOneTemperatureMeetsHeatAtTheSameShiftedTemperature)
{
    auto isothermal = [](const char* name, double t, double heat, Side side) {
        Stream s;
        s.name = name;
        s.side = side;
        s.segments.push_back({t, t, heat, 0.0});
        return s;
    };
    struct Case {
        double boiling;  // °C; condensing at 120, ΔTmin 10
        double hot, cold;
        std::vector<double> pinches;
    };
    // At 110 °C all heat passes at one shifted temperature: nothing left for
    // utilities, and nothing on either side of a pinch.
    const Case cases[] = {{110, 0, 0, {}}, {112, 100, 100, {117, 115}}, {105, 0, 0, {}}};
    for (const Case& c : cases) {
        Problem problem;
        problem.streams = {isothermal("condensing", 120, 100, Side::Hot),
                           isothermal("boiling", c.boiling, 100, Side::Cold)};
        const HeatCascade cascade = Solve(problem, {10.0, 10.0}).cascade;
        EXPECT_NEAR(cascade.hotUtility, c.hot, 1e-9) << c.boiling;
        EXPECT_NEAR(cascade.coldUtility, c.cold, 1e-9) << c.boiling;
        std::vector<double> pinches;
        for (const PinchPoint& p : cascade.pinches) pinches.push_back(p.shifted);
        EXPECT_EQ(pinches, c.pinches) << c.boiling;
    }
}

TEST(HandChecked, AreaFromTheBalancedCompositeCurves)
{
    struct Case {
        const char* what;
        const char* streams;
        const char* utilities;
        double area;  // m2
    };
    const Case cases[] = {
        // 100 kW over a constant 10 K with 1/h + 1/h = 2 m2 K/kW.
        {"two parallel streams",
         "name,t_supply,t_target,heat_flow,htc\n,C,C,kW,kW/m2/K\nH,150,50,100,1\nC,40,140,100,1\n", "",
         100.0 * 2.0 / 10.0},
        // Cooling water takes 40 kW from 20 to 30 °C against the hot stream from
        // 50 to 90 °C (LMTD 30/ln 2), the cold stream the rest over 50 K.
        {"with cooling water", "name,t_supply,t_target,heat_flow,htc\n,C,C,kW,kW/m2/K\nH,150,50,100,1\nC,40,100,60,1\n",
         "name,type,t_supply,t_target,htc\n,,C,C,W/m2/K\nCW,Cold,20,30,1000\n",
         40.0 * 2.0 * std::log(2.0) / 30.0 + 60.0 * 2.0 / 50.0},
    };
    for (const Case& c : cases) {
        const StreamTable table = Table(c.streams, c.utilities);
        const Targets targets = Solve(table.problem, {10.0, 10.0});
        ASSERT_TRUE(targets.area.available) << c.what;
        EXPECT_NEAR(targets.area.area, c.area, 1e-9) << c.what;
    }
    const StreamTable noCoefficients = Table("name,t_supply,t_target,heat_flow\n,C,C,kW\nH,150,50,100\nC,40,140,100\n");
    EXPECT_FALSE(Solve(noCoefficients.problem, {10.0, 10.0}).area.available) << "a missing film coefficient";
}

TEST(HandChecked, MinimumUnitsOverallAndPerSideOfThePinch)
{
    // The four-stream problem of Linnhoff et al. with steam and water: six
    // streams and utilities, five above the pinch and four below.
    const StreamTable table = Table("name,t_supply,t_target,heat_flow\n,C,C,kW\n"
                                    "1,20,135,230\n2,170,60,330\n3,80,140,240\n4,150,30,180\n",
                                    "name,type,t_supply,t_target\n,,C,C\nS,Hot,200,200\nW,Cold,10,20\n");
    const UnitsTarget units = Solve(table.problem, {10.0, 10.0}).units;
    EXPECT_EQ(units.minimum, 5);
    EXPECT_EQ(units.leastEnergy, 7);
}

TEST(HandChecked, CrossPinchHeatOfEachUnitAddsUpToTheExcessHotUtility)
{
    // The four-stream problem as a plant: one exchanger E1 between stream 2
    // (170-130 °C) and stream 1 (75-135 °C), coolers on the rest of 2 and on
    // 4, heaters on the rest of 1 and on 3. Pinch at shifted 85 °C.
    const StreamTable table = Table("name,t_supply,t_target,heat_flow\n,C,C,kW\n"
                                    "E1 hot,170,130,120\nE1 cold,75,135,120\n"
                                    "cooler 2,130,60,210\nheater 1,20,75,110\n"
                                    "heater 3,80,140,240\ncooler 4,150,30,180\n");
    const Settings settings{10.0, 10.0};
    const Targets targets = Solve(table.problem, settings);
    ASSERT_EQ(targets.cascade.pinches.size(), 1u);
    struct Unit {
        ExistingUnit unit;
        double across;
    };
    const Unit units[] = {
        {{{0}, {1}}, 120.0 - 110.0},   // hot side all above, cold side 110 of 120 above
        {{{2}, {}}, 210.0 * 40 / 70},  // a cooler above the pinch
        {{{}, {3}}, 110.0},            // a heater wholly below it
        {{{}, {4}}, 0.0},
        {{{5}, {}}, 180.0 * 60 / 120},
    };
    double total = 0.0;
    for (const Unit& u : units) {
        const double across =
            HeatAcrossPinch(table.problem, settings, targets.cascade, targets.cascade.pinches[0], u.unit);
        EXPECT_NEAR(across, u.across, 1e-9);
        total += across;
    }
    const double currentHot = 110.0 + 240.0;
    EXPECT_NEAR(total, currentHot - targets.cascade.hotUtility, 1e-9);
}

}  // namespace
}  // namespace qv::pinch::test
