// The view object of this server process (qv/simulator/process_view.h).
#pragma once

#include "qv/simulator/process_view.h"

namespace qv::sim {

// The one view object of the process (never destroyed). Each strong
// connection a client holds to it holds the server process.
IUnknown* ProcessView();

}  // namespace qv::sim
