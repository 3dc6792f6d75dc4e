// Every target of one problem at one minimum approach temperature: the
// cascade (minimum utilities, pinches), the utilities placed with their cost,
// the area and the number of units.
#pragma once

#include "qv/pinch/area_target.h"
#include "qv/pinch/problem_table.h"
#include "qv/pinch/utility_placement.h"

namespace qv::pinch {

struct Targets {
    Settings settings;
    HeatCascade cascade;
    UtilityPlacement utilities;
    AreaTarget area;
    UnitsTarget units;
};

Targets Solve(const Problem& problem, const Settings& settings);

}  // namespace qv::pinch
