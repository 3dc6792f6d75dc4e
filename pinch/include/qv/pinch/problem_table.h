// The problem table: every segment moved to its shifted temperature (hot
// streams down, cold streams up, each by its contribution), the shifted
// temperature intervals with their heat surplus or deficit, and the cascade
// that gives the minimum hot and cold utility and every pinch.
#pragma once

#include <cstddef>
#include <vector>

#include "qv/pinch/stream_table.h"

namespace qv::pinch {

// A segment (or a utility) in shifted temperatures; high >= low.
struct ShiftedSegment {
    double high = 0, low = 0;
    double heat = 0;
    Side side = Side::Hot;
    double contribution = 0;
    std::size_t stream = 0, segment = 0;  // where it came from
};

// Temperatures closer than this (relative) are one: curve points computed
// separately rarely meet exactly.
bool SameTemperature(double a, double b);

// The process segments of `problem`, shifted.
std::vector<ShiftedSegment> ShiftSegments(const Problem& problem, const Settings& settings);
// One utility carrying `load`, shifted.
ShiftedSegment ShiftUtility(const Utility& utility, double load, const Settings& settings);

// One shifted interval from the top. An interval with tHigh == tLow holds the
// heat of segments that give or take it at one temperature.
struct Interval {
    double tHigh = 0, tLow = 0;
    double net = 0;      // surplus (positive) or deficit (negative)
    double cascade = 0;  // heat passed down below it once the hot-utility target is added
};

struct PinchPoint {
    double shifted = 0;        // shifted temperature
    double hot = 0, cold = 0;  // the temperatures of the hot and cold streams there
    std::size_t interval = 0;  // the interval above it, whose cascade is zero
};

struct HeatCascade {
    std::vector<Interval> intervals;
    double hotUtility = 0, coldUtility = 0;
    std::vector<PinchPoint> pinches;
    // A threshold problem needs only one kind of utility (or none): its zero
    // cascade at the top or the bottom is not a pinch.
    bool threshold = false;
    double totalHeat = 0;  // of all segments, hot and cold: the scale of "zero"

    // The heat passed down at shifted temperature `t`: the grand composite curve.
    // At a temperature that holds heat of its own, the flow just above it.
    double HeatFlowAt(double t) const;
};

// The cascade of `segments`; the hot and cold temperatures of a pinch use the
// smallest contribution of the hot and cold segments there (`fallback` when
// none is there).
HeatCascade Cascade(const std::vector<ShiftedSegment>& segments, double fallback);

}  // namespace qv::pinch
