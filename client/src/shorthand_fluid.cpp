/*
 * Supplies the stage-stream flags and the call arguments read from them, so that shorthands
 * offering --block share one set of names and defaults.
 */
#include "shorthand_fluid.h"

namespace qvclient {

std::vector<FlagSpec> WithStageFlags(std::vector<FlagSpec> own)
{
    own.insert(own.end(), std::begin(kStageFlags), std::end(kStageFlags));
    return own;
}

Json StageStreamArgs(FlagReader& flags)
{
    if (flags.Has("liquid") && flags.Has("vapour")) flags.Fail("give --liquid or --vapour, not both");
    // --vapour is not read here: without --liquid the phase is VAPOR anyway.
    return {{"bBlockId", flags.Text("block")},        {"colNo", flags.Integer("column", 1)},
            {"fromStage", flags.Integer("stage", 1)}, {"VapOrLiq", flags.Has("liquid") ? "LIQUID" : "VAPOR"},
            {"ICStreamNo", flags.Integer("ic", 0)},   {"bPAid", flags.Text("pumparound")}};
}

}  // namespace qvclient
