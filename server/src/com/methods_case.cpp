// Opening, closing and inspecting the case.
#include "com/query_vireo_object.h"
#include "session/close_case.h"
#include "session/open_case.h"

namespace qv::server {

// In these methods the body runs as a lambda inside Shell, which also gets the method's name and
// its BSTR arguments as name and value pairs. The server:: qualifier is needed because the bare
// name would find this member.
HRESULT QueryVireoObject::InitQueryVireo(BSTR bFileName, LONG isFromTubewise, IDispatch* lpDataExtractDisp)
{
    return Shell("InitQueryVireo", {{"bFileName", bFileName}},
                 [&] { return server::InitQueryVireo(session_, bFileName, isFromTubewise, lpDataExtractDisp); });
}

HRESULT QueryVireoObject::InitQueryVireoSimhostContext(IDispatch* lpSimhostContext, IDispatch* lpDataExtractDisp,
                                                       BSTR vxName, LONG isFromTubewise)
{
    // The two IDispatch arguments and the flag are not in the text list; they reach the free
    // function through the lambda's captures.
    return Shell("InitQueryVireoSimhostContext", {{"vxName", vxName}}, [&] {
        return server::InitQueryVireoSimhostContext(session_, lpSimhostContext, lpDataExtractDisp, vxName,
                                                    isFromTubewise);
    });
}

HRESULT QueryVireoObject::IsFlowSheetChanged(LONG* bChange)
{
    // Works on the tree and paths of the open session.
    return Shell("IsFlowSheetChanged",
                 [&] { return server::IsFlowSheetChanged(session_.connection.tree, session_.paths, bChange); });
}

HRESULT QueryVireoObject::CallVXClose()
{
    // Gets the whole session, while PutVisible and EndVXCase below get only its connection.
    return Shell("CallVXClose", [&] { return server::CallVXClose(session_); });
}

HRESULT QueryVireoObject::PutVisible(LONG bVisFlag)
{
    return Shell("PutVisible", [&] { return server::PutVisible(session_.connection, bVisFlag); });
}

HRESULT QueryVireoObject::EndVXCase(LONG isStartedByVarnex)
{
    return Shell("EndVXCase", [&] { return server::EndVXCase(session_.connection, isStartedByVarnex); });
}

}  // namespace qv::server
