/*
 * Merges the segments of one side, hot or cold, into a single curve of temperature against
 * cumulative heat, with the film resistance of each piece alongside. SideInputs picks and orients
 * the segments, BalancedComposite adds the utilities in use, and BuildComposite does the merging:
 * it cuts the temperature range at segment ends, records what starts and stops at each cut, then
 * sweeps upwards with running sums. The pieces come out in rising temperature with heat counted
 * from zero.
 */
#include "qv/pinch/composite_curves.h"

#include <algorithm>
#include <cmath>

namespace qv::pinch {
namespace {

// NaN marks a missing coefficient and survives the sums, so AreaFromComposites can tell that no
// area can be given.
double ResistanceOf(double heat, double htc) { return htc > 0.0 ? heat / htc : std::nan(""); }

std::vector<CompositeInput> SideInputs(const Problem& problem, const Settings& settings, Side side, Temperatures kind)
{
    std::vector<CompositeInput> inputs;
    for (const Stream& stream : problem.streams) {
        if (stream.side != side) continue;
        double shift = 0.0;
        if (kind == Temperatures::Shifted) {
            const double c = Contribution(stream.dtCont, settings);
            shift = side == Side::Hot ? -c : c;
        }
        for (const Segment& s : stream.segments)
            if (s.heat > 0.0)
                inputs.push_back(
                    {std::max(s.tSupply, s.tTarget) + shift, std::min(s.tSupply, s.tTarget) + shift, s.heat, s.htc});
    }
    return inputs;
}

}  // namespace

std::vector<std::pair<double, double>> CompositeCurve::Points(double offset) const
{
    std::vector<std::pair<double, double>> points;
    if (pieces.empty()) return points;
    points.push_back({pieces.front().qLow + offset, pieces.front().tLow});
    for (const CompositePiece& piece : pieces) points.push_back({piece.qHigh + offset, piece.tHigh});
    return points;
}

// For example, 80 of heat over 20 to 60 and 40 over 40 to 80 have capacity flows 2 and 1; the cuts
// at 20, 40, 60 and 80 give pieces of 40, 60 and 20, which add up to the 120 put in.
CompositeCurve BuildComposite(std::vector<CompositeInput> inputs)
{
    std::vector<double> boundaries;
    for (const CompositeInput& s : inputs) {
        boundaries.push_back(s.low);
        boundaries.push_back(s.high);
    }
    std::sort(boundaries.begin(), boundaries.end());
    std::vector<double> unique;
    for (double t : boundaries)
        if (unique.empty() || !SameTemperature(unique.back(), t)) unique.push_back(t);
    auto index = [&](double t) {
        auto it = std::lower_bound(unique.begin(), unique.end(), t);
        std::size_t i = static_cast<std::size_t>(it - unique.begin());
        // Of near-equal temperatures only the lowest is kept as a boundary, so for a slightly
        // higher t the search lands one past it.
        if (i == unique.size() || (i > 0 && !SameTemperature(unique[i], t))) --i;
        return i;
    };

    // Changes of heat capacity flow and of its resistance at each boundary,
    // and the heat held at exactly one boundary.
    const std::size_t n = unique.size();
    std::vector<double> capacity(n, 0.0), resistance(n, 0.0), heatAt(n, 0.0), resistanceAt(n, 0.0);
    std::vector<int> opened(n, 0);  // segments starting minus segments ending there
    for (const CompositeInput& s : inputs) {
        const std::size_t low = index(s.low), high = index(s.high);
        if (low == high) {
            heatAt[low] += s.heat;
            resistanceAt[low] += ResistanceOf(s.heat, s.htc);
            continue;
        }
        // Divided by the merged width, not the segment's own, so that the pieces add up to its
        // heat.
        const double cp = s.heat / (unique[high] - unique[low]);
        capacity[low] += cp;
        capacity[high] -= cp;
        ++opened[low];
        --opened[high];
        resistance[low] += ResistanceOf(cp, s.htc);
        resistance[high] -= ResistanceOf(cp, s.htc);
    }

    CompositeCurve curve;
    double q = 0.0, cp = 0.0, rp = 0.0;
    int open = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // Heat at one temperature becomes a flat piece, placed before the piece that rises from
        // the same boundary.
        if (heatAt[k] > 0.0) {
            curve.pieces.push_back({q, q + heatAt[k], unique[k], unique[k], resistanceAt[k]});
            q += heatAt[k];
        }
        cp += capacity[k];
        rp += resistance[k];
        open += opened[k];
        if (open == 0) cp = rp = 0.0;  // a gap: no rounding left over from the sums
        // Across a gap no piece is made and q stands still, so the curve jumps in temperature at
        // constant heat.
        if (k + 1 < n && open > 0) {
            const double dt = unique[k + 1] - unique[k];
            curve.pieces.push_back({q, q + cp * dt, unique[k], unique[k + 1], rp * dt});
            q += cp * dt;
        }
    }
    return curve;
}

CompositeCurve ProcessComposite(const Problem& problem, const Settings& settings, Side side, Temperatures kind)
{
    return BuildComposite(SideInputs(problem, settings, side, kind));
}

CompositeCurve BalancedComposite(const Problem& problem, const Settings& settings, Side side,
                                 const UtilityPlacement& placement)
{
    // Real temperatures, since area depends on the true differences between the sides.
    std::vector<CompositeInput> inputs = SideInputs(problem, settings, side, Temperatures::Real);
    for (std::size_t i = 0; i < problem.utilities.size(); ++i) {
        const Utility& u = problem.utilities[i];
        if (u.side == side && placement.loads[i].load > 0.0)
            inputs.push_back(
                {std::max(u.tSupply, u.tTarget), std::min(u.tSupply, u.tTarget), placement.loads[i].load, u.htc});
    }
    return BuildComposite(std::move(inputs));
}

}  // namespace qv::pinch
