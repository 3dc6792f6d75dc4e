/*
 * Turns each automation call into one JSON line and answers property reads from what was put
 * earlier. Invoke finds the DISPID in the protocol table, remembers or looks up the value under
 * the property name and first index, then formats the arguments with the forms the table gives. A
 * wrong argument type does not fail the call; it becomes text inside the line. Lines collect until
 * Take moves them out, and in count-only mode Invoke returns before it formats any line, though it
 * still counts and answers.
 */
#include "recording_sink.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "qv/platform/system.h"
#include "qvarnex/sink_protocol.h"

namespace qv::test {

using qvarnex::SinkArg;

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
    // fall into the control-character branch.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The shortest text that reads back to the same double. 2.0 comes out as "2" and gets ".0", while
// 1e35 comes out as "1e+35" and stays. The "n" in the search set keeps "inf" and "nan" from
// gaining a suffix.
std::string JsonReal(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

namespace {

std::string BadType(const VARIANT& v) { return "\"<bad vt " + std::to_string(v.vt) + ">\""; }

std::string FormatText(const VARIANT& v)
{
    if (v.vt != VT_BSTR) return BadType(v);
    // A null BSTR is written as null, which keeps it apart from an empty string, written as "".
    return v.bstrVal ? JsonString(sys::FromBstr(v.bstrVal)) : "null";
}

// One argument in JSON; `count` is the I4 that follows a number list.
std::string FormatArg(SinkArg form, const VARIANT& v, LONG count)
{
    switch (form) {
        case SinkArg::Text:
            return FormatText(v);
        case SinkArg::TextRef:
            if (v.vt != (VT_BSTR | VT_BYREF) || !v.pbstrVal) return BadType(v);
            return *v.pbstrVal ? JsonString(sys::FromBstr(*v.pbstrVal)) : "null";
        case SinkArg::I4:
            return v.vt == VT_I4 ? std::to_string(v.lVal) : BadType(v);
        case SinkArg::R8:
            return v.vt == VT_R8 ? JsonReal(v.dblVal) : BadType(v);
        case SinkArg::Bool:
            // VARIANT_TRUE is -1, so a boolean holding 1 is reported as bad even though its type
            // is right.
            return v.vt == VT_BOOL ? (v.boolVal == VARIANT_TRUE ? "true"
                                      : v.boolVal == 0          ? "false"
                                                                : BadType(v))
                                   : BadType(v);
        // The argument is a bare pointer without a length, so the caller must supply the count;
        // zero gives [].
        case SinkArg::NumberList: {
            if (v.vt != (VT_R8 | VT_BYREF) || !v.pdblVal) return BadType(v);
            std::string list = "[";
            for (LONG i = 0; i < count; ++i) list += (i ? ", " : "") + JsonReal(v.pdblVal[i]);
            return list + "]";
        }
    }
    return BadType(v);
}

// The count of a number list at `index`: the first I4 after it.
LONG ListCount(const std::vector<const VARIANT*>& args, std::span<const SinkArg> forms, std::size_t index)
{
    // Other forms are skipped, so two lists in a row share the count that follows them. A missing
    // or mistyped count gives 0, and the list's pointer is then not read.
    for (std::size_t j = index + 1; j < forms.size() && j < args.size(); ++j)
        if (forms[j] == SinkArg::I4) return args[j]->vt == VT_I4 ? args[j]->lVal : 0;
    return 0;
}

const char* KindName(WORD flags)
{
    // Flags can be combined, so the order decides: a call flagged as both method and get is
    // recorded as "get".
    if (flags & DISPATCH_PROPERTYPUT) return "put";
    if (flags & DISPATCH_PROPERTYGET) return "get";
    return "method";
}

}  // namespace

HRESULT RecordingSink::QueryInterface(REFIID riid, void** ppv)
{
    if (riid != IID_IUnknown && riid != IID_IDispatch) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    *ppv = static_cast<IDispatch*>(this);
    // The caller receives its own reference and must release it, as COM requires.
    AddRef();
    return S_OK;
}

std::vector<std::string> RecordingSink::Take()
{
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

HRESULT RecordingSink::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                              UINT*)
{
    // Counted before the lookup, so a call with an unknown DISPID raises the count although it
    // leaves no line.
    ++callCount_;
    const qvarnex::SinkEntry* entry = qvarnex::FindSinkEntry(dispid);
    if (!entry || !params) return DISP_E_MEMBERNOTFOUND;
    const std::string_view name(entry->name);
    // A call told to fail is still processed and recorded in full; only the returned HRESULT
    // differs.
    const HRESULT answer = failingCall_ == name ? E_FAIL : S_OK;
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    const bool get = (flags & DISPATCH_PROPERTYGET) != 0;
    const bool answered = get || entry->result != qvarnex::SinkResult::None;
    if (result) VariantInit(result);

    // The last value put for a property read back, by name and first index.
    const VARIANT* first = params->cArgs ? &params->rgvarg[params->cArgs - 1] : nullptr;
    // Automation passes arguments in reverse, so the first index is the last array element. A
    // FeedCount for B1 is kept under FeedCount|"B1", with the quotes that FormatText adds.
    const std::string key = answered ? std::string(name) + "|" + (first ? FormatText(*first) : std::string()) : "";
    if (put && first && entry->result != qvarnex::SinkResult::None) {
        // By the same reversal, the value being put is element 0.
        const VARIANT& value = params->rgvarg[0];
        lastPut_[key] = PutValue{value.vt == VT_I4 ? value.lVal : 0,
                                 value.vt == VT_BSTR ? sys::FromBstr(value.bstrVal) : std::string()};
    }
    std::string resultJson;
    if (answered) {
        // Indexing creates an empty entry for a property never put, so reading it gives 0 or an
        // empty string.
        const PutValue& last = lastPut_[key];
        if (entry->result == qvarnex::SinkResult::I4 && result) {
            result->vt = VT_I4;
            result->lVal = last.number;
            resultJson = std::to_string(last.number);
        } else if (entry->result == qvarnex::SinkResult::Text && result) {
            result->vt = VT_BSTR;
            result->bstrVal = sys::ToBstr(last.text);
            resultJson = JsonString(last.text);
        } else if (entry->result == qvarnex::SinkResult::Bool && result) {
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;
        }
    }
    // Placed after the result is filled, so callers that read properties back get the same answers
    // in count-only mode.
    if (countOnly_) return answer;

    std::vector<const VARIANT*> args;  // in call order
    for (UINT i = params->cArgs; i-- > 0;) args.push_back(&params->rgvarg[i]);
    std::span<const SinkArg> forms = entry->args;
    if (get && !forms.empty()) forms = forms.first(forms.size() - 1);  // a get passes the indices only

    std::string line = "{\"dispid\": " + std::to_string(dispid) + ", \"kind\": \"" + KindName(flags) +
                       "\", \"name\": \"" + std::string(name) + "\", \"args\": [";
    // Automation marks the new value of a property put as its single named argument,
    // DISPID_PROPERTYPUT; a put in another form is flagged in the line.
    const bool namedPutOk = !put || (params->cNamedArgs == 1 && params->rgdispidNamedArgs &&
                                     params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT);
    if (args.size() != forms.size() || !namedPutOk) line += "\"<bad argument count or put form>\", ";
    // Stops at the shorter of the two lists, so a wrong argument count is reported without reading
    // past either one.
    for (std::size_t i = 0; i < args.size() && i < forms.size(); ++i) {
        const LONG count = forms[i] == SinkArg::NumberList ? ListCount(args, forms, i) : 0;
        line += (i ? ", " : "") + FormatArg(forms[i], *args[i], count);
    }
    line += "]";
    if (get) line += ", \"result\": " + resultJson;
    lines_.push_back(line + "}");
    return answer;
}

}  // namespace qv::test
