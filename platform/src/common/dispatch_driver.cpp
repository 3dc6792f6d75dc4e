// DispatchDriver: late-bound calls by DISPID. Attaching never adds a
// reference; with auto-release the driver takes over the caller's reference
// and releases it on Detach.
#include <algorithm>
#include <vector>

#include "qv/platform/dispatch_driver.h"

namespace qv {

void DispatchDriver::Attach(IDispatch* object, bool autoRelease)
{
    Detach();
    object_ = object;
    autoRelease_ = autoRelease;
}

void DispatchDriver::Detach()
{
    IDispatch* object = object_;
    bool release = autoRelease_;
    object_ = nullptr;
    autoRelease_ = false;
    if (object && release) object->Release();
}

HRESULT DispatchDriver::Invoke(DISPID dispid, WORD flags, std::span<const VARIANT> args, VARIANT* result)
{
    if (!object_) return E_POINTER;
    // The callee reads the arguments last to first; the copies are shallow
    // because the caller keeps ownership. Calls of usual length reverse into
    // a buffer on the stack: this runs for every call of an extraction.
    constexpr std::size_t kOnStack = 16;
    VARIANT onStack[kOnStack];
    std::vector<VARIANT> onHeap(args.size() > kOnStack ? args.size() : 0);
    VARIANT* reversed = onHeap.empty() ? onStack : onHeap.data();
    std::reverse_copy(args.begin(), args.end(), reversed);
    DISPID putName = DISPID_PROPERTYPUT;
    bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0 && !args.empty();
    DISPPARAMS params = {args.empty() ? nullptr : reversed, put ? &putName : nullptr, static_cast<UINT>(args.size()),
                         put ? 1u : 0u};
    if (result) VariantInit(result);
    EXCEPINFO exception = {};
    UINT argError = 0;
    HRESULT hr = object_->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

}  // namespace qv
