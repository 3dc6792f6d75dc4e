// A tiny server module for the activation and moniker tests: one class, a
// document that loads a file through IPersistFile and reports the loaded path
// as its value property. It counts live objects and remembers the outer
// object of the last aggregated creation.
#include <atomic>
#include <string>

#include "qv/platform/com.h"
#include "qv/platform/system.h"

namespace {

// {6A3B1C9E-2D4F-4E8A-9B1C-3D5E7F9A1B2C}
constexpr CLSID kDocumentClsid = {0x6A3B1C9E, 0x2D4F, 0x4E8A, {0x9B, 0x1C, 0x3D, 0x5E, 0x7F, 0x9A, 0x1B, 0x2C}};

// Raised in Document's constructor and lowered in its destructor, so a test can tell whether all
// references were released.
std::atomic<int> liveObjects{0};
// Kept without AddRef, so it serves for comparing addresses and not for calls on the object.
IUnknown* lastOuter = nullptr;

// An object starts with one reference, owned by its creator, and deletes itself when the last is
// released. Load stores the path that Invoke later returns.
class Document : public IDispatch, public IPersistFile {
public:
    Document() { ++liveObjects; }
    virtual ~Document() { --liveObjects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // Both bases derive from IUnknown, so the cast must name one of them. IUnknown goes
        // through IDispatch each time, because COM compares these pointers to tell whether two
        // interfaces belong to one object.
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
        } else if (riid == IID_IPersistFile || riid == IID_IPersist) {
            *ppv = static_cast<IPersistFile*>(this);
        } else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied to a local because references_ is gone after delete this.
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        // Only the default property exists. The flags and arguments are not looked at.
        if (dispid != DISPID_VALUE || !result) return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_BSTR;
        // The caller owns the new string and frees it by clearing the VARIANT.
        result->bstrVal = qv::sys::ToBstr(path_);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        *id = kDocumentClsid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    // Files whose name contains "corrupt" fail to load.
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR name, DWORD) override
    {
        // The path is stored before the check, so a failed load changes the value property too.
        // The search covers the whole path, including folder names.
        path_ = qv::sys::Narrow(name);
        return path_.find("corrupt") == std::string::npos ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR*) override { return E_NOTIMPL; }

private:
    std::atomic<ULONG> references_{1};
    std::string path_;
};

// The one factory is a static object, so its reference counts are fixed numbers and nothing
// deletes it. That is also why QueryInterface can hand out this without AddRef.
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IClassFactory) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        // The outer object is only recorded. The document doesn't pass its calls on to it.
        lastOuter = outer;
        auto* document = new Document();
        HRESULT hr = document->QueryInterface(riid, ppv);
        // This gives up the creator's reference. After a successful query the count goes from 2 to
        // 1, the caller's. If the interface is unknown it goes from 1 to 0 and the document is
        // deleted, while hr carries the error.
        document->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

}  // namespace

// The entry point looked up by name after loading. Another class id gets a null pointer and an
// error, and the factory itself decides which interfaces it offers.
extern "C" QV_PLATFORM_API HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (clsid != kDocumentClsid) {
        *ppv = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return factory.QueryInterface(riid, ppv);
}

extern "C" QV_PLATFORM_API int QvTestLiveObjects() { return liveObjects; }
extern "C" QV_PLATFORM_API IUnknown* QvTestLastOuter() { return lastOuter; }
