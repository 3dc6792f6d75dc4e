// Type-library registration without type libraries: the keys the system's
// RegisterTypeLib writes, from the library's description. Versions are keys
// in hexadecimal ("26.0" for 38.0), as the system writes them; the help folder
// is the module's folder, as the system records it when none is given.
#include "qv/platform/type_library.h"

#include <cstdio>

#include "qv/platform/registry.h"
#include "qv/platform/system.h"

namespace qv::sys {

namespace {

// The universal marshaler of dual and [oleautomation] interfaces.
constexpr const char* kUniversalMarshaler = "{00020424-0000-0000-C000-000000000046}";
// LIBFLAG_FHASDISKIMAGE: the library was read from a file.
constexpr const char* kLibraryFlags = "8";
constexpr const char* kPlatformKey = sizeof(void*) == 8 ? "win64" : "win32";

std::string Braced(REFGUID guid)
{
    OLECHAR text[40] = {};
    StringFromGUID2(guid, text, 40);
    return Narrow(text, 38);
}

std::string VersionKey(const TypeLibraryKeys& library)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x.%x", library.major, library.minor);
    return "TypeLib\\" + Braced(library.libid) + "\\" + text;
}

bool SetText(const std::string& key, const char* name, const std::string& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const LSTATUS status = RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                          static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

}  // namespace

HRESULT RegisterTypeLibrary(const std::string& modulePath, const TypeLibraryKeys& library)
{
    const std::string version = VersionKey(library);
    const std::size_t folderEnd = LastSeparator(modulePath);
    const std::string folder = folderEnd == std::string::npos ? std::string() : modulePath.substr(0, folderEnd);
    bool ok = SetText(version, nullptr, library.helpString) &&
              SetText(version + "\\0\\" + kPlatformKey, nullptr, modulePath) &&
              SetText(version + "\\FLAGS", nullptr, kLibraryFlags) && SetText(version + "\\HELPDIR", nullptr, folder);
    const std::string versionText = version.substr(version.rfind('\\') + 1);
    for (const TypeLibraryKeys::Interface& i : library.interfaces) {
        const std::string key = "Interface\\" + Braced(i.iid);
        ok = ok && SetText(key, nullptr, i.name) && SetText(key + "\\ProxyStubClsid", nullptr, kUniversalMarshaler) &&
             SetText(key + "\\ProxyStubClsid32", nullptr, kUniversalMarshaler) &&
             SetText(key + "\\TypeLib", nullptr, Braced(library.libid)) &&
             SetText(key + "\\TypeLib", "Version", versionText);
    }
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryKeys& library)
{
    for (const TypeLibraryKeys::Interface& i : library.interfaces)
        RegDeleteTreeA(HKEY_CLASSES_ROOT, ("Interface\\" + Braced(i.iid)).c_str());
    const LSTATUS status = RegDeleteTreeA(HKEY_CLASSES_ROOT, VersionKey(library).c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, ("TypeLib\\" + Braced(library.libid)).c_str());  // fails while others are left
    return status == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT ModuleTypeInfo(const std::string&, REFGUID, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    return TYPE_E_CANTLOADLIBRARY;
}

}  // namespace qv::sys
