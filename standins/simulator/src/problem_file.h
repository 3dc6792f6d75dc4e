// The problem definition file the simulator exports for the property library
// (ExportCaseFile kind 15, ExportProblemFile).
#pragma once

#include <string>

#include "qv/simulator/case_document.h"

namespace qv::sim {

// Writes the problem definition file of `document` to `path`; false with the
// reason in `error` when it cannot be written.
bool WriteProblemDefinitionFile(const CaseDocument& document, const std::string& path, std::string& error);

}  // namespace qv::sim
