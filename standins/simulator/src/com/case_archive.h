// Unpacking a .vxwz case archive: a zip holding one .vxw at its top level
// plus the files the case needs.
#pragma once

#include <string>

namespace qv::sim {

// Unpacks `archive` into a new folder under the temporary folder. On success
// `folder` is that folder and `casePath` the .vxw inside it. Entries with an
// absolute path or a ".." part are refused before anything is written; on any
// failure the folder is removed and `error` says why.
bool UnpackCaseArchive(const std::string& archive, std::string& folder, std::string& casePath, std::string& error);

}  // namespace qv::sim
