// The class factory of QueryVireo: one static object whose references and
// LockServer calls count as server locks.
#include "com/module_state.h"
#include "com/query_vireo_object.h"
#include "qv/server/com_server.h"

namespace qv::server {

namespace {

// Hands out QueryVireo objects through IClassFactory. The single instance is static and is never
// deleted, so it keeps no count of its own: each reference is a server lock, which holds the
// module in memory.
class QueryVireoFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject) return E_POINTER;
        *ppvObject = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
        *ppvObject = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        // The qualifier picks the module-wide function; the bare name would find the member
        // LockServer below.
        server::LockServer(true);
        // A fixed value, as is the 1 of Release; neither is a real count, so callers must not rely
        // on them.
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        server::LockServer(false);
        return 1;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override
    {
        return CreateQueryVireo(pUnkOuter, riid, ppvObject);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override
    {
        server::LockServer(fLock != FALSE);
        return S_OK;
    }
};

QueryVireoFactory factory;

}  // namespace

HRESULT CreateQueryVireo(IUnknown* outer, REFIID iid, void** object)
{
    return QueryVireoObject::Create(outer, iid, object);
}

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, qvarnex::CLSID_QueryVireo)) return CLASS_E_CLASSNOTAVAILABLE;
    // QueryInterface takes the reference, and with it the server lock, that the caller must
    // release.
    return factory.QueryInterface(iid, object);
}

}  // namespace qv::server
