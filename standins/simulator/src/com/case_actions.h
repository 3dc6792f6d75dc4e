// What the running simulator does to its case when asked to run it or to
// export its problem definition file, as the case's directives say.
#pragma once

#include <string>

#include "qv/platform/com.h"
#include "qv/simulator/case_document.h"

namespace qv::sim {

// `% run`: the case no longer needs a run (bit 0x200000 of Data's status is
// cleared), Data\Results Summary gets the run status and ITDATE a new time
// stamp. False, with nothing changed, for `% run fail` or an empty document.
bool RunLoadedCase(CaseDocument& doc);
// `% export`: the problem definition file written (S_OK), written empty, or
// refused (E_FAIL, the reason in `error`).
HRESULT ExportProblemDefinition(const CaseDocument& doc, const std::string& path, std::string& error);

}  // namespace qv::sim
