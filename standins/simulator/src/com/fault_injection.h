// Faults the stand-in makes on request, so that tests see how a caller copes
// with a simulator that fails: call N of one kind, counted from the moment
// the fault is armed, fails with E_FAIL or returns a VARIANT of another type
// (FaultSpec, case_document.h). Reads are GetNodeName, GetNodeValue and
// GetValueInUnits; lookups LookupPath and ListItem; list calls GetChildren,
// ListCount, ListDimensionSize and ListLabel; attribute reads
// GetNodeAttribute. A fault is armed when a case loads, from the case's
// `% fault` directive, else from the environment variable QVARNEX_SIM_FAULT
// (none when neither is there); one fault at a time, process-wide.
#pragma once

#include <string>

#include "qv/platform/com.h"

namespace qv::sim {

enum class CallKind { Read, Lookup, List, Attribute };

// Arms the fault a loaded case asks for (`directive`, else the environment).
void ArmFaultForCase(const std::string& directive);

// What the call a fault hits does: fail, or return a value of `type`.
struct FaultHit {
    bool retype = false;
    VARTYPE type = VT_EMPTY;
};

// Counts one call of `kind`: true when it is the one the fault hits.
bool FaultyCall(CallKind kind, FaultHit& hit);

}  // namespace qv::sim
