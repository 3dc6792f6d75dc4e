// Turning a case file or case text into a loaded case: the parsed document,
// the working folder the simulator reports, and the folder a .vxwz archive
// was unpacked into.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qv/simulator/case_document.h"

namespace qv::sim {

struct LoadedCase {
    std::shared_ptr<CaseDocument> document = std::make_shared<CaseDocument>();
    std::string path;            // the case file as opened; empty for text and the empty document
    bool reportsFolder = false;  // whether GetWorkingFolder answers
    std::string workingFolder;   // without a trailing separator
    std::string unpackFolder;    // created for a .vxwz; removed with the case
};

// Loads a case file; a .vxwz (any letter case) is unpacked into a fresh folder
// under the temporary folder first. False with the error lines otherwise.
bool LoadCaseFile(const std::string& path, LoadedCase& out, std::string& error);
// Loads case text; `sourceName` names it in errors and gives the default
// working folder (its folder; none when it has no folder).
bool LoadCaseText(std::string_view text, const std::string& sourceName, LoadedCase& out, std::string& error);
// Removes the unpack folder of a case that is no longer loaded.
void DiscardCase(LoadedCase& loaded);

}  // namespace qv::sim
