// The streams of `qvarnex pinch CASE`, gathered the way a heat-integration
// program gathers them: the case opened and extracted through the interface
// (GetFlowSheetData into the recording data-extraction object), the blocks
// turned into planned streams (pinch_plan.h), and each stream's heating or
// cooling curve computed with the curve methods and linearised on the safe
// side, with its duty as the case reports it.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "pinch_plan.h"
#include "qv/pinch/stream_csv.h"

namespace qvclient {

struct CaseStreams {
    bool read = false;             // the case opened and was extracted
    qv::pinch::StreamTable table;  // K, W, $
    std::vector<PlannedUnit> units;
    std::vector<std::string> warnings;  // blocks left out, streams taken as straight lines
    std::size_t curves = 0;             // curve requests made
    double extractSeconds = 0, curveSeconds = 0;
};

struct CurveSettings {
    int points = 20;
    double tolerance = 0.5;  // K
    double dtmin = 10.0;
};

// Opens the case named by the command line, gathers its streams, ends it.
CaseStreams GatherCaseStreams(const CommandLine& line, const CurveSettings& settings);

}  // namespace qvclient
