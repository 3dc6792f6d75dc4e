// What must hold for any problem: the cascade never runs negative and is zero
// at each pinch, the targets differ by the difference of the loads, and the
// utilities as placed are feasible (with them as streams nothing is left for
// utilities) and cannot be shifted towards a cheaper level.
#include <gtest/gtest.h>

#include <random>

#include "qv/pinch/targets.h"

namespace qv::pinch::test {
namespace {

Problem RandomProblem(std::mt19937& random, bool rangedUtilities)
{
    std::uniform_real_distribution<double> temperature(20.0, 400.0), heat(10.0, 1000.0), unit(0.0, 1.0);
    Problem problem;
    const int streams = std::uniform_int_distribution<int>(2, 30)(random);
    for (int i = 0; i < streams; ++i) {
        Stream s;
        s.name = "S" + std::to_string(i);
        double from = temperature(random), to = temperature(random);
        s.side = SideOf(from, to);
        if (unit(random) < 0.3) s.dtCont = 10.0 * unit(random);
        // One to three segments; now and then one at a single temperature.
        const int pieces = std::uniform_int_distribution<int>(1, 3)(random);
        for (int k = 0; k < pieces; ++k) {
            const double end = k + 1 == pieces ? to : from + (to - from) * unit(random);
            s.segments.push_back({from, unit(random) < 0.1 ? from : end, heat(random), 0.0});
            from = s.segments.back().tTarget;
        }
        problem.streams.push_back(s);
    }
    // Hot levels dearer as they get hotter, cold ones dearer as they get colder.
    for (double t : {450.0, 300.0, 200.0, 150.0}) {
        const double low = rangedUtilities ? t - 40.0 : t;
        problem.utilities.push_back({"H" + std::to_string(int(t)), Side::Hot, t, low, kUnset, t / 1000.0, 0.0, kUnset});
    }
    for (double t : {5.0, 60.0, 110.0}) {
        const double high = rangedUtilities ? t + 15.0 : t;
        problem.utilities.push_back(
            {"C" + std::to_string(int(t)), Side::Cold, t, high, kUnset, (200.0 - t) / 1000.0, 0.0, kUnset});
    }
    return problem;
}

double LoadTotal(const Problem& problem, Side side)
{
    double total = 0.0;
    for (const Stream& s : problem.streams)
        if (s.side == side) total += s.heat();
    return total;
}

// The problem with the utilities as streams carrying `loads`.
HeatCascade WithUtilities(Problem problem, const std::vector<double>& loads, const Settings& settings)
{
    for (std::size_t i = 0; i < problem.utilities.size(); ++i) {
        const Utility& u = problem.utilities[i];
        if (loads[i] <= 0.0) continue;
        Stream s;
        s.name = u.name;
        s.side = u.side;
        s.dtCont = u.dtCont;
        s.segments.push_back({u.tSupply, u.tTarget, loads[i], 0.0});
        problem.streams.push_back(s);
    }
    return Cascade(ShiftSegments(problem, settings), settings.dtmin / 2.0);
}

bool Feasible(const Problem& problem, const std::vector<double>& loads, const Settings& settings, double scale)
{
    const HeatCascade cascade = WithUtilities(problem, loads, settings);
    return cascade.hotUtility <= 1e-7 * scale && cascade.coldUtility <= 1e-7 * scale;
}

TEST(Invariants, HoldForRandomProblems)
{
    std::mt19937 random(20261225);
    for (int trial = 0; trial < 300; ++trial) {
        const bool ranged = trial % 2 == 1;
        const Problem problem = RandomProblem(random, ranged);
        const Settings settings{std::uniform_real_distribution<double>(1.0, 30.0)(random), 10.0};
        const Targets targets = Solve(problem, settings);
        const HeatCascade& cascade = targets.cascade;
        const double scale = cascade.totalHeat;

        for (const Interval& interval : cascade.intervals) ASSERT_GE(interval.cascade, 0.0) << trial;
        EXPECT_NEAR(cascade.hotUtility - cascade.coldUtility,
                    LoadTotal(problem, Side::Cold) - LoadTotal(problem, Side::Hot), 1e-9 * scale)
            << trial;
        for (const PinchPoint& pinch : cascade.pinches)
            EXPECT_EQ(cascade.intervals[pinch.interval].cascade, 0.0) << trial;

        std::vector<double> loads;
        for (const UtilityLoad& load : targets.utilities.loads) loads.push_back(load.load);
        if (targets.utilities.hotUnplaced > 0.0 || targets.utilities.coldUnplaced > 0.0) continue;
        ASSERT_TRUE(Feasible(problem, loads, settings, scale)) << trial;
        if (ranged) continue;
        // Moving a little load from a dearer utility to a cheaper one of the
        // same kind must break the placement.
        for (std::size_t from = 0; from < loads.size(); ++from)
            for (std::size_t to = 0; to < loads.size(); ++to) {
                const Utility &dear = problem.utilities[from], &cheap = problem.utilities[to];
                if (dear.side != cheap.side || !(cheap.price < dear.price) || loads[from] <= 1e-6 * scale) continue;
                std::vector<double> moved = loads;
                const double delta = std::min(loads[from], 1e-3 * scale);
                moved[from] -= delta;
                moved[to] += delta;
                EXPECT_FALSE(Feasible(problem, moved, settings, scale))
                    << trial << ": " << delta << " from " << dear.name << " to " << cheap.name;
            }
    }
}

}  // namespace
}  // namespace qv::pinch::test
