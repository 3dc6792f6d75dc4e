// The installation environment: the simulator's engine folder and protected
// folders from the registry, the temporary folder, the working-folder choice of
// the exchanger design client, a running simulator that holds a given case, and
// the small file tests of the calculations. None of these logs; failures become
// empty text or false and the callers decide.
#pragma once

#include <string>

#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"
#include "qv/tree/file_tests.h"
#include "qv/tree/running_session.h"

namespace qv {

// Registry keys (HKEY_LOCAL_MACHINE) and values of the simulator release.
inline constexpr const char* kSimulatorRelease = "38.0";
inline constexpr const char* kInstallKeyPrefix = "SOFTWARE\\Quorvan\\Varnex\\";
inline constexpr const char* kInstallKeySuffix = "\\varnex";
inline constexpr const char* kInstallRootValue = "vxtop";
inline constexpr const char* kProtectedKey = "SOFTWARE\\Quorvan\\Varnex\\38.0\\mm";
inline constexpr const char* kProtectedValue = "mmtop";
inline constexpr const char* kCommonProtectedKey = "SOFTWARE\\Quorvan\\VxrSystem\\38.0\\mm";
inline constexpr const char* kCommonProtectedValue = "mmcommontop";

// "<vxtop><sep>xeq" when it names an existing folder or a non-empty file; else empty.
std::string EngineFolder();
// The user's temporary folder ending with the separator, or empty.
std::string TempFolder();
// Whether a file can really be created, written and deleted in `folder`.
bool FolderWritable(const std::string& folder);
// Whether `folder` is the mmtop or mmcommontop folder or lies below one of them.
bool InsideInstallation(const std::string& folder);
// True when `folder` (possibly replaced by the user's choice) is writable and
// outside the installation; false when the user gave up.
bool ChooseWorkingFolder(std::string& folder, bool isCompoundFile);

}  // namespace qv
