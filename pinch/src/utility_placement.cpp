#include "qv/pinch/utility_placement.h"

#include <algorithm>

namespace qv::pinch {
namespace {

// A point of the grand composite curve where a placement is checked. Where
// heat is given or taken at one temperature the curve has two points there:
// the upper one (just above that heat) and the lower one (just below).
struct CheckPoint {
    double t, flow;
    bool upper = true, lower = true;
};

std::vector<CheckPoint> CheckPoints(const HeatCascade& cascade, const std::vector<ShiftedSegment>& levels)
{
    std::vector<CheckPoint> points;
    if (cascade.intervals.empty()) return points;
    points.push_back({cascade.intervals.front().tHigh, cascade.hotUtility});
    for (const Interval& interval : cascade.intervals) {
        if (interval.tLow == points.back().t) {
            points.back().lower = false;
            points.push_back({interval.tLow, interval.cascade, false, true});
        } else {
            points.push_back({interval.tLow, interval.cascade});
        }
    }
    const std::size_t boundaries = points.size();
    auto atBoundary = [&](double t) {
        return std::binary_search(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(boundaries),
                                  CheckPoint{t, 0.0},
                                  [](const CheckPoint& a, const CheckPoint& b) { return a.t > b.t; });
    };
    for (const ShiftedSegment& level : levels)
        for (double t : {level.high, level.low})
            if (!atBoundary(t)) points.push_back({t, cascade.HeatFlowAt(t)});
    return points;
}

// The share of a utility's heat on the far side of a check point: below it
// for a hot utility, above it for a cold one. The heat there must still be
// passed down (hot) or must already have arrived (cold), so it may not exceed
// the curve's flow at that point.
double FarShare(const ShiftedSegment& level, const CheckPoint& p)
{
    if (level.high == level.low) {
        if (level.side == Side::Hot) return p.t > level.high || (p.t == level.high && p.upper) ? 1.0 : 0.0;
        return p.t < level.low || (p.t == level.low && p.lower) ? 1.0 : 0.0;
    }
    const double share = level.side == Side::Hot ? (p.t - level.low) / (level.high - level.low)
                                                 : (level.high - p.t) / (level.high - level.low);
    return std::clamp(share, 0.0, 1.0);
}

// Whether `a` can do all the work of `b` for less.
bool Dominates(const ShiftedSegment& a, double priceA, const ShiftedSegment& b, double priceB)
{
    if (!(priceA < priceB)) return false;
    return a.side == Side::Hot ? a.high >= b.high && a.low >= b.low : a.low <= b.low && a.high <= b.high;
}

double PlaceSide(Side side, double target, const std::vector<Utility>& utilities, const Settings& settings,
                 const HeatCascade& cascade, UtilityPlacement& placement)
{
    std::vector<std::size_t> chosen;
    std::vector<ShiftedSegment> levels;
    for (std::size_t i = 0; i < utilities.size(); ++i) levels.push_back(ShiftUtility(utilities[i], 1.0, settings));
    for (std::size_t i = 0; i < utilities.size(); ++i) {
        if (utilities[i].side != side) continue;
        bool dominated = false;
        for (std::size_t j = 0; j < utilities.size() && !dominated; ++j)
            dominated =
                utilities[j].side == side && Dominates(levels[j], utilities[j].price, levels[i], utilities[i].price);
        if (!dominated) chosen.push_back(i);
    }
    if (target <= 0.0) return 0.0;
    if (chosen.empty()) return target;
    std::stable_sort(chosen.begin(), chosen.end(), [&](std::size_t a, std::size_t b) {
        const ShiftedSegment &x = levels[a], &y = levels[b];
        if (side == Side::Hot) return x.high != y.high ? x.high < y.high : x.low < y.low;
        return x.low != y.low ? x.low > y.low : x.high > y.high;
    });
    std::vector<ShiftedSegment> chosenLevels;
    for (std::size_t i : chosen) chosenLevels.push_back(levels[i]);
    const std::vector<CheckPoint> points = CheckPoints(cascade, chosenLevels);

    std::vector<double> used(points.size(), 0.0);
    double remaining = target;
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        double load = remaining;
        if (n + 1 < chosen.size())
            for (std::size_t k = 0; k < points.size(); ++k)
                if (const double share = FarShare(chosenLevels[n], points[k]); share > 0.0)
                    load = std::min(load, std::max(0.0, points[k].flow - used[k]) / share);
        for (std::size_t k = 0; k < points.size(); ++k) used[k] += load * FarShare(chosenLevels[n], points[k]);
        placement.loads[chosen[n]].load = load;
        remaining -= load;
    }
    double excess = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) excess = std::max(excess, used[k] - points[k].flow);
    return excess > 1e-9 * std::max(target, cascade.totalHeat) ? excess : 0.0;
}

}  // namespace

UtilityPlacement PlaceUtilities(const std::vector<Utility>& utilities, const Settings& settings,
                                const HeatCascade& cascade)
{
    UtilityPlacement placement;
    placement.loads.resize(utilities.size());
    placement.hotUnplaced = PlaceSide(Side::Hot, cascade.hotUtility, utilities, settings, cascade, placement);
    placement.coldUnplaced = PlaceSide(Side::Cold, cascade.coldUtility, utilities, settings, cascade, placement);
    for (std::size_t i = 0; i < utilities.size(); ++i) {
        UtilityLoad& load = placement.loads[i];
        load.cost = load.load * utilities[i].price;
        placement.cost += load.cost;
    }
    return placement;
}

}  // namespace qv::pinch
