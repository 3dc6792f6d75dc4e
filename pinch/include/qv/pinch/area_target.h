// The area and unit targets. The area follows from the balanced composite
// curves: over each enthalpy interval in which both curves are straight, the
// sum of heat / film coefficient of everything in it, divided by the interval's
// logarithmic mean temperature difference (vertical, counter-current heat
// transfer). The minimum number of units is one less than the streams and
// utilities in use, counted over the whole problem and, for a network with the
// least energy use, within each region between pinches.
#pragma once

#include "qv/pinch/composite_curves.h"

namespace qv::pinch {

struct AreaTarget {
    bool available = false;  // false when a film coefficient is missing or the curves touch
    double area = 0;         // m2
};

AreaTarget AreaFromComposites(const CompositeCurve& hot, const CompositeCurve& cold);

struct UnitsTarget {
    int minimum = 0;      // streams and utilities in use, less one
    int leastEnergy = 0;  // the same within each region between pinches, summed
};

UnitsTarget MinimumUnits(const Problem& problem, const Settings& settings, const HeatCascade& cascade,
                         const UtilityPlacement& placement);

}  // namespace qv::pinch
