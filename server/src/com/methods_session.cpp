// The setters and getters of IQueryVireo: no simulator connection needed.
#include "com/query_vireo_object.h"
#include "session/settings.h"

namespace qv::server {

HRESULT QueryVireoObject::GetVXPDFpath(BSTR* bVXPDFloc)
{
    return Shell("GetVXPDFpath", [&] { return server::GetVXPDFpath(session_.paths, bVXPDFloc); });
}

HRESULT QueryVireoObject::SetAlwaysGenerateVXPDF(LONG alwaysGenerateVXPDF)
{
    // Any nonzero value counts as on: 1 and -1 both store true, and 0 stores false. A comparison
    // and a store cannot throw, so the method does without the Shell guard.
    session_.mode.alwaysGenerateVXPDF = alwaysGenerateVXPDF != 0;
    return S_OK;
}

HRESULT QueryVireoObject::setExtractedBlock(VARIANT* vBlkID)
{
    return Shell("setExtractedBlock", [&] { return server::setExtractedBlock(session_.extraction, vBlkID); });
}

HRESULT QueryVireoObject::setExtractedBlockWithBstr(BSTR BlkID)
{
    // Naming BlkID here makes Shell look for a NUL character first: the three characters "A", NUL,
    // "B" come back as E_INVALIDARG and session_.extraction stays as it was.
    return Shell("setExtractedBlockWithBstr", {{"BlkID", BlkID}},
                 [&] { return server::setExtractedBlockWithBstr(session_.extraction, BlkID); });
}

HRESULT QueryVireoObject::setBypassHier(LONG Value)
{
    session_.mode.bypassHier = Value != 0;
    return S_OK;
}

HRESULT QueryVireoObject::setHierList(VARIANT* vHierList)
{
    // Works on the same session_.extraction that both block setters are given.
    return Shell("setHierList", [&] { return server::setHierList(session_.extraction, vHierList); });
}

HRESULT QueryVireoObject::setRefreshPass(LONG Value)
{
    session_.mode.refreshPass = Value != 0;
    return S_OK;
}

HRESULT QueryVireoObject::setFromTarsel(LONG Value)
{
    session_.mode.fromTarsel = Value != 0;
    return S_OK;
}

}  // namespace qv::server
