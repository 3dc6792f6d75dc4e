#include "session/close_case.h"

#include <cstdint>
#include <string>

#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "session/connection.h"
#include "session/messages.h"

namespace qv::server {

HRESULT EndVXCase(CQueryVireo& session, LONG isStartedByVarnex)
{
    session.connection.rootNode.Reset();
    session.connection.simEngine.Reset();
    if (!session.connection.simhost) return S_OK;
    if (isStartedByVarnex != 0) {
        session.connection.simhost.Reset();
        return S_OK;
    }
    if (session.connection.hideOnClose) session.connection.simhost->SetVisible(VARIANT_FALSE);
    // The case was opened for reading: the simulator closes it without saving.
    VARIANT save;
    VariantInit(&save);
    save.vt = VT_BOOL;
    save.boolVal = VARIANT_FALSE;
    HRESULT closed = session.connection.simhost->CloseCase(save);
    session.connection.simhost.Reset();
    return closed;
}

HRESULT CallVXClose(CQueryVireo& session)
{
    if (!session.connection.simhost) return S_OK;
    CPropertyComputation(session).ClosePropertyLibrary();
    return S_OK;
}

HRESULT PutVisible(CQueryVireo& session, LONG bVisFlag)
{
    if (!session.connection.simhost) return E_FAIL;
    session.connection.simhost->SetVisible(static_cast<VARIANT_BOOL>(static_cast<std::uint16_t>(bVisFlag)));
    if (bVisFlag != 0) session.connection.hideOnClose = false;
    return S_OK;
}

HRESULT IsFlowSheetChanged(const CQueryVireo& session, LONG* bChange)
{
    if (!bChange) return E_POINTER;
    std::string stamp;
    if (!ReadRunTimeStamp(session, stamp)) {
        WriteErrorLog(&session, kLogWarning, "%s", kLogNoNewTimeStamp);
        return E_FAIL;
    }
    *bChange = stamp != session.paths.runTimeStamp ? 1 : 0;
    return S_OK;
}

}  // namespace qv::server
