// The heat an existing unit moves across a pinch. A process exchanger moves
// the heat its hot side gives above the pinch less what its cold side takes
// above it; a heater (a cold stream served by a hot utility) moves the heat it
// gives below the pinch; a cooler (a hot stream served by a cold utility) the
// heat it takes above it. Over all units these add up, at every pinch, to the
// hot utility used beyond the target.
#pragma once

#include <cstddef>
#include <vector>

#include "qv/pinch/problem_table.h"

namespace qv::pinch {

// An existing unit by the streams of the problem it serves (indices into
// the problem's streams): an exchanger has hot and cold sides, a heater only
// a cold one, a cooler only a hot one.
struct ExistingUnit {
    std::vector<std::size_t> hot, cold;
};

// The heat a stream gives (hot) or takes (cold) above `pinch`.
double HeatAbovePinch(const Stream& stream, const Settings& settings, const HeatCascade& cascade,
                      const PinchPoint& pinch);

// The heat `unit` moves across `pinch`, downwards.
double HeatAcrossPinch(const Problem& problem, const Settings& settings, const HeatCascade& cascade,
                       const PinchPoint& pinch, const ExistingUnit& unit);

}  // namespace qv::pinch
