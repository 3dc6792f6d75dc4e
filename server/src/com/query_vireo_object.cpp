/*
 * Builds the object, counts its references, answers interface queries and serves late-bound calls.
 * References taken through the object's own IUnknown methods go to controlling_, which is the
 * outer object or, without one, inner_; inner_ deletes the object when its count reaches zero. The
 * constructor and destructor keep OLE and the module's object count in step with the object's
 * life. The type information and Invoke methods check their arguments first and then work inside
 * Shell.
 */
#include "com/query_vireo_object.h"

#include <new>

#include "com/module_state.h"
#include "dispatch/dispatch_table.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qv/platform/type_library.h"
#include "session/lifetime.h"

namespace qv::server {

namespace {

// The description of IQueryVireo in the type library this module holds (none
// where type libraries are not read).
HRESULT InterfaceTypeInfo(ITypeInfo** info)
{
    return sys::ModuleTypeInfo(sys::ModulePath(reinterpret_cast<const void*>(&InterfaceTypeInfo)),
                               qvarnex::IID_IQueryVireo, info);
}

}  // namespace

HRESULT QueryVireoObject::Create(IUnknown* outer, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    // An aggregating outer object must ask for IUnknown, because that is the one request that
    // yields inner_; a delegating interface would lead its references back to the outer object
    // itself.
    if (outer && !IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    auto* created = new (std::nothrow) QueryVireoObject(outer);
    if (!created) return E_OUTOFMEMORY;
    HRESULT hr = created->inner_.QueryInterface(iid, object);
    // Gives up the creation reference. After a successful query the caller's reference keeps the
    // object alive; after a failed one this call deletes it.
    created->inner_.Release();
    return hr;
}

QueryVireoObject::QueryVireoObject(IUnknown* outer) : controlling_(outer ? outer : &inner_)
{
    inner_.owner = this;
    OleInitialize(nullptr);
    ObjectCreated();
}

QueryVireoObject::~QueryVireoObject()
{
    // The session has to end while OLE is still initialized on this thread, hence before
    // OleUninitialize.
    EndSession(session_.connection, session_.extraction, session_.library);
    OleUninitialize();
    session_.extractSink.Detach();
    ObjectDestroyed();
}

HRESULT QueryVireoObject::InnerUnknown::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject) return E_POINTER;
    *ppvObject = nullptr;
    if (IsEqualIID(riid, IID_IUnknown)) {
        *ppvObject = static_cast<IUnknown*>(this);
    } else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, qvarnex::IID_IQueryVireo)) {
        *ppvObject = static_cast<qvarnex::IQueryVireo*>(owner);
    } else {
        return E_NOINTERFACE;
    }
    // The call goes through the pointer just handed out: inner_ counts in references_, while the
    // IQueryVireo pointer counts on controlling_, which may be the outer object.
    static_cast<IUnknown*>(*ppvObject)->AddRef();
    return S_OK;
}

ULONG QueryVireoObject::InnerUnknown::AddRef() { return owner->references_.Add(); }

ULONG QueryVireoObject::InnerUnknown::Release()
{
    // The count is kept in a local because inner_ is part of *owner and is gone after the delete.
    const ULONG left = owner->references_.Drop();
    if (left == 0) delete owner;
    return left;
}

HRESULT QueryVireoObject::QueryInterface(REFIID riid, void** ppvObject)
{
    return controlling_->QueryInterface(riid, ppvObject);
}
ULONG QueryVireoObject::AddRef() { return controlling_->AddRef(); }
ULONG QueryVireoObject::Release() { return controlling_->Release(); }

HRESULT QueryVireoObject::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo) return E_POINTER;
    return Shell("GetTypeInfoCount", [&] {
        ComPtr<ITypeInfo> info;
        *pctinfo = SUCCEEDED(InterfaceTypeInfo(info.Receive())) ? 1 : 0;
        // Without a type library the answer is still S_OK, with a count of 0.
        return S_OK;
    });
}

HRESULT QueryVireoObject::GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo)
{
    if (!ppTInfo) return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0) return DISP_E_BADINDEX;
    return Shell("GetTypeInfo", [&] {
        const HRESULT hr = InterfaceTypeInfo(ppTInfo);
        return FAILED(hr) ? DISP_E_BADINDEX : hr;
    });
}

HRESULT QueryVireoObject::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return Shell("GetIDsOfNames", [&] { return IdsOfNames(rgszNames, cNames, rgDispId); });
}

HRESULT QueryVireoObject::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                 VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr)
{
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return Shell("Invoke", [&] { return InvokeMethod(this, dispIdMember, wFlags, pDispParams, pVarResult, puArgErr); });
}

}  // namespace qv::server
