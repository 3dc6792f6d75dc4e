// One call on the data-extraction object: collects the arguments in call order
// as VARIANTs, owns the BSTRs it made for them, and invokes the DISPID through
// the session's extractSink. A failed call is logged with its name and result.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "qv/platform/com.h"
#include "qv/tree/session.h"

namespace qv::sink {

class SinkCall {
public:
    SinkCall(CQueryVireo& session, DISPID dispid) : session_(session), dispid_(dispid) {}
    ~SinkCall();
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

    void Method(VARIANT* result = nullptr) { Invoke(DISPATCH_METHOD, result); }
    void Put() { Invoke(DISPATCH_PROPERTYPUT, nullptr); }
    void Get(VARIANT* result) { Invoke(DISPATCH_PROPERTYGET, result); }

private:
    void Invoke(WORD flags, VARIANT* result);
    BSTR* KeepBstr(const std::string& text);
    VARIANT& Push(VARTYPE type);

    CQueryVireo& session_;
    DISPID dispid_;
    std::vector<VARIANT> args_;
    std::deque<BSTR> bstrs_;  // a deque: by-reference slots never move
    double emptyList_ = 0.0;    // target of an empty number list
};

}  // namespace qv::sink
