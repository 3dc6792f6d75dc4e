// A simulator that already runs: found in the running object table by the case
// it holds, and asked for its release and working folder through its
// connection-info object. None of these logs; failures give false.
#pragma once

#include <string>

#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"

namespace qv {

// A running simulator in the running object table whose display name equals
// `path` (ignoring case) and whose release equals `version` (ignoring case).
bool FindRunningSession(const std::string& path, const std::string& version, ComPtr<IUnknown>& object);
// The working folder a simulator object reports.
bool SessionWorkingFolder(IUnknown* object, std::string& folder);

}  // namespace qv
