// The loadable module of the simulator stand-in: the class factory of
// "Vxwn.Document" and its self-registration (ProgIDs, the class as a local
// server at this module's path, and the case-file extensions, so that a file
// moniker binds a case file), plus the process-wide view of every stand-in it
// made (qv/simulator/module_view.h).
#include <string>
#include <utility>

#include "qv/platform/com.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qv/simulator/module_view.h"
#include "qv/simulator/standin.h"

namespace {

using qv::sim::CLSID_VxwnDocument;

constexpr const char* kProgId = "Vxwn.Document";
constexpr const char* kVersionedProgId = "Vxwn.Document.38.0";
constexpr const char* kDescription = "Vxwn Document";

// One default value to write: the key below HKEY_CLASSES_ROOT ("$CLSID" stands
// for the class key "CLSID\{...}") and its text ("$CLSID" for the braced
// class id, "$MODULE" for this module's path).
struct RegistryEntry {
    const char* key;
    const char* value;
};

constexpr RegistryEntry kClassEntries[] = {
    {"Vxwn.Document", kDescription},
    {"Vxwn.Document\\CLSID", "$CLSID"},
    {"Vxwn.Document\\CurVer", kVersionedProgId},
    {"Vxwn.Document.38.0", kDescription},
    {"Vxwn.Document.38.0\\CLSID", "$CLSID"},
    {"$CLSID", kDescription},
    {"$CLSID\\LocalServer32", "$MODULE"},
    {"$CLSID\\ProgID", kVersionedProgId},
    {"$CLSID\\VersionIndependentProgID", kProgId},
};

std::string ClassIdText()
{
    OLECHAR text[64] = {};
    StringFromGUID2(CLSID_VxwnDocument, text, 64);
    return qv::sys::Narrow(std::wstring(text));
}

// A key or value of the table with its tokens filled in: "$CLSID" by
// `classText` (the class key for keys, the class id for values), "$MODULE" by
// this module's path.
std::string Expand(const char* text, const std::string& classText, const std::string& modulePath)
{
    std::string out = text;
    for (const auto& [token, replacement] : {std::pair<std::string, const std::string&>{"$MODULE", modulePath},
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

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_VxwnDocument)) return CLASS_E_CLASSNOTAVAILABLE;
    return qv::sim::GetSimulatorClassFactory(iid, out);
}

STDAPI DllCanUnloadNow()
{
    return qv::sim::LiveServerObjects() == 0 && qv::sim::LiveReferences() == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    try {
        const std::string classId = ClassIdText();
        const std::string modulePath = qv::sys::ModulePath(reinterpret_cast<const void*>(&DllRegisterServer));
        for (const RegistryEntry& e : kClassEntries)
            if (!SetDefaultValue(Expand(e.key, "CLSID\\" + classId, modulePath), Expand(e.value, classId, modulePath)))
                return E_ACCESSDENIED;
        for (const char* extension : qv::sim::kCaseExtensions)
            if (!SetDefaultValue(extension, kProgId)) return E_ACCESSDENIED;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

STDAPI DllUnregisterServer()
{
    try {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kProgId);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kVersionedProgId);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, ("CLSID\\" + ClassIdText()).c_str());
        // An extension is removed only while it still points at this class.
        for (const char* extension : qv::sim::kCaseExtensions)
            if (DefaultValue(extension) == kProgId) RegDeleteTreeA(HKEY_CLASSES_ROOT, extension);
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

STDAPI_(LONG) VxwnLiveReferences() { return qv::sim::LiveReferences(); }

STDAPI_(LONG) VxwnLiveSimulators() { return qv::sim::LiveSimulators(); }

STDAPI VxwnOperations(std::uint64_t* count)
{
    if (!count) return E_POINTER;
    *count = qv::sim::Operations();
    return S_OK;
}

STDAPI VxwnTakeRecordedCalls(BSTR* jsonLines) { return qv::sim::TakeAllRecordedCalls(jsonLines); }

STDAPI VxwnSimulatorStates(BSTR* jsonLines) { return qv::sim::SimulatorStates(jsonLines); }

STDAPI VxwnSimulatorNumber(IUnknown* object, LONG* number) { return qv::sim::SimulatorNumber(object, number); }
