// The process-wide view of the simulator stand-ins, read through the plain C
// functions the stand-in module exports: every stand-in in this process,
// whoever made it (this program, or the server for a case it opens). While
// the module is not loaded no stand-in exists and the view is empty.
#pragma once

#include <cstdint>

#include "json_text.h"
#include "qv/platform/com.h"

namespace qvclient {

// Node and list objects of the stand-ins alive in the process.
LONG StandInLiveReferences();
// Calls made so far on the simulator interfaces of the stand-ins in the
// process; 0 before the module is loaded.
std::uint64_t StandInOperations();
// The state-changing calls every stand-in received since the last take, in
// the order received, also of stand-ins already released; each record is the
// stand-in's own JSON object with "simulator": its number.
Json TakeStandInCalls();
// [{"simulator", "visible", "highlights"}] of each live stand-in, by number.
Json StandInStates();
// The number of the stand-in `object` belongs to; 0 when it is none.
LONG StandInNumber(IUnknown* object);

}  // namespace qvclient
