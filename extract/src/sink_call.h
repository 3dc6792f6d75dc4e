// One call on the data-extraction object: collects the arguments in call order
// as VARIANTs, owns the BSTRs it made for them, and invokes the DISPID through
// the client's data-extraction object. A failed call is logged with its name and result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qv/platform/bstr.h"
#include "qv/platform/com.h"
#include "qv/platform/dispatch_driver.h"
#include "qv/platform/variant.h"

namespace qv::sink {

class SinkCall {
public:
    SinkCall(DispatchDriver& sink, DISPID dispid);
    SinkCall(const SinkCall&) = delete;
    SinkCall& operator=(const SinkCall&) = delete;

    SinkCall& Text(const std::string& text);
    SinkCall& NullText();
    SinkCall& TextRef(const std::string& text);
    SinkCall& I4(std::int32_t value);
    SinkCall& R8(double value);
    SinkCall& Bool(bool value);
    // The doubles must stay alive until the call was made.
    SinkCall& NumberList(const std::vector<double>& values);

    SinkCall& Method() { return Invoke(DISPATCH_METHOD); }
    SinkCall& Put() { return Invoke(DISPATCH_PROPERTYPUT); }
    SinkCall& Get() { return Invoke(DISPATCH_PROPERTYGET); }

    // What the call returned, or 0 / false / empty when it returned another type
    // or failed.
    std::int32_t ResultI4() const;
    bool ResultBool() const;
    std::string ResultText() const;

private:
    SinkCall& Invoke(WORD flags);
    BSTR KeepBstr(const std::string& text);
    VARIANT& Push(VARTYPE type);

    DispatchDriver& sink_;
    DISPID dispid_;
    std::vector<VARIANT> args_;
    // One slot per text argument (null for a null text), in argument order;
    // by-reference texts are pointed at their slot when the call is made.
    std::vector<Bstr> bstrs_;
    double emptyList_ = 0.0;  // target of an empty number list
    Variant result_;
};

}  // namespace qv::sink
