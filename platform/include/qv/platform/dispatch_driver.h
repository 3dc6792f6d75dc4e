// DispatchDriver: calls an automation object late-bound by DISPID, the way a
// client's data-extraction object is driven. It holds the IDispatch pointer and
// an auto-release flag; attached without auto-release it never adds or drops a
// reference.
#pragma once

#include <span>
#include <string>

#include "qv/platform/com.h"

namespace qv {

class DispatchDriver {
public:
    DispatchDriver() = default;
    ~DispatchDriver() { Detach(); }
    DispatchDriver(const DispatchDriver&) = delete;
    DispatchDriver& operator=(const DispatchDriver&) = delete;

    void Attach(IDispatch* object, bool autoRelease);
    void Detach();
    IDispatch* object() const { return object_; }
    bool attached() const { return object_ != nullptr; }

    // Invokes `dispid` with `args` given in call order (the driver reverses them
    // for DISPPARAMS). For DISPATCH_PROPERTYPUT the last argument is the value
    // and carries the named argument DISPID_PROPERTYPUT. `result` may be null.
    // The argument VARIANTs stay owned by the caller.
    HRESULT Invoke(DISPID dispid, WORD flags, std::span<const VARIANT> args, VARIANT* result);

private:
    IDispatch* object_ = nullptr;
    bool autoRelease_ = false;
};

}  // namespace qv
