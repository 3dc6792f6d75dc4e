// Utilities placed on the grand composite curve. On each side the cheaper of
// two utilities that can do the same work is kept (a hot utility at least as
// hot and strictly cheaper than another makes that one unused; a cold one at
// least as cold and strictly cheaper likewise); the rest are placed by
// temperature level: the hot utilities from the lowest level up, each taking
// as much of the hot-utility target as the curve lets it, the highest level
// the remainder; the cold utilities from the highest level down in the same
// way. With prices that rise towards the extremes of temperature, as they do,
// this gives the least cost.
#pragma once

#include <vector>

#include "qv/pinch/problem_table.h"

namespace qv::pinch {

struct UtilityLoad {
    double load = 0;
    double cost = 0;  // per hour
};

struct UtilityPlacement {
    std::vector<UtilityLoad> loads;  // one per utility, in the problem's order
    double cost = 0;
    // The heat of each target no utility given can take on (none of that kind,
    // or the hot ones not hot enough, the cold ones not cold enough).
    double hotUnplaced = 0, coldUnplaced = 0;
};

UtilityPlacement PlaceUtilities(const std::vector<Utility>& utilities, const Settings& settings,
                                const HeatCascade& cascade);

}  // namespace qv::pinch
