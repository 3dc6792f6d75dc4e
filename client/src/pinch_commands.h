// `qvarnex pinch`: heat-integration targets (docs/pinch.md).
#pragma once

#include "command_line.h"

namespace qvclient {

CommandSpec PinchCommand();

}  // namespace qvclient
