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
inline constexpr FlagSpec kStageFlags[] = {
    {"block", "ID", "a stage stream of this staged block (a column): the vapour leaving the stage unless --liquid"},
    {"column", "N", "the column of the block, from 1 (default 1)"},
    {"stage", "N", "the stage, from 1 at the top (default 1)"},
    {"liquid", nullptr, "the liquid leaving the stage"},
    {"vapour", nullptr, "the vapour leaving the stage (the default)"},
    {"ic", "N", "an interconnecting stream of a column network by its number (default 0: none)"},
    {"pumparound", "ID", "a pumparound of the column by its id"}};

// `own` with the stage flags added.
std::vector<FlagSpec> WithStageFlags(std::vector<FlagSpec> own);

// The arguments naming the stage stream: bBlockId, colNo, fromStage (both
// default 1), VapOrLiq ("LIQUID" with --liquid, else "VAPOR"), ICStreamNo
// (default 0) and bPAid (default empty).
Json StageStreamArgs(FlagReader& flags);

}  // namespace qvclient
