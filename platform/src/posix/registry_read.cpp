/*
 * Reads one REG_SZ value with two queries, the first for type and size, the second for the bytes;
 * a failure or another type returns false and leaves the output untouched.
 */
#include "posix/registry_read.h"

#include <vector>

namespace qv::platform {

bool ReadRegistryString(HKEY root, const std::string& path, const std::string& name, std::string& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0, type = REG_NONE;
    LSTATUS status = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
    std::vector<BYTE> buffer(size);
    if (status == ERROR_SUCCESS) status = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, buffer.data(), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return false;
    // The reported size counts the terminating null: "abc" gives 4, so 3 characters are kept.
    value.assign(reinterpret_cast<const char*>(buffer.data()), size ? size - 1 : 0);
    return true;
}

}  // namespace qv::platform
