/*
 * Turns each Invoke a client makes on this IDispatch object into one line of JSON, so that a test
 * can compare the calls as text. Invoke looks the DISPID up in the sink protocol, formats the
 * arguments, appends the line and then answers any result asked for. Values put are kept per
 * DISPID and first argument, and a later get with the same pair reads them back. TakeLines hands
 * over the lines so far and leaves the list empty, but the remembered values stay.
 */
#include "call_recorder.h"

#include <charconv>
#include <cstring>

#include "qv/platform/system.h"
#include "qvarnex/sink_protocol.h"

namespace qv::test {
namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Real(double value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    // The shortest form of 5.0 is "5", which becomes "5.0", while 1e35 already has an exponent.
    // The "n" in the set keeps "nan" and "inf" from gaining a suffix.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

std::string Text(const VARIANT& v) { return Quoted(sys::FromBstr(v.bstrVal)); }

}  // namespace

CallRecorder::~CallRecorder()
{
    // The map holds plain VARIANTs that free nothing themselves, so their strings and references
    // must be released here.
    for (auto& [key, value] : remembered_) VariantClear(&value);
}

std::vector<std::string> CallRecorder::TakeLines()
{
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

HRESULT CallRecorder::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CallRecorder::GetTypeInfoCount(UINT* count)
{
    if (count) *count = 0;
    return S_OK;
}

HRESULT CallRecorder::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO*, UINT*)
{
    const qvarnex::SinkEntry* entry = qvarnex::FindSinkEntry(dispid);
    if (!entry || !params) return DISP_E_MEMBERNOTFOUND;
    // DISPPARAMS holds the arguments last first.
    std::vector<const VARIANT*> args;
    // Counting down to 1 and indexing with i - 1 restores call order without the unsigned counter
    // passing below zero.
    for (UINT i = params->cArgs; i > 0; --i) args.push_back(&params->rgvarg[i - 1]);
    std::string list;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const VARIANT& v = *args[i];
        std::string item;
        switch (v.vt) {
            case VT_BSTR: item = Text(v); break;
            case VT_BSTR | VT_BYREF: item = Quoted(sys::FromBstr(*v.pbstrVal)); break;
            case VT_I4: item = std::to_string(v.lVal); break;
            case VT_R8: item = Real(v.dblVal); break;
            case VT_BOOL: item = v.boolVal ? "true" : "false"; break;
            case VT_R8 | VT_BYREF: {
                // A pointer to reals carries no length, so it is taken from the next argument in
                // call order. If that is absent or no VT_I4, the list is written as [].
                const LONG count = i + 1 < args.size() && args[i + 1]->vt == VT_I4 ? args[i + 1]->lVal : 0;
                item = "[";
                for (LONG k = 0; k < count; ++k) item += (k ? "," : "") + Real(v.pdblVal[k]);
                item += "]";
                break;
            }
            default: item = "null";
        }
        list += (i ? "," : "") + item;
    }
    // A put flag wins over a get flag; with neither, the line says "call".
    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    const bool get = !put && (flags & DISPATCH_PROPERTYGET);
    lines_.push_back(std::string("{\"") + (put ? "put" : get ? "get" : "call") + "\":\"" + std::string(entry->name) +
                     "\",\"args\":[" + list + "]}");

    const std::string key =
        std::to_string(dispid) + "|" + (args.empty() || args[0]->vt != VT_BSTR ? "" : sys::FromBstr(args[0]->bstrVal));
    if (put && !args.empty()) {
        VARIANT copy;
        VariantInit(&copy);
        // The deep copy outlives the caller's arguments. Clearing the old value first frees it
        // before the plain assignment overwrites it; for a new key the map supplies a zeroed,
        // empty VARIANT, which is harmless to clear.
        VariantCopy(&copy, args.back());
        VariantClear(&remembered_[key]);
        remembered_[key] = copy;
    }
    if (result) {
        VariantInit(result);
        auto it = remembered_.find(key);
        // The caller gets its own copy. With nothing remembered, the entry's declared type
        // decides: true for Bool, 0 for I4, otherwise empty.
        if (get && it != remembered_.end()) VariantCopy(result, &it->second);
        else if (entry->result == qvarnex::SinkResult::Bool) { result->vt = VT_BOOL; result->boolVal = VARIANT_TRUE; }
        else if (entry->result == qvarnex::SinkResult::I4) { result->vt = VT_I4; result->lVal = 0; }
    }
    return S_OK;
}

}  // namespace qv::test
