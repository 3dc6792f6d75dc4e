// The setters and getters of a session that need no simulator connection, and
// the connection guard of the methods that do.
#pragma once

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv::server {

// Adds the ids of a VARIANT holding one BSTR or an array of BSTRs to `list`;
// E_INVALIDARG for any other content, and with a warning naming `method` and
// `argument` for an id that holds a NUL character (the list is then unchanged).
HRESULT AddIdsFromVariant(NameMap& list, const VARIANT* ids, const char* method, const char* argument);
HRESULT setExtractedBlock(ExtractionState& extraction, VARIANT* vBlkID);
HRESULT setExtractedBlockWithBstr(ExtractionState& extraction, BSTR BlkID);
HRESULT setHierList(ExtractionState& extraction, VARIANT* vHierList);
HRESULT GetVXPDFpath(const CasePaths& paths, BSTR* bVXPDFloc);

// False, after the message box "Connection to QueryVireo is not available.!",
// when the session holds no simulator.
bool ConnectionGuard(const SimConnection& connection);

}  // namespace qv::server
