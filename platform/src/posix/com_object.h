// ComObject<Interface>: reference counting and QueryInterface for the small
// objects this layer hands out (the running object table, binding contexts,
// monikers, enumerators). Created with one reference; deleted at zero.
#pragma once

#include "qv/platform/com.h"
#include "qv/platform/ref_count.h"

namespace qv::platform {

template <class Interface>
class ComObject : public Interface {
public:
    explicit ComObject(const IID& iid) : iid_(iid) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject) return E_POINTER;
        *ppvObject = nullptr;
        if (riid != IID_IUnknown && riid != iid_) return E_NOINTERFACE;
        *ppvObject = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return references_.Add(); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = references_.Drop();
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    const IID& iid_;
    RefCount references_;
};

}  // namespace qv::platform
