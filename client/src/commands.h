// The program's commands, each described by its table (client/src/command_line.h):
//   qvarnex session, qvarnex extract CASE, qvarnex register, qvarnex unregister
// and the calculation shorthands (shorthand_commands.h).
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace qvclient {

CommandSpec SessionCommand();
CommandSpec ExtractCommand();
CommandSpec RegisterCommand();
CommandSpec UnregisterCommand();

// Makes the registry file named by --registry the one in use.
void UseRegistry(const std::string& file);

}  // namespace qvclient
