// What `qvarnex pinch` reports: the streams, the problem table, the targets
// (minimum utilities, pinches, utilities placed with their cost, area, units),
// and, for a case, its current utility use against the target and the heat
// each existing unit moves across each pinch; as readable tables or as one
// JSON document (docs/pinch.md), and the same for a sweep over ΔTmin.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "json_text.h"
#include "pinch_plan.h"
#include "qv/pinch/stream_csv.h"
#include "qv/pinch/targets.h"

namespace qvclient {

struct PinchInput {
    std::string title;  // the case or the stream table
    qv::pinch::StreamTable table;
    bool fromCase = false;
    std::vector<PlannedUnit> units;  // the case's existing units
};

// The utility use of the plant as it stands: known for a case, and for a
// utility table that gives heat flows.
struct CurrentUse {
    bool known = false;
    double hot = 0, cold = 0, cost = 0;
};
CurrentUse CurrentUseOf(const PinchInput& input);

Json PinchJson(const PinchInput& input, const qv::pinch::Targets& targets);
void PrintPinch(std::ostream& out, const PinchInput& input, const qv::pinch::Targets& targets);

Json SweepJson(const PinchInput& input, const std::vector<qv::pinch::Targets>& sweep);
void PrintSweep(std::ostream& out, const PinchInput& input, const std::vector<qv::pinch::Targets>& sweep);

}  // namespace qvclient
