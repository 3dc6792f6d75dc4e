/*
 * Collects the block and hierarchy ids a client passes in and guards methods that need a
 * simulator. VARIANT arguments go through one path: dereference, read as strings, check, then add.
 * The list is touched only after the whole argument has passed.
 */
#include "session/settings.h"

#include <vector>

#include "com/automation_values.h"
#include "com/text_arguments.h"
#include "qv/platform/system.h"
#include "qv/platform/variant.h"
#include "session/messages.h"

namespace qv::server {

namespace {

// The strings of a BSTR or of a one-dimensional BSTR array.
bool IdsOf(const VARIANT& value, std::vector<std::string>& ids)
{
    if (value.vt == VT_BSTR) {
        ids.push_back(sys::FromBstr(value.bstrVal));
        return true;
    }
    // The type must match exactly, so an array of VARIANTs is refused even when its elements hold
    // strings.
    return value.vt == (VT_ARRAY | VT_BSTR) && value.parray && ReadArray(&value.parray, ids);
}

}  // namespace

HRESULT AddIdsFromVariant(NameMap& list, const VARIANT* ids, const char* method, const char* argument)
{
    // A null reference is turned away before VariantCopyInd would follow it.
    if (!ids || ((ids->vt & VT_BYREF) && !ids->byref)) return E_INVALIDARG;
    // A by-reference argument is read through its reference.
    Variant value;
    std::vector<std::string> found;
    // The copy removes one level of reference: VT_BYREF | VT_BSTR reaches IdsOf as plain VT_BSTR.
    // The caller's VARIANT is only read, despite the cast.
    const bool read =
        SUCCEEDED(VariantCopyInd(value.Receive(), const_cast<VARIANT*>(ids))) && IdsOf(value.Get(), found);
    if (!read) return E_INVALIDARG;
    // Checking all ids before the first Add keeps a bad one from leaving half a list.
    if (RefuseNulTexts(method, argument, found) != S_OK) return E_INVALIDARG;
    for (const std::string& id : found) list.Add(id);
    return S_OK;
}

HRESULT setExtractedBlock(ExtractionState& extraction, VARIANT* vBlkID)
{
    return AddIdsFromVariant(extraction.extractBlockList, vBlkID, "setExtractedBlock", "vBlkID");
}

HRESULT setExtractedBlockWithBstr(ExtractionState& extraction, BSTR BlkID)
{
    extraction.extractBlockList.Add(sys::FromBstr(BlkID));
    return S_OK;
}

HRESULT setHierList(ExtractionState& extraction, VARIANT* vHierList)
{
    return AddIdsFromVariant(extraction.hierList, vHierList, "setHierList", "vHierList");
}

HRESULT GetVXPDFpath(const CasePaths& paths, BSTR* bVXPDFloc)
{
    if (!bVXPDFloc) return E_POINTER;
    *bVXPDFloc = sys::ToBstr(paths.vxpdfPath);
    // The caller owns the new string and frees it.
    return S_OK;
}

bool ConnectionGuard(const SimConnection& connection)
{
    if (connection.simhost) return true;
    ShowMessage(kMsgNoConnection);
    return false;
}

}  // namespace qv::server
