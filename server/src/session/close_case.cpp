/*
 * Closes the simulator connection, switches its visibility and compares the run time stamp with
 * the recorded one. An empty connection.simhost means there is nothing to close, which counts as
 * success, but PutVisible then fails.
 */
#include "session/close_case.h"

#include <cstdint>
#include <string>

#include "qv/platform/variant.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "session/connection.h"
#include "session/messages.h"

namespace qv::server {

HRESULT EndVXCase(SimConnection& connection, LONG isStartedByVarnex)
{
    connection.rootNode.Reset();
    connection.simEngine.Reset();
    if (!connection.simhost) return S_OK;
    // A nonzero flag only drops the reference, without hiding the simulator or closing its case.
    if (isStartedByVarnex != 0) {
        connection.simhost.Reset();
        return S_OK;
    }
    if (connection.hideOnClose) connection.simhost->SetVisible(VARIANT_FALSE);
    // The case was opened for reading: the simulator closes it without saving.
    HRESULT closed = connection.simhost->CloseCase(Variant::FromBool(false).Get());
    // Released even when CloseCase failed; the caller still gets that failure.
    connection.simhost.Reset();
    return closed;
}

HRESULT CallVXClose(CQueryVireo& session)
{
    if (!session.connection.simhost) return S_OK;
    CPropertyComputation(session).ClosePropertyLibrary();
    return S_OK;
}

HRESULT PutVisible(SimConnection& connection, LONG bVisFlag)
{
    if (!connection.simhost) return E_FAIL;
    // Only the low 16 bits are passed on: -1 arrives as VARIANT_TRUE.
    connection.simhost->SetVisible(static_cast<VARIANT_BOOL>(static_cast<std::uint16_t>(bVisFlag)));
    if (bVisFlag != 0) connection.hideOnClose = false;
    return S_OK;
}

HRESULT IsFlowSheetChanged(const SimTree& tree, const CasePaths& paths, LONG* bChange)
{
    if (!bChange) return E_POINTER;
    std::string stamp;
    // Without a readable stamp *bChange stays untouched.
    if (!tree.ReadRunTimeStamp(stamp)) {
        WriteErrorLog(nullptr, kLogWarning, "%s", kLogNoNewTimeStamp);
        return E_FAIL;
    }
    *bChange = stamp != paths.runTimeStamp ? 1 : 0;
    return S_OK;
}

}  // namespace qv::server
