#include "qv/pinch/cross_pinch.h"

#include <algorithm>

namespace qv::pinch {

double HeatAbovePinch(const Stream& stream, const Settings& settings, const HeatCascade& cascade,
                      const PinchPoint& pinch)
{
    const double contribution = Contribution(stream.dtCont, settings);
    const double shift = stream.side == Side::Hot ? -contribution : contribution;
    // Heat at exactly the pinch temperature is above it when the cascade
    // reaches zero only after that heat.
    const Interval& above = cascade.intervals[pinch.interval];
    const bool atPinchIsAbove = above.tHigh == above.tLow;
    double heat = 0.0;
    for (const Segment& s : stream.segments) {
        const double high = std::max(s.tSupply, s.tTarget) + shift, low = std::min(s.tSupply, s.tTarget) + shift;
        if (high > low) heat += s.heat * std::clamp((high - pinch.shifted) / (high - low), 0.0, 1.0);
        else if ((low > pinch.shifted && !SameTemperature(low, pinch.shifted)) ||
                 (SameTemperature(low, pinch.shifted) && atPinchIsAbove))
            heat += s.heat;
    }
    return heat;
}

double HeatAcrossPinch(const Problem& problem, const Settings& settings, const HeatCascade& cascade,
                       const PinchPoint& pinch, const ExistingUnit& unit)
{
    // A utility side stands at the extreme of its kind: a hot utility gives
    // all its heat above the pinch, a cold one takes all of it below.
    double hotAbove = 0.0, coldAbove = 0.0, coldTotal = 0.0;
    for (std::size_t i : unit.hot) hotAbove += HeatAbovePinch(problem.streams[i], settings, cascade, pinch);
    for (std::size_t i : unit.cold) {
        coldAbove += HeatAbovePinch(problem.streams[i], settings, cascade, pinch);
        coldTotal += problem.streams[i].heat();
    }
    if (unit.hot.empty()) hotAbove = coldTotal;
    return hotAbove - coldAbove;
}

}  // namespace qv::pinch
