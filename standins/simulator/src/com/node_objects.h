// Tree nodes and child lists handed out by the stand-in. Each object is made
// per lookup, keeps the document it came from alive, and counts itself in the
// process-wide live references.
#pragma once

#include <memory>

#include "com/simulator_state.h"
#include "qv/contracts/sim_api.h"

namespace qv::sim {

// A new node object for `node` of `document` (one reference, the caller's);
// the nodes and lists reached from it share its state and document.
ISimNode* NewNodeObject(std::shared_ptr<SimulatorState> state, std::shared_ptr<CaseDocument> document, NodeId node);

}  // namespace qv::sim
