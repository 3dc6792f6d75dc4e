// Every command of the program, in the order its help lists them.
#pragma once

#include <vector>

#include "command_line.h"

namespace qvclient {

std::vector<CommandSpec> ProgramCommands();

}  // namespace qvclient
