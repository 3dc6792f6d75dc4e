// Opening a case: from a case file (InitQueryVireo) or by attaching to a
// simulator the client already holds (InitQueryVireoSimhostContext).
#pragma once

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv::server {

// S_OK, E_FAIL, -105 (engine folder or property library missing) or -106 (the
// simulator is not a local server).
HRESULT InitQueryVireo(CQueryVireo& session, BSTR bFileName, LONG isFromTubewise, IDispatch* lpDataExtractDisp);
// S_OK, E_FAIL or the failure of the ISimhost request, -105 or -106.
HRESULT InitQueryVireoSimhostContext(CQueryVireo& session, IDispatch* lpSimhostContext, IDispatch* lpDataExtractDisp,
                                     BSTR vxName, LONG isFromTubewise);

}  // namespace qv::server
