// The program: the command named by the first word, run with the words after
// it, and the program's own answers (--help, help [COMMAND], --version,
// completion bash), all written to stdout.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace qvclient {

// The exit status of `qvarnex ARGS` (the words after the program's name).
int RunProgram(const std::vector<std::string>& args, const std::vector<CommandSpec>& commands);

}  // namespace qvclient
