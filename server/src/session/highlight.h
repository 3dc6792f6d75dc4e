// Highlighting blocks or streams in the simulator's flowsheet window.
#pragma once

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv::server {

// Highlights each id of `objectList` (split at `separator`) found as a path
// below Data\Blocks (kind text beginning with "Block", any case) or
// Data\Streams; unknown ids are skipped. E_FAIL without a connection, without
// that node, or when the list holds no id.
HRESULT HighLightObject(const SimConnection& connection, const char* objectList, const char* separator,
                        const char* kind);
HRESULT ClearHighLight(const SimConnection& connection);

}  // namespace qv::server
