// The simulator connection of a session: reading the run time stamp, and
// letting go of the simulator references.
#pragma once

#include <string>

#include "qv/tree/session.h"

namespace qv::server {

// Path of the run time stamp below the root of the variable tree.
inline constexpr const char* kRunTimeStampPath = "Data\\Results Summary\\Run-Status\\Output\\ITDATE";

// The run time stamp's text (empty when it is not text); false when the node
// cannot be found or there is no root node.
bool ReadRunTimeStamp(const CQueryVireo& session, std::string& stamp);
// Releases rootNode, simEngine and simhost without closing or hiding anything.
void DropConnection(SimConnection& connection);

}  // namespace qv::server
