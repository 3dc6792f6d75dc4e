// The simulator connection of a session: letting go of the simulator references.
#pragma once

#include <string>

#include "qv/tree/session.h"

namespace qv::server {

// Releases rootNode, simEngine and simhost without closing or hiding anything.
void DropConnection(SimConnection& connection);

}  // namespace qv::server
