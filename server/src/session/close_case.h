// Ending and inspecting the simulator connection of a session.
#pragma once

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv::server {

HRESULT EndVXCase(SimConnection& connection, LONG isStartedByVarnex);
HRESULT CallVXClose(CQueryVireo& session);
HRESULT PutVisible(SimConnection& connection, LONG bVisFlag);
// 1 into bChange when the case's run time stamp differs from the one read at open.
HRESULT IsFlowSheetChanged(const SimTree& tree, const CasePaths& paths, LONG* bChange);

}  // namespace qv::server
