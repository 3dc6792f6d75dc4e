// A loadable module that serves the simulator stand-in under the simulator's
// ProgIDs for the server tests, and keeps a reference to the last simulator it
// created so that a test can see what the server asked of a simulator the
// server started itself.
#include "qv/platform/com_ptr.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"
#include "spy_simulator.h"

namespace {

// Holds a reference until QvSpyTakeLastCreated hands it over or the next creation replaces it, so
// it must be taken before live references are counted.
qv::ComPtr<qv::ISimhost> lastCreated;

class SpyFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The factory is a static object that is never freed, so the counts are constants and
    // QueryInterface adds no reference.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override
    {
        if (outer) return CLASS_E_NOAGGREGATION;
        qv::ComPtr<qv::ISimhost> created;
        HRESULT hr = qv::sim::CreateSimulator(created.Receive());
        if (FAILED(hr)) return hr;
        hr = created->QueryInterface(riid, out);
        // Recorded even when the requested interface was refused. Simulators made through
        // QvSpyCreateSimulator bypass the factory and are not recorded.
        lastCreated = created;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
} factory;

bool WriteClassesKey(const std::string& key, const std::string& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != 0)
        return false;
    LSTATUS status = RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                    static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!IsEqualCLSID(clsid, qv::sim::CLSID_VxwnDocument)) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, out);
}

// The module stays loaded, as the static factory and lastCreated live in it.
STDAPI DllCanUnloadNow() { return S_FALSE; }

STDAPI DllRegisterServer()
{
    const std::string module = qv::sys::ModulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    // A GUID in braces takes 38 characters and a null, so 40 are enough.
    OLECHAR wide[40] = {};
    StringFromGUID2(qv::sim::CLSID_VxwnDocument, wide, 40);
    const std::string clsid = qv::sys::Narrow(std::wstring(wide));
    // Both ProgIDs lead to one class, and both server keys name this module. The chain stops at
    // the first failed write, leaving the earlier keys in place.
    bool written = WriteClassesKey("Vxwn.Document.38.0\\CLSID", clsid) &&
                   WriteClassesKey("Vxwn.Document\\CLSID", clsid) &&
                   WriteClassesKey("CLSID\\" + clsid + "\\LocalServer32", module) &&
                   WriteClassesKey("CLSID\\" + clsid + "\\InprocServer32", module);
    return written ? S_OK : E_ACCESSDENIED;
}

extern "C" QV_PLATFORM_API HRESULT QvSpyCreateSimulator(qv::ISimhost** out) { return qv::sim::CreateSimulator(out); }

// Detach passes the reference to the caller and leaves null, so a second call without a new
// creation returns null.
extern "C" QV_PLATFORM_API qv::ISimhost* QvSpyTakeLastCreated() { return lastCreated.Detach(); }

extern "C" QV_PLATFORM_API LONG QvSpyLiveReferences() { return qv::sim::LiveReferences(); }
