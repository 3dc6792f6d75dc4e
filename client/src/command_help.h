// The texts the program writes from its command tables: the help of the
// program and of each command, and the bash completion script.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace qvclient {

std::string ProgramHelp(const std::vector<CommandSpec>& commands);
std::string CommandHelp(const CommandSpec& command);
// A bash script completing command words, flags and their values (files
// and folders for FILE, DIR and CASE) when sourced.
std::string BashCompletion(const std::vector<CommandSpec>& commands);

// "qvarnex VERSION".
std::string VersionText();

}  // namespace qvclient
