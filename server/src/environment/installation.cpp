// The simulator's installation as the registry describes it: the engine folder
// below vxtop, and the protected folders mmtop and mmcommontop.
#include <optional>

#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qv/server/environment.h"
#include "text.h"

namespace qv {

namespace {

// Registry texts are read into a buffer of 261 bytes, as the installer writes them.
constexpr DWORD kRegistryTextBuffer = 261;

std::optional<std::string> ReadMachineText(const std::string& key, const char* valueName)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::nullopt;
    char buffer[kRegistryTextBuffer] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = REG_NONE;
    LSTATUS status = RegQueryValueExA(handle, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    return std::string(buffer);
}

std::string ProtectedFolder(const char* key, const char* valueName)
{
    return ReadMachineText(key, valueName).value_or("");
}

}  // namespace

std::string EngineFolder()
{
    std::string key = std::string(kInstallKeyPrefix) + kSimulatorRelease + kInstallKeySuffix;
    std::optional<std::string> root = ReadMachineText(key, kInstallRootValue);
    if (!root) return {};
    std::string folder = server::JoinPath(*root, "xeq");
    if (sys::IsFolder(folder) || sys::FileSize(folder) > 0) return folder;
    return {};
}

bool InsideInstallation(const std::string& folder)
{
    const std::string installation = ProtectedFolder(kProtectedKey, kProtectedValue);
    const std::string common = ProtectedFolder(kCommonProtectedKey, kCommonProtectedValue);
    auto matches = [&](const std::string& candidate) {
        return server::EqualsNoCase(candidate, installation) || server::EqualsNoCase(candidate, common);
    };
    if (matches(folder)) return true;
    // Walk up one folder at a time. A text cut down to nothing (the part before
    // a leading "/") is no folder, so it never matches an absent value.
    std::string candidate = folder;
    for (std::size_t cut = sys::LastSeparator(candidate); cut != std::string::npos && cut > 0;
         cut = sys::LastSeparator(candidate)) {
        candidate.resize(cut);
        if (matches(candidate)) return true;
    }
    return false;
}

}  // namespace qv
