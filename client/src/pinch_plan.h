// Which parts of an extracted case become process streams of `qvarnex pinch`
// (docs/pinch.md, "From a case"): heaters and coolers, both sides of every
// process exchanger, column condensers and reboilers, pumparounds and
// side-stripper reboilers, each from its supply to its target state with the
// duty the case reports, and the curve request that gives its shape. Also the
// case's heating and cooling utilities with their prices, and the units that
// use them now. Everything is read from the flowsheet JSON (flowsheet_json.h).
#pragma once

#include <string>
#include <vector>

#include "json_text.h"
#include "qv/pinch/cross_pinch.h"
#include "qv/pinch/linearise.h"

namespace qvclient {

struct PlannedStream {
    std::string name;
    qv::pinch::Side side = qv::pinch::Side::Hot;
    double tSupply = 0, tTarget = 0;  // K
    double duty = 0;                  // W, positive
    // The curve request (ComputeStreamProp or ComputeStagedUnitProp) without
    // its point count; empty when the stream is taken as one straight segment.
    std::string method;
    Json args;
    std::string straightBecause;  // why there is no curve request
    bool approximate = false;     // the straight segment stands in for a curve the case cannot give
    qv::pinch::FilmCoefficients films;
};

struct PlannedUnit {
    std::string block;
    std::string kind;  // "heater", "cooler", "exchanger", "condenser", "reboiler", "pumparound", ...
    qv::pinch::ExistingUnit streams;
    std::string utility;  // the utility it uses; empty for a process exchanger
};

struct CasePlan {
    std::vector<PlannedStream> streams;
    std::vector<PlannedUnit> units;
    std::vector<qv::pinch::Utility> utilities;  // K, W, $ per W and hour; current use from the units
    std::vector<std::string> leftOut;           // "BLOCK: why", for blocks that carry heat but give no stream
};

// The plan for `flowsheet`; utilities with a minimum approach take it, less
// half of `dtmin`, as their contribution.
CasePlan PlanCaseStreams(const Json& flowsheet, double dtmin);

}  // namespace qvclient
