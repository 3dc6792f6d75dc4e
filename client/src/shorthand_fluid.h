// The fluids a calculation shorthand can name: a stream of the case
// (--stream ID), a stage stream of a staged unit (--block ID with the stage
// flags below) or a fluid given by component amounts (--flows or --fractions).
#pragma once

#include <vector>

#include "command_line.h"
#include "json_text.h"
#include "shorthand_flags.h"

namespace qvclient {

// --block ID [--column N] [--stage N] [--liquid | --vapour] [--ic N] [--pumparound ID]
inline constexpr FlagSpec kStageFlags[] = {{"block", true},   {"column", true}, {"stage", true},     {"liquid", false},
                                           {"vapour", false}, {"ic", true},     {"pumparound", true}};

// `own` with the stage flags added.
std::vector<FlagSpec> WithStageFlags(std::vector<FlagSpec> own);

// The arguments naming the stage stream: bBlockId, colNo, fromStage (both
// default 1), VapOrLiq ("LIQUID" with --liquid, else "VAPOR"), ICStreamNo
// (default 0) and bPAid (default empty).
Json StageStreamArgs(FlagReader& flags);

}  // namespace qvclient
