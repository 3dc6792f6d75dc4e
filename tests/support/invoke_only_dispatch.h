// An IDispatch whose owner keeps it alive (on the stack or for the whole
// process): references do not count, it offers no type information and no
// names, and a derived class says what Invoke does. QueryInterface answers no
// interface unless the derived class says otherwise. Header-only; link
// qv_platform.
#pragma once

#include "qv/platform/com.h"

namespace qv::test {

class InvokeOnlyDispatch : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

protected:
    InvokeOnlyDispatch() = default;
    ~InvokeOnlyDispatch() = default;
};

}  // namespace qv::test
