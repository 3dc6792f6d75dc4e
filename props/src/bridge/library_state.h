// The process-wide state of the property library: the run state and the bound
// entry points, shared by every session in the process.
#pragma once

#include "qv/props/property_computation.h"

namespace qv::library_state {

PropertyLibraryEntryPoints& MutableEntryPoints();
void SetState(int state);

}  // namespace qv::library_state
