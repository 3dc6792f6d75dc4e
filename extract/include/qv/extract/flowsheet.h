// The extraction driver: GetFlowSheetData checks once per process that the open
// case has results, reads its component list, and pushes the flowsheet (whole,
// or only the blocks the client selected) into the client's data-extraction
// object.
#pragma once

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv {

// Reads the client mode and the tree, runs the case through the simulator when
// needed, and writes the extraction state and the sink. S_OK, or E_FAIL when
// there is no simulator, the case has no usable results or no component list.
// Never throws; problems with single objects are logged and never change the
// result.
HRESULT GetFlowSheetData(CQueryVireo& session);

// Fills componentIds and componentCount from the first material stream with a
// composition, else from the conventional components of the specifications.
bool ReadComponentInfo(const SimTree& tree, ExtractionState& extraction);

// Forgets that the run status was checked; called when a session object is
// destroyed so that the next extraction checks again.
void ResetRunStatusChecked();

}  // namespace qv
