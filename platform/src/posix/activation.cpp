// Class activation from the registry:
//   HKCR\<ProgID>\CLSID            default value = "{clsid}" (CurVer is not followed,
//                                  as the system does not follow it)
//   HKCR\CLSID\{clsid}\InprocServer32  default value = module path
//   HKCR\CLSID\{clsid}\LocalServer32   default value = module path
// There are no server processes here: a local server is a module exporting
// DllGetClassObject, activated in-process exactly like an in-process server.
// Loaded modules stay loaded for the life of the process (objects they made
// may outlive any one activation).
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

#include "posix/registry_read.h"
#include "qv/platform/com.h"
#include "qv/platform/system.h"

using qv::platform::ReadRegistryString;

namespace {

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

std::string GuidText(REFGUID guid)
{
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return qv::sys::Narrow(text, 38);
}

// The module path of a server key; a value in quotes (a command line) gives
// the quoted part.
std::string ServerModulePath(const std::string& value)
{
    if (value.size() > 1 && value[0] == '"') {
        std::size_t close = value.find('"', 1);
        if (close != std::string::npos) return value.substr(1, close - 1);
    }
    return value;
}

// Loads a server module once per process and keeps it.
HMODULE LoadServerModule(const std::string& path)
{
    static std::mutex lock;
    static std::map<std::string, HMODULE> loaded;
    std::lock_guard<std::mutex> guard(lock);
    auto it = loaded.find(path);
    if (it != loaded.end()) return it->second;
    HMODULE module = qv::sys::LoadModule(path);
    if (module) loaded[path] = module;
    return module;
}

// The first server key of the requested contexts that is registered.
bool FindServer(REFCLSID clsid, DWORD context, std::string& modulePath)
{
    constexpr struct {
        DWORD context;
        const char* key;
    } kServerKeys[] = {{CLSCTX_INPROC_SERVER, "InprocServer32"}, {CLSCTX_LOCAL_SERVER, "LocalServer32"}};
    std::string classKey = "CLSID\\" + GuidText(clsid) + "\\";
    for (const auto& server : kServerKeys) {
        std::string value;
        if ((context & server.context) && ReadRegistryString(HKEY_CLASSES_ROOT, classKey + server.key, "", value)) {
            modulePath = ServerModulePath(value);
            return true;
        }
    }
    return false;
}

bool ReadProgIdClsid(const std::string& progId, CLSID& clsid)
{
    std::string text;
    // Only the braced form: a ProgID here could lead back to this ProgID.
    return ReadRegistryString(HKEY_CLASSES_ROOT, progId + "\\CLSID", "", text) && !text.empty() && text[0] == '{' &&
           CLSIDFromString(qv::sys::Widen(text).c_str(), &clsid) == S_OK;
}

}  // namespace

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid)
{
    if (!lpszProgID || !lpclsid) return E_INVALIDARG;
    *lpclsid = IID_NULL;
    std::string progId = qv::sys::Narrow(lpszProgID, std::wcslen(lpszProgID));
    if (progId.empty()) return CO_E_CLASSSTRING;
    if (ReadProgIdClsid(progId, *lpclsid)) return S_OK;
    *lpclsid = IID_NULL;
    return CO_E_CLASSSTRING;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv)
{
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    std::string modulePath;
    if (!FindServer(rclsid, dwClsContext, modulePath)) return REGDB_E_CLASSNOTREG;
    HMODULE module = LoadServerModule(modulePath);
    if (!module) return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<DllGetClassObjectFunction>(qv::sys::ModuleSymbol(module, "DllGetClassObject"));
    if (!entry) return CO_E_ERRORINDLL;
    HRESULT hr = entry(rclsid, riid, ppv);
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv)
{
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    // An aggregated object can only be asked for its inner IUnknown.
    if (pUnkOuter && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}
