// The connection-info object a running simulator hands out by the name
// "SimhostConnectInfo": its release and its working folder.
#pragma once

#include <memory>

#include "com/simulator_state.h"
#include "qv/contracts/sim_api.h"

namespace qv::sim {

// A new connection-info object over `state` (one reference, the caller's).
ISimConnectInfo* NewConnectInfo(std::shared_ptr<SimulatorState> state);

}  // namespace qv::sim
