// The registration of "Vxwn.Document": its ProgIDs, the class as a local
// server, and the case-file extensions (so that a file moniker binds a case
// file).
#include <string>
#include <utility>

#include "com/object_base.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"

namespace qv::sim {

namespace {

constexpr const char* kProgIdText = "Vxwn.Document";
constexpr const char* kVersionedProgIdText = "Vxwn.Document.38.0";
constexpr const char* kDescription = "Vxwn Document";

// One default value to write: the key below HKEY_CLASSES_ROOT ("$CLSID" stands
// for the class key "CLSID\{...}") and its text ("$CLSID" for the braced
// class id, "$SERVER" for the local server).
struct RegistryEntry {
    const char* key;
    const char* value;
};

constexpr RegistryEntry kClassEntries[] = {
    {"Vxwn.Document", kDescription},
    {"Vxwn.Document\\CLSID", "$CLSID"},
    {"Vxwn.Document\\CurVer", kVersionedProgIdText},
    {"Vxwn.Document.38.0", kDescription},
    {"Vxwn.Document.38.0\\CLSID", "$CLSID"},
    {"$CLSID", kDescription},
    {"$CLSID\\LocalServer32", "$SERVER"},
    {"$CLSID\\ProgID", kVersionedProgIdText},
    {"$CLSID\\VersionIndependentProgID", kProgIdText},
};

std::string ClassIdText()
{
    OLECHAR text[64] = {};
    StringFromGUID2(CLSID_VxwnDocument, text, 64);
    return qv::sys::Narrow(std::wstring(text));
}

// A key or value of the table with its tokens filled in: "$CLSID" by
// `classText` (the class key for keys, the class id for values), "$SERVER" by
// the local server.
std::string Expand(const char* text, const std::string& classText, const std::string& server)
{
    std::string out = text;
    for (const auto& [token, replacement] : {std::pair<std::string, const std::string&>{"$SERVER", server},
                                             std::pair<std::string, const std::string&>{"$CLSID", classText}}) {
        const std::size_t at = out.find(token);
        if (at != std::string::npos) out.replace(at, token.size(), replacement);
    }
    return out;
}

bool SetDefaultValue(const std::string& key, const std::string& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

std::string DefaultValue(const std::string& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
    char buffer[261] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LONG status = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : std::string();
}

}  // namespace

HRESULT RegisterSimulatorClass(const std::string& localServer)
{
    return Guarded([&] {
        const std::string classId = ClassIdText();
        for (const RegistryEntry& e : kClassEntries)
            if (!SetDefaultValue(Expand(e.key, "CLSID\\" + classId, localServer),
                                 Expand(e.value, classId, localServer)))
                return E_ACCESSDENIED;
        for (const char* extension : kCaseExtensions)
            if (!SetDefaultValue(extension, kProgIdText)) return E_ACCESSDENIED;
        return S_OK;
    });
}

HRESULT UnregisterSimulatorClass()
{
    return Guarded([] {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kProgIdText);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kVersionedProgIdText);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + ClassIdText()).c_str());
        // An extension is removed only while it still points at this class.
        for (const char* extension : kCaseExtensions)
            if (DefaultValue(extension) == kProgIdText) RegDeleteTreeA(HKEY_CLASSES_ROOT, extension);
        return S_OK;
    });
}

}  // namespace qv::sim
