// The calculation shorthands of `qvarnex`, each described by its table; a run
// exits with 0 when every calculation returned S_OK, 1 when a call failed and
// 2 for a bad command line. docs/shorthand.md describes them.
#pragma once

#include "command_line.h"

namespace qvclient {

CommandSpec CurveCommand();
CommandSpec FlashCommand();
CommandSpec MixCommand();
CommandSpec CriticalCommand();
CommandSpec MolefracCommand();
CommandSpec OptionsCommand();
CommandSpec HcurveCommand();
CommandSpec PsfCommand();

}  // namespace qvclient
