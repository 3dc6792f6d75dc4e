// Ending and inspecting the simulator connection of a session.
#pragma once

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv::server {

HRESULT EndVXCase(SimConnection& connection, LONG isStartedByVarnex);
HRESULT CallVXClose(CQueryVireo& session);
HRESULT PutVisible(SimConnection& connection, LONG bVisFlag);
HRESULT IsFlowSheetChanged(const CQueryVireo& session, LONG* bChange);

}  // namespace qv::server
