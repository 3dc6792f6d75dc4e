// The session's hold on the property library: loaded from the engine folder at
// open, closed and unloaded with the session.
#pragma once

#include "qv/tree/session.h"

namespace qv::server {

inline constexpr const char* kPropertyLibraryFile = "tarselintpropcomp.dll";

// Loads the library by its file name with the engine folder as the current
// directory (restored afterwards). Keeps a library the session already holds.
bool LoadPropertyLibrary(PropertyLibrary& library);
// Ends the library run (CLOSEPDF, when the library exports it) and unloads it.
void UnloadPropertyLibrary(PropertyLibrary& library);

}  // namespace qv::server
