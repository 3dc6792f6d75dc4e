// The set-up calls a session sends to the client's data-extraction object when
// it attaches it. A failing call is logged and the opening goes on: the sink
// belongs to the client, and its errors never fail or escape an interface call.
#pragma once

#include "qv/tree/session.h"

namespace qv::server {

// Attaches `sink` as the session's extractSink (no reference of its own, no
// release on detach) and sends ResetExtract, SourceProgram and SelectSourceProgram.
void AttachSink(DispatchDriver& extractSink, IDispatch* sink);
// Tells the sink the path of the case file in use (SourceCasePath).
void SendSourceCasePath(DispatchDriver& extractSink, const CasePaths& paths);

}  // namespace qv::server
