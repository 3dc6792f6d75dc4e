/*
 * Finds the heat recovery targets of a problem: the least hot and cold utility and the pinch
 * temperatures. ShiftSegments moves hot streams down and cold ones up by their contributions, so
 * that equal shifted temperatures mean just enough driving force. NetIntervals cuts the
 * temperature range at segment ends and nets the heat in each interval, and Cascade passes that
 * heat from the top down, adding enough hot utility to keep the flow from going negative.
 * HeatFlowAt reads the finished cascade.
 */
#include "qv/pinch/problem_table.h"

#include <algorithm>
#include <cmath>

namespace qv::pinch {
namespace {

// The boundaries of all segments, from the top, without repeats.
std::vector<double> Boundaries(const std::vector<ShiftedSegment>& segments)
{
    std::vector<double> temperatures;
    temperatures.reserve(segments.size() * 2);
    for (const ShiftedSegment& s : segments) {
        temperatures.push_back(s.high);
        temperatures.push_back(s.low);
    }
    std::sort(temperatures.begin(), temperatures.end(), std::greater<>());
    std::vector<double> unique;
    // Each is compared with the last one kept, not with its neighbour in the list, so a run of
    // close values cannot drift; the highest of a group stays.
    for (double t : temperatures)
        if (unique.empty() || !SameTemperature(unique.back(), t)) unique.push_back(t);
    return unique;
}

// The index of the boundary that `t` was merged into.
std::size_t BoundaryIndex(const std::vector<double>& boundaries, double t)
{
    auto it = std::lower_bound(boundaries.begin(), boundaries.end(), t, std::greater<>());
    std::size_t index = static_cast<std::size_t>(it - boundaries.begin());
    // A t just below its boundary makes the search pass on to the next one: with 100 and 50,
    // 99.99999999 lands on 50 and steps back to 100.
    if (index == boundaries.size() || (index > 0 && !SameTemperature(boundaries[index], t))) --index;
    return index;
}

// The intervals from the top with their net heat; the cascade is filled later.
std::vector<Interval> NetIntervals(const std::vector<ShiftedSegment>& segments)
{
    const std::vector<double> boundaries = Boundaries(segments);
    // Heat capacity flow changes at each boundary (hot positive, cold
    // negative), and heat given or taken at exactly one boundary.
    std::vector<double> capacityChange(boundaries.size(), 0.0), atBoundary(boundaries.size(), 0.0);
    std::vector<int> opened(boundaries.size(), 0);  // segments starting minus segments ending there
    for (const ShiftedSegment& s : segments) {
        const double sign = s.side == Side::Hot ? 1.0 : -1.0;
        const std::size_t high = BoundaryIndex(boundaries, s.high), low = BoundaryIndex(boundaries, s.low);
        if (high == low) {
            atBoundary[high] += sign * s.heat;
            continue;
        }
        const double capacity = s.heat / (boundaries[high] - boundaries[low]);
        capacityChange[high] += sign * capacity;
        capacityChange[low] -= sign * capacity;
        ++opened[high];
        --opened[low];
    }
    std::vector<Interval> intervals;
    intervals.reserve(boundaries.size() * 2);
    double capacity = 0.0;
    int open = 0;
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
        capacity += capacityChange[k];
        open += opened[k];
        if (open == 0) capacity = 0.0;  // a gap: no rounding left over from the sums
        // Heat at a single boundary gets an interval of no width, ahead of the one below it, so
        // that the cascade takes it in before going further down.
        if (atBoundary[k] != 0.0) intervals.push_back({boundaries[k], boundaries[k], atBoundary[k], 0.0});
        if (k + 1 < boundaries.size())
            intervals.push_back(
                {boundaries[k], boundaries[k + 1], capacity * (boundaries[k] - boundaries[k + 1]), 0.0});
    }
    return intervals;
}

// The smallest contribution of the segments of `side` present at `t`.
double ContributionAt(const std::vector<ShiftedSegment>& segments, Side side, double t, double fallback)
{
    // A negative value means none found yet, which needs contributions of zero or more.
    double smallest = -1.0;
    for (const ShiftedSegment& s : segments)
        if (s.side == side && (s.low <= t || SameTemperature(s.low, t)) && (s.high >= t || SameTemperature(s.high, t)))
            smallest = smallest < 0.0 ? s.contribution : std::min(smallest, s.contribution);
    return smallest < 0.0 ? fallback : smallest;
}

}  // namespace

// The margin grows with the size of a: about 3e-7 at 300, and 1e-9 from -1 to 1. Boundaries are
// merged with it, so looking them up must use the same margin.
bool SameTemperature(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)); }

double Stream::heat() const
{
    double total = 0.0;
    for (const Segment& s : segments) total += s.heat;
    return total;
}

double Contribution(double dtCont, const Settings& settings)
{
    // Without a value of its own a stream takes half of dtmin, so a hot and a cold one together
    // keep dtmin apart.
    if (!IsSet(dtCont)) return settings.dtmin / 2.0;
    // Own values follow dtmin in proportion: 8 set for a reference of 10 becomes 16 at a dtmin of
    // 20.
    if (settings.dtminReference > 0.0 && settings.dtmin != settings.dtminReference)
        return dtCont * settings.dtmin / settings.dtminReference;
    return dtCont;
}

const char* SideName(Side side) { return side == Side::Hot ? "hot" : "cold"; }

std::vector<ShiftedSegment> ShiftSegments(const Problem& problem, const Settings& settings)
{
    std::vector<ShiftedSegment> shifted;
    for (std::size_t i = 0; i < problem.streams.size(); ++i) {
        const Stream& stream = problem.streams[i];
        const double contribution = Contribution(stream.dtCont, settings);
        const double shift = stream.side == Side::Hot ? -contribution : contribution;
        for (std::size_t j = 0; j < stream.segments.size(); ++j) {
            const Segment& s = stream.segments[j];
            if (!(s.heat > 0.0)) continue;
            shifted.push_back({std::max(s.tSupply, s.tTarget) + shift, std::min(s.tSupply, s.tTarget) + shift, s.heat,
                               stream.side, contribution, i, j});
        }
    }
    return shifted;
}

// The two zeros at the end only fill the stream and segment numbers; a utility has neither, so
// they must not be used to look one up.
ShiftedSegment ShiftUtility(const Utility& utility, double load, const Settings& settings)
{
    const double contribution = Contribution(utility.dtCont, settings);
    const double shift = utility.side == Side::Hot ? -contribution : contribution;
    return {std::max(utility.tSupply, utility.tTarget) + shift,
            std::min(utility.tSupply, utility.tTarget) + shift,
            load,
            utility.side,
            contribution,
            0,
            0};
}

// For example, hot heat of 60 over 100 to 40 and cold heat of 120 over 120 to 60 net to -40, -40
// and 20. The running sum falls to -80, so the hot utility is 80, the cascade becomes 40, 0 and
// 20, the cold utility is 20 and the pinch lies at 60.
HeatCascade Cascade(const std::vector<ShiftedSegment>& segments, double fallback)
{
    HeatCascade result;
    for (const ShiftedSegment& s : segments) result.totalHeat += s.heat;
    result.intervals = NetIntervals(segments);
    // Heat passed down with no hot utility; the largest deficit is the target.
    double passed = 0.0, lowest = 0.0;
    for (Interval& interval : result.intervals) {
        passed += interval.net;
        interval.cascade = passed;
        lowest = std::min(lowest, passed);
    }
    // Sums that should cancel leave rounding behind; anything up to this share of the total heat
    // is set to zero, since the pinch test compares with exactly 0.
    const double zero = 1e-9 * result.totalHeat;
    result.hotUtility = -lowest <= zero ? 0.0 : -lowest;
    for (Interval& interval : result.intervals) {
        interval.cascade += result.hotUtility;
        if (interval.cascade <= zero) interval.cascade = 0.0;
    }
    result.coldUtility = result.intervals.empty() ? result.hotUtility : result.intervals.back().cascade;
    result.threshold = result.hotUtility == 0.0 || result.coldUtility == 0.0;

    // The last interval is left out: a zero there means no cold utility, not a pinch.
    for (std::size_t k = 0; k + 1 < result.intervals.size(); ++k) {
        const Interval& interval = result.intervals[k];
        if (interval.cascade != 0.0) continue;
        // An interval of no width shares its lower end with the one above it, so the same pinch
        // could come up twice.
        if (!result.pinches.empty() && SameTemperature(result.pinches.back().shifted, interval.tLow)) continue;
        const double t = interval.tLow;
        result.pinches.push_back({t, t + ContributionAt(segments, Side::Hot, t, fallback),
                                  t - ContributionAt(segments, Side::Cold, t, fallback), k});
    }
    return result;
}

double HeatCascade::HeatFlowAt(double t) const
{
    if (intervals.empty() || t >= intervals.front().tHigh) return hotUtility;
    if (t <= intervals.back().tLow) return coldUtility;
    // The first interval from the top whose lower end is at or below t.
    auto it = std::lower_bound(intervals.begin(), intervals.end(), t,
                               [](const Interval& interval, double value) { return interval.tLow > value; });
    // The flow entering this interval is what the one above passed on. In the example at Cascade,
    // a t of 80 lies halfway down the second interval and gives 40 - 40 * 20 / 40 = 20.
    const double above = it == intervals.begin() ? hotUtility : std::prev(it)->cascade;
    if (it->tHigh == it->tLow) return above;
    return above + it->net * (it->tHigh - t) / (it->tHigh - it->tLow);
}

}  // namespace qv::pinch
