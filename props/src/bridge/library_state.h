// The process-wide state of the property library: the run state and the bound
// entry points, shared by every session in the process.
#pragma once

#include "qv/platform/system.h"
#include "qv/props/property_computation.h"

namespace qv::library_state {

// Binds the entry points of `module` with `bind` unless they are those of the
// module bound last (the binding is kept until ResetLibraryState).
void BindEntryPointsOnce(HMODULE module, void (*bind)(HMODULE, PropertyLibraryEntryPoints&));
// A change of the run state drops the prepared streams of the run before.
void SetState(LibraryRunState state);

}  // namespace qv::library_state
