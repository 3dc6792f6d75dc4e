/*
 * Builds one automation call step by step: each chained method appends a VARIANT to args_, and a
 * text argument also takes the next slot of bstrs_. The two arrays are tied together by order
 * alone, so the n-th text argument belongs to the n-th slot. Invoke depends on that when it aims
 * by-reference texts at their slots just before the call. Afterwards result_ holds what came back,
 * and the Result methods read it by type.
 */
#include "sink_call.h"

#include <stdexcept>

#include "qv/tree/error_log.h"
#include "qvarnex/sink_protocol.h"

namespace qv::sink {

namespace {

// The by-reference flag is masked off because both forms of text use up a slot.
bool IsText(const VARIANT& v) { return (v.vt & ~VT_BYREF) == VT_BSTR; }

}  // namespace

SinkCall::SinkCall(DispatchDriver& sink, DISPID dispid) : sink_(sink), dispid_(dispid) {}

// A call with more arguments than any call of the protocol is a fault of this
// program, caught in every test run.
VARIANT& SinkCall::Push(VARTYPE type)
{
    if (argCount_ == kRoom) throw std::length_error("too many data-extraction arguments");
    VARIANT& v = args_[argCount_++];
    VariantInit(&v);
    v.vt = type;
    return v;
}

BSTR SinkCall::KeepBstr(const std::string& text)
{
    if (bstrCount_ == kRoom) throw std::length_error("too many data-extraction arguments");
    bstrs_[bstrCount_] = Bstr(text);
    return bstrs_[bstrCount_++].Get();
}

SinkCall& SinkCall::Text(const std::string& text)
{
    Push(VT_BSTR).bstrVal = KeepBstr(text);
    return *this;
}

SinkCall& SinkCall::NullText()
{
    if (bstrCount_ == kRoom) throw std::length_error("too many data-extraction arguments");
    // The null text still uses up a slot. For NullText then TextRef("a"), "a" must land in slot 1;
    // uncounted, it would sit in slot 0 while Invoke pointed its argument at the empty slot 1.
    ++bstrCount_;
    Push(VT_BSTR).bstrVal = nullptr;
    return *this;
}

SinkCall& SinkCall::TextRef(const std::string& text)
{
    KeepBstr(text);
    Push(VT_BSTR | VT_BYREF).pbstrVal = nullptr;  // pointed at its slot by Invoke
    return *this;
}

SinkCall& SinkCall::I4(std::int32_t value)
{
    Push(VT_I4).lVal = value;
    return *this;
}

SinkCall& SinkCall::R8(double value)
{
    Push(VT_R8).dblVal = value;
    return *this;
}

SinkCall& SinkCall::Bool(bool value)
{
    Push(VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
}

SinkCall& SinkCall::NumberList(const std::vector<double>& values)
{
    // The client reads through the reference only as many doubles as the count.
    Push(VT_R8 | VT_BYREF).pdblVal = values.empty() ? &emptyList_ : const_cast<double*>(values.data());
    return *this;
}

SinkCall& SinkCall::Invoke(WORD flags)
{
    if (!sink_.attached()) return *this;
    std::size_t slot = 0;
    for (std::size_t i = 0; i < argCount_; ++i) {
        VARIANT& v = args_[i];
        if (!IsText(v)) continue;
        // For the arguments I4, Text, TextRef the walk skips the integer, passes slot 0 and points
        // the third argument at slot 1.
        if (v.vt & VT_BYREF) v.pbstrVal = bstrs_[slot].InOut();
        ++slot;
    }
    HRESULT hr = sink_.Invoke(dispid_, flags, {args_.data(), argCount_}, result_.Receive());
    if (FAILED(hr)) {
        const qvarnex::SinkEntry* entry = qvarnex::FindSinkEntry(dispid_);
        WriteErrorLog(nullptr, kLogWarning, "Data-extraction call %s failed (0x%08X); extraction goes on.",
                      entry ? std::string(entry->name).c_str() : "?", static_cast<unsigned>(hr));
        // Drops whatever a failed call left behind, so that the Result methods fall back to their
        // defaults.
        result_.Reset();
    }
    return *this;
}

std::int32_t SinkCall::ResultI4() const { return result_.IsI4() ? result_.I4() : 0; }
bool SinkCall::ResultBool() const { return result_.IsBool() && result_.Bool(); }
std::string SinkCall::ResultText() const { return result_.Text(); }

}  // namespace qv::sink
