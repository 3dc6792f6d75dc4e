// CountingObject: an IDispatch that counts its references and records the last
// Invoke, for the reference-count and late-binding tests. Its value property
// (DISPID_VALUE) is a number the test sets.
#pragma once

#include <vector>

#include "qv/platform/com.h"

class CountingObject : public IDispatch {
public:
    ULONG references = 1;
    double value = 0.0;
    // What the last Invoke received.
    DISPID lastDispid = DISPID_UNKNOWN;
    WORD lastFlags = 0;
    std::vector<VARIANT> lastArgs;  // as passed (reversed), shallow copies
    std::vector<DISPID> lastNamed;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IDispatch) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Never deletes: the test owns the object on its stack.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        lastDispid = dispid;
        lastFlags = flags;
        lastArgs.assign(params->rgvarg, params->rgvarg + params->cArgs);
        lastNamed.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
        if (dispid != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
        if (result) {
            result->vt = VT_R8;
            result->dblVal = value;
        }
        return S_OK;
    }

    virtual ~CountingObject() = default;
};
