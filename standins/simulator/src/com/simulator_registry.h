// The process-wide view of the stand-in: every application object alive,
// known by address only (the view holds no reference, so it keeps nothing
// alive), and one journal of the state-changing calls of all of them in the
// order received. A call stays in the journal until it is taken, so the calls
// of an application object that is already gone can still be read.
#pragma once

#include <string>

#include "com/recorded_call.h"
#include "qv/platform/com.h"

namespace qv::sim {

class SimulatorState;

// A number no other stand-in of this module had or will have (1, 2, 3...).
LONG NewSimulatorNumber();
// Entered by an application object's constructor and removed by its
// destructor; `identity` is its IUnknown.
void EnterSimulator(const IUnknown* identity, const SimulatorState* state);
void RemoveSimulator(const SimulatorState* state);

// Appends a call of simulator `number` to the journal.
void JournalCall(LONG number, RecordedCall call);
// The journalled calls of simulator `number`, one line each (LF-terminated),
// removed from the journal.
std::string TakeJournalOf(LONG number);

}  // namespace qv::sim
