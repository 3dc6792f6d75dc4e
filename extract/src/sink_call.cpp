#include "sink_call.h"

#include "qv/platform/system.h"
#include "qv/tree/error_log.h"
#include "qvarnex/sink_protocol.h"

namespace qv::sink {

SinkCall::~SinkCall()
{
    for (BSTR b : bstrs_) SysFreeString(b);
    VariantClear(&result_);
}

VARIANT& SinkCall::Push(VARTYPE type)
{
    VARIANT& v = args_.emplace_back();
    VariantInit(&v);
    v.vt = type;
    return v;
}

BSTR* SinkCall::KeepBstr(const std::string& text)
{
    bstrs_.push_back(sys::ToBstr(text));
    return &bstrs_.back();
}

SinkCall& SinkCall::Text(const std::string& text)
{
    BSTR b = *KeepBstr(text);
    Push(VT_BSTR).bstrVal = b;
    return *this;
}

SinkCall& SinkCall::NullText()
{
    Push(VT_BSTR).bstrVal = nullptr;
    return *this;
}

SinkCall& SinkCall::TextRef(const std::string& text)
{
    BSTR* slot = KeepBstr(text);
    Push(VT_BSTR | VT_BYREF).pbstrVal = slot;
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
    if (!session_.extractSink.attached()) return *this;
    HRESULT hr = session_.extractSink.Invoke(dispid_, flags, args_, &result_);
    if (FAILED(hr)) {
        const qvarnex::SinkEntry* entry = qvarnex::FindSinkEntry(dispid_);
        WriteErrorLog(&session_, kLogWarning, "Data-extraction call %s failed (0x%08X); extraction goes on.",
                      entry ? std::string(entry->name).c_str() : "?", static_cast<unsigned>(hr));
        VariantClear(&result_);
    }
    return *this;
}

std::int32_t SinkCall::ResultI4() const { return result_.vt == VT_I4 ? result_.lVal : 0; }
bool SinkCall::ResultBool() const { return result_.vt == VT_BOOL && result_.boolVal != VARIANT_FALSE; }
std::string SinkCall::ResultText() const
{
    return result_.vt == VT_BSTR ? sys::FromBstr(result_.bstrVal) : std::string();
}

}  // namespace qv::sink
