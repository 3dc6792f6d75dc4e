// One call on the data-extraction object: collects the arguments in call order
// as VARIANTs, owns the BSTRs it made for them, and invokes the DISPID through
// the client's data-extraction object. A failed call is logged with its name and result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qv/platform/bstr.h"
#include "qv/platform/com.h"
#include "qv/platform/dispatch_driver.h"
#include "qv/platform/variant.h"
#include "qvarnex/sink_protocol.h"

namespace qv::sink {

// Most arguments any call of the protocol takes.
std::size_t constexpr MostSinkArguments()
{
    std::size_t most = 0;
    for (const qvarnex::SinkEntry& e : qvarnex::kSinkProtocol) most = e.args.size() > most ? e.args.size() : most;
    return most;
}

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

    // Room for the longest call, so that building one allocates nothing but
    // its texts.
    static constexpr std::size_t kRoom = MostSinkArguments();

    DispatchDriver& sink_;
    DISPID dispid_;
    std::array<VARIANT, kRoom> args_;
    std::size_t argCount_ = 0;
    // One slot per text argument (null for a null text), in argument order;
    // by-reference texts are pointed at their slot when the call is made.
    std::array<Bstr, kRoom> bstrs_;
    std::size_t bstrCount_ = 0;
    double emptyList_ = 0.0;  // target of an empty number list
    Variant result_;
};

}  // namespace qv::sink
