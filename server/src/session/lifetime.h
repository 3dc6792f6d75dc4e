// The end of a session: what the QueryVireo object's destruction releases and
// resets, in order.
#pragma once

#include "qv/tree/session.h"

namespace qv::server {

// Releases the simulator (hiding it first when this session started it and the
// client never showed it; the document is never closed), frees the component
// list, closes and unloads the property library, resets the process-wide state
// shared by all sessions and empties every map. The data-extraction object stays
// attached; the caller detaches it last.
void EndSession(SimConnection& connection, ExtractionState& extraction, PropertyLibrary& library);

}  // namespace qv::server
