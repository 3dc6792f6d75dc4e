// The installation environment: the simulator's engine folder and protected
// folders from the registry, the temporary folder, the working-folder choice of
// the exchanger design client, a running simulator that holds a given case, and
// the small file tests of the calculations. None of these logs; failures become
// empty text or false and the callers decide.
#pragma once

#include <string>

#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"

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
bool ChooseWorkingFolder(std::string& folder, int isCompoundFile);
// A running simulator in the running object table whose display name equals
// `path` (ignoring case) and whose release equals `version` (ignoring case).
bool FindRunningSession(const std::string& path, const std::string& version, ComPtr<IUnknown>& object);
// The working folder a simulator object reports.
bool SessionWorkingFolder(IUnknown* object, std::string& folder);

// False when the path is empty or unreadable, a file of size 0, or a folder
// while `filesOnly` is true.
bool FileUsable(const std::string& path, bool filesOnly);
// True only when another holder keeps the file open without sharing.
bool FileInUse(const std::string& path);
// False only when the existing file cannot be opened for writing (access denied).
bool FileWritable(const std::string& path);

}  // namespace qv
