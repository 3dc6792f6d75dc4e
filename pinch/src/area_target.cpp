/*
 * Computes two targets for a heat exchanger network: the least area, by walking a hot and a cold
 * composite curve side by side along the heat axis, and the least number of units, by counting the
 * streams and utilities in use. AreaFromComposites adds up stretches on which both curves are
 * straight. MinimumUnits counts once over the whole problem and once for each region between
 * pinches, so its cascade and utility loads must belong to the same problem.
 */
#include "qv/pinch/area_target.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::pinch {
namespace {

double TemperatureAt(const CompositePiece& piece, double q)
{
    if (piece.qHigh <= piece.qLow) return piece.tLow;
    return piece.tLow + (piece.tHigh - piece.tLow) * (q - piece.qLow) / (piece.qHigh - piece.qLow);
}

double ResistancePerHeat(const CompositePiece& piece) { return piece.resistance / (piece.qHigh - piece.qLow); }

double LogMean(double a, double b)
{
    // Equal differences would give 0 / 0 below, so their plain mean is used; 20 and 10 give 10 /
    // ln 2, about 14.4.
    if (std::abs(a - b) <= 1e-9 * std::max(a, b)) return (a + b) / 2.0;
    return (a - b) / std::log(a / b);
}

// Whether a shifted range touches the open region (below, above); a range at
// one temperature on a region's edge belongs to the region its heat serves:
// a hot one to the region above it, a cold one to the region below.
bool InRegion(const ShiftedSegment& s, double below, double above)
{
    if (s.high > s.low) return s.low < above && s.high > below;
    if (s.low > below && s.low < above) return true;
    return s.side == Side::Hot ? s.low == below : s.low == above;
}

}  // namespace

AreaTarget AreaFromComposites(const CompositeCurve& hot, const CompositeCurve& cold)
{
    AreaTarget target;
    const double total = std::min(hot.total(), cold.total());
    std::size_t h = 0, c = 0;
    double q = 0.0, area = 0.0;
    while (q < total && h < hot.pieces.size() && c < cold.pieces.size()) {
        const CompositePiece &hp = hot.pieces[h], &cp = cold.pieces[c];
        // Stop at whichever piece ends first, so both curves stay straight from q to next and the
        // log mean holds.
        const double next = std::min({hp.qHigh, cp.qHigh, total});
        if (next > q) {
            const double dtLow = TemperatureAt(hp, q) - TemperatureAt(cp, q);
            const double dtHigh = TemperatureAt(hp, next) - TemperatureAt(cp, next);
            const double resistance = ResistancePerHeat(hp) + ResistancePerHeat(cp);
            // Curves that touch or cross, or a piece without a film coefficient (NaN resistance),
            // end the walk before an area is stored.
            if (!(dtLow > 0.0 && dtHigh > 0.0) || std::isnan(resistance)) return target;
            area += (next - q) * resistance / LogMean(dtLow, dtHigh);
        }
        q = next;
        if (hp.qHigh <= q) ++h;
        if (cp.qHigh <= q) ++c;
    }
    target.available = true;
    target.area = area;
    return target;
}

UnitsTarget MinimumUnits(const Problem& problem, const Settings& settings, const HeatCascade& cascade,
                         const UtilityPlacement& placement)
{
    // What is in use, each as its shifted ranges.
    std::vector<std::vector<ShiftedSegment>> members(problem.streams.size());
    for (const ShiftedSegment& s : ShiftSegments(problem, settings)) members[s.stream].push_back(s);
    for (std::size_t i = 0; i < problem.utilities.size(); ++i)
        if (placement.loads[i].load > 0.0)
            members.push_back({ShiftUtility(problem.utilities[i], placement.loads[i].load, settings)});
    // Streams without heat can go only now: the loop above uses stream numbers as positions.
    std::erase_if(members, [](const std::vector<ShiftedSegment>& m) { return m.empty(); });

    UnitsTarget target;
    target.minimum = std::max(0, static_cast<int>(members.size()) - 1);
    std::vector<double> edges = {std::numeric_limits<double>::infinity()};
    for (const PinchPoint& pinch : cascade.pinches) edges.push_back(pinch.shifted);
    edges.push_back(-std::numeric_limits<double>::infinity());
    // A member that spans a pinch counts in both regions: five in use, four above and three below,
    // give 3 + 2 = 5 here against a minimum of 4.
    for (std::size_t r = 0; r + 1 < edges.size(); ++r) {
        int count = 0;
        for (const auto& member : members)
            if (std::any_of(member.begin(), member.end(),
                            [&](const ShiftedSegment& s) { return InRegion(s, edges[r + 1], edges[r]); }))
                ++count;
        target.leastEnergy += std::max(0, count - 1);
    }
    return target;
}

}  // namespace qv::pinch
