// Registration of QueryVireo under HKEY_CLASSES_ROOT: the type library
// QVARNEXLib embedded in the module, through the system's type-library
// registration (which also registers IQueryVireo for the universal marshaler),
// then the registration script below with %MODULE%, %VERSION%, %CLSID% and
// %LIBID% filled in.
#include <string>

#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qv/platform/type_library.h"
#include "qv/server/com_server.h"
#include "qvarnex/query_vireo.h"
#include "qvarnex/type_library.h"

namespace qv::server {

namespace {

struct ScriptLine {
    const char* key;
    const char* valueName;  // null: the key's default value
    const char* value;      // null: the key only
};

constexpr ScriptLine kRegistrationScript[] = {
    {"QVarnex.QueryVireo.%VERSION%", nullptr, "QueryVireo Class"},
    {"QVarnex.QueryVireo.%VERSION%\\CLSID", nullptr, "{%CLSID%}"},
    {"QVarnex.QueryVireo", nullptr, "QueryVireo Class"},
    // The class of the version-independent ProgID: the system reads this key,
    // not CurVer, to resolve the ProgID.
    {"QVarnex.QueryVireo\\CLSID", nullptr, "{%CLSID%}"},
    {"QVarnex.QueryVireo\\CurVer", nullptr, "QVarnex.QueryVireo.%VERSION%"},
    {"CLSID\\{%CLSID%}", nullptr, "QueryVireo Class"},
    {"CLSID\\{%CLSID%}\\ProgID", nullptr, "QVarnex.QueryVireo.%VERSION%"},
    {"CLSID\\{%CLSID%}\\VersionIndependentProgID", nullptr, "QVarnex.QueryVireo"},
    {"CLSID\\{%CLSID%}\\Programmable", nullptr, nullptr},
    {"CLSID\\{%CLSID%}\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\{%CLSID%}\\InprocServer32", "ThreadingModel", "Apartment"},
    {"CLSID\\{%CLSID%}\\TypeLib", nullptr, "{%LIBID%}"},
    {"CLSID\\{%CLSID%}\\Version", nullptr, "%VERSION%"},
};

// The keys the script owns, each removed with its subtree.
constexpr const char* kScriptRoots[] = {
    "QVarnex.QueryVireo.%VERSION%",
    "QVarnex.QueryVireo",
    "CLSID\\{%CLSID%}",
};

constexpr const char* kVersion = "38.0";

// A GUID in registry text form without braces.
std::string GuidText(const GUID& guid)
{
    OLECHAR wide[40] = {};
    int length = StringFromGUID2(guid, wide, 40);
    if (length < 3) return {};
    std::string braced = sys::Narrow(wide, static_cast<std::size_t>(length - 1));
    return braced.substr(1, braced.size() - 2);
}

struct Substitutions {
    std::string module;
    std::string clsid = GuidText(qvarnex::CLSID_QueryVireo);
    std::string libid = GuidText(qvarnex::LIBID_QVARNEXLib);
};

void ReplaceAll(std::string& text, const std::string& mark, const std::string& replacement)
{
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + replacement.size()))
        text.replace(at, mark.size(), replacement);
}

std::string Expand(const char* text, const Substitutions& with)
{
    std::string out = text;
    ReplaceAll(out, "%MODULE%", with.module);
    ReplaceAll(out, "%VERSION%", kVersion);
    ReplaceAll(out, "%CLSID%", with.clsid);
    ReplaceAll(out, "%LIBID%", with.libid);
    return out;
}

bool WriteKey(const std::string& key, const char* valueName, const char* value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    LSTATUS status = ERROR_SUCCESS;
    if (value) {
        status = RegSetValueExA(handle, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>(std::string(value).size() + 1));
    }
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

// QVARNEXLib as its registration sees it.
sys::TypeLibraryKeys LibraryKeys()
{
    return {qvarnex::LIBID_QVARNEXLib,
            qvarnex::kTypeLibraryMajor,
            qvarnex::kTypeLibraryMinor,
            std::string(qvarnex::kTypeLibraryHelp),
            {{qvarnex::IID_IQueryVireo, std::string(qvarnex::kInterfaceName)}}};
}

}  // namespace

HRESULT RegisterServer(const std::string& modulePath)
{
    const Substitutions with{modulePath};
    const HRESULT library = sys::RegisterTypeLibrary(modulePath, LibraryKeys());
    if (FAILED(library)) return library;
    RegDeleteTreeA(HKEY_CLASSES_ROOT, Expand("CLSID\\{%CLSID%}", with).c_str());
    for (const ScriptLine& line : kRegistrationScript) {
        const std::string value = line.value ? Expand(line.value, with) : std::string();
        if (!WriteKey(Expand(line.key, with), line.valueName, line.value ? value.c_str() : nullptr))
            return E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT UnregisterServer()
{
    const Substitutions with;
    for (const char* root : kScriptRoots) RegDeleteTreeA(HKEY_CLASSES_ROOT, Expand(root, with).c_str());
    sys::UnregisterTypeLibrary(LibraryKeys());
    return S_OK;
}

}  // namespace qv::server
