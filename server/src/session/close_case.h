// Ending and inspecting the simulator connection of a session.
#pragma once

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv::server {

HRESULT EndVXCase(CQueryVireo& session, LONG isStartedByVarnex);
HRESULT CallVXClose(CQueryVireo& session);
HRESULT PutVisible(CQueryVireo& session, LONG bVisFlag);
HRESULT IsFlowSheetChanged(const CQueryVireo& session, LONG* bChange);

}  // namespace qv::server
