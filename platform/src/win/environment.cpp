// The current folder and the environment over Win32.
#include <windows.h>

#include <vector>

#include "qv/platform/system.h"

namespace qv::sys {

std::string CurrentDirectory()
{
    // Called without a buffer, the function returns the size it needs, including the terminating
    // null. The second call returns the length without it, or a needed size if the folder's path
    // grew in between; a result that does not fit the buffer gives an empty string.
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> buffer(size + 1);
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    return length == 0 || length >= buffer.size() ? std::string() : std::string(buffer.data(), length);
}

bool ChangeDirectory(const std::string& folder) { return NameablePath(folder) && SetCurrentDirectoryA(folder.c_str()); }

std::string GetEnv(const std::string& name)
{
    if (name.empty()) return {};
    DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    // A variable that is not set ends here. One set to an empty value has size 1, then length 0
    // below, so callers get an empty string either way.
    if (size == 0) return {};
    std::vector<char> buffer(size);
    DWORD length = GetEnvironmentVariableA(name.c_str(), buffer.data(), size);
    return length == 0 || length >= size ? std::string() : std::string(buffer.data(), length);
}

bool SetEnv(const std::string& name, const std::string& value)
{
    // The equals sign separates name and value in the environment block, so a name may not contain
    // one.
    return !name.empty() && name.find('=') == std::string::npos && SetEnvironmentVariableA(name.c_str(), value.c_str());
}

// GetTempPath reads TMP first, then TEMP.
bool SetTempPath(const std::string& folder) { return SetEnv("TMP", folder) && SetEnv("TEMP", folder); }

char PathListSeparator() { return ';'; }

}  // namespace qv::sys
