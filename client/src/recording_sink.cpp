/*
 * Turns each Invoke into a JSON record and, where the protocol asks for one, an answer. Invoke
 * hands over to Record, which looks up the DISPID, reads the arguments in call order as JSON, then
 * passes a known put to Remember and any other known call to Answer. Those two share the maps of
 * last put values, keyed by the first argument, so a get sees what an earlier put for the same
 * block stored. Finished records wait in records_ until TakeRecords empties it.
 */
#include "recording_sink.h"

#include <span>
#include <string_view>

#include "qv/platform/system.h"
#include "qv/platform/variant.h"
#include "qvarnex/sink_protocol.h"
#include "variant_json.h"

namespace qvclient {
namespace {

using qvarnex::SinkArg;
using qvarnex::SinkCall;
using qvarnex::SinkResult;

constexpr DISPID kFeedCount = 73;
constexpr DISPID kProductCount = 74;
constexpr DISPID kHotSideLocation = 174;
constexpr DISPID kGetTargetProgram = 173;

// The put flags win over all others. A call flagged both DISPATCH_METHOD and DISPATCH_PROPERTYGET
// is a get only when its entry is Get or PutGet; an unknown DISPID with both flags is a method,
// and with DISPATCH_PROPERTYGET alone a get.
const char* KindName(const qvarnex::SinkEntry* entry, WORD flags)
{
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return "put";
    if (!(flags & DISPATCH_PROPERTYGET)) return "method";
    // A caller may set both METHOD and PROPERTYGET; the protocol decides.
    const bool gettable =
        entry ? entry->call == SinkCall::Get || entry->call == SinkCall::PutGet : !(flags & DISPATCH_METHOD);
    return gettable ? "get" : "method";
}

// The count that travels after a number list: the next integer argument.
LONG CountAfter(const std::vector<const VARIANT*>& ordered, std::size_t list)
{
    for (std::size_t i = list + 1; i < ordered.size(); ++i)
        if (ordered[i]->vt == VT_I4) return ordered[i]->lVal;
    // Without an integer after the list its length is unknown, so 0 records it as empty and no
    // memory is read.
    return 0;
}

Json NumberList(const VARIANT& reference, LONG count)
{
    Json values = Json::array();
    if (!reference.pdblVal) return values;
    for (LONG i = 0; i < count; ++i) values.push_back(reference.pdblVal[i]);
    return values;
}

void SetText(VARIANT* result, const Json& text)
{
    result->vt = VT_BSTR;
    result->bstrVal = qv::sys::ToBstr(text.is_string() ? text.get<std::string>() : std::string());
}

void SetLong(VARIANT* result, const Json& value)
{
    result->vt = VT_I4;
    result->lVal = value.is_number_integer() ? value.get<LONG>() : 0;
}

std::string BlockKey(const Json& args) { return args.empty() ? std::string() : JsonKey(args[0]); }

// The arguments of one call in call order (DISPPARAMS holds them last first).
std::vector<const VARIANT*> InCallOrder(const DISPPARAMS& params)
{
    std::vector<const VARIANT*> ordered;
    if (params.rgvarg)
        for (UINT i = params.cArgs; i-- > 0;) ordered.push_back(&params.rgvarg[i]);
    return ordered;
}

// Every value by its own type, a VT_R8 reference read as a list of as many
// doubles as the next integer argument says.
Json SentArguments(const DISPPARAMS& params)
{
    const std::vector<const VARIANT*> ordered = InCallOrder(params);
    Json args = Json::array();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const VARIANT& v = *ordered[i];
        // For a list reference followed by the integer 3, CountAfter gives 3 and three doubles are
        // read; the 3 is then recorded again as an argument of its own.
        args.push_back(v.vt == (VT_R8 | VT_BYREF) ? NumberList(v, CountAfter(ordered, i)) : VariantToJson(v));
    }
    return args;
}

Json BadType(const VARIANT& v) { return "<bad vt " + std::to_string(v.vt) + ">"; }

// One argument read by its protocol form; `count` is the I4 after a number list.
Json CheckedArgument(SinkArg form, const VARIANT& v, LONG count)
{
    switch (form) {
        case SinkArg::Text:
            return v.vt == VT_BSTR ? BstrToJson(v.bstrVal) : BadType(v);
        case SinkArg::TextRef:
            return v.vt == (VT_BSTR | VT_BYREF) && v.pbstrVal ? BstrToJson(*v.pbstrVal) : BadType(v);
        case SinkArg::I4:
            return v.vt == VT_I4 ? Json(v.lVal) : BadType(v);
        case SinkArg::R8:
            return v.vt == VT_R8 ? Json(v.dblVal) : BadType(v);
        case SinkArg::Bool:
            // VARIANT_TRUE is -1, so a VT_BOOL holding 1 counts as malformed and is recorded as
            // "<bad vt 11>".
            if (v.vt != VT_BOOL || (v.boolVal != VARIANT_TRUE && v.boolVal != VARIANT_FALSE)) return BadType(v);
            return v.boolVal == VARIANT_TRUE;
        case SinkArg::NumberList:
            return v.vt == (VT_R8 | VT_BYREF) && v.pdblVal ? NumberList(v, count) : BadType(v);
    }
    return BadType(v);
}

// The count of the number list at `index`: the first I4 of the forms after it.
LONG FormCountAfter(const std::vector<const VARIANT*>& args, std::span<const SinkArg> forms, std::size_t index)
{
    // Searches the forms, not the values: the first I4 position decides, and if the argument there
    // has another type the count is 0 and the list is recorded empty.
    for (std::size_t j = index + 1; j < forms.size() && j < args.size(); ++j)
        if (forms[j] == SinkArg::I4) return args[j]->vt == VT_I4 ? args[j]->lVal : 0;
    return 0;
}

// The arguments read by the protocol's forms of `entry` (a get passes the
// indices only, a put the value last under DISPID_PROPERTYPUT).
Json CheckedArguments(const qvarnex::SinkEntry& entry, std::string_view kind, const DISPPARAMS& params)
{
    const std::vector<const VARIANT*> args = InCallOrder(params);
    std::span<const SinkArg> forms = entry.args;
    // The last form describes the value, which a get does not pass: a property with two forms
    // expects one argument from a get and two from a put.
    if (kind == "get" && !forms.empty()) forms = forms.first(forms.size() - 1);
    const bool putFormOk = kind != "put" || (params.cNamedArgs == 1 && params.rgdispidNamedArgs &&
                                             params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT);
    Json checked = Json::array();
    // The pairs that do exist are still read below: three arguments against two forms give this
    // marker and then two values.
    if (args.size() != forms.size() || !putFormOk) checked.push_back("<bad argument count or put form>");
    for (std::size_t i = 0; i < args.size() && i < forms.size(); ++i) {
        const LONG count = forms[i] == SinkArg::NumberList ? FormCountAfter(args, forms, i) : 0;
        checked.push_back(CheckedArgument(forms[i], *args[i], count));
    }
    return checked;
}

// Whether answering the call needs its arguments (a count-only sink reads them
// for these calls only).
bool AnswerNeedsArguments(const qvarnex::SinkEntry& entry)
{
    // PutGet counts even for its puts, because Remember needs the value to answer a later get.
    return entry.result != SinkResult::None || entry.call == SinkCall::PutGet;
}

}  // namespace

RecordingSink::RecordingSink(std::string targetProgram, ArgumentForms forms)
    : targetProgram_(std::move(targetProgram)), forms_(forms)
{}

std::vector<Json> RecordingSink::TakeRecords() { return std::exchange(records_, {}); }

HRESULT RecordingSink::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG RecordingSink::AddRef() { return references_.Add(); }
ULONG RecordingSink::Release() { return references_.Drop(); }

HRESULT RecordingSink::GetTypeInfoCount(UINT* count)
{
    if (count) *count = 0;
    return count ? S_OK : E_POINTER;
}

HRESULT RecordingSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT RecordingSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT RecordingSink::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                              UINT*)
{
    try {
        // No C++ exception may cross a COM call, so whatever Record or its observer throws reaches
        // the caller as E_OUTOFMEMORY.
        return Record(dispid, flags, params, result);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT RecordingSink::Record(DISPID dispid, WORD flags, const DISPPARAMS* params, VARIANT* result)
{
    ++callCount_;
    const qvarnex::SinkEntry* entry = qvarnex::FindSinkEntry(dispid);
    HRESULT outcome = entry ? S_OK : DISP_E_MEMBERNOTFOUND;
    if (entry && entry->name == failingCall_) outcome = E_FAIL;
    // Tested last, so a set failure replaces both E_FAIL and DISP_E_MEMBERNOTFOUND. The outcome
    // only changes the return value; the steps below run the same.
    if (failure_ != S_OK) outcome = failure_;
    // VariantInit overwrites without freeing, as suits an out parameter, and must come before the
    // early return so that the caller finds VT_EMPTY when nothing is answered.
    if (result) VariantInit(result);
    // In count-only mode, calls that neither answer nor feed a later answer stop here, before any
    // JSON is built; unknown DISPIDs do too.
    if (countOnly_ && !(entry && AnswerNeedsArguments(*entry))) return outcome;

    const char* kind = KindName(entry, flags);
    Json args = Json::array();
    if (params)
        args = entry && forms_ == ArgumentForms::Checked ? CheckedArguments(*entry, kind, *params)
                                                         : SentArguments(*params);
    Json record{{"dispid", dispid},
                {"kind", kind},
                {"name", entry ? Json(entry->name) : Json(nullptr)},
                {"args", std::move(args)}};
    if (entry) {
        if (std::string_view(kind) == "put") Remember(dispid, record["args"]);
        else {
            Json answer = Answer(dispid, record["args"], result);
            if (!answer.is_null()) record["result"] = std::move(answer);
        }
    }
    if (countOnly_) return outcome;
    records_.push_back(std::move(record));
    // The reference points into records_, so an observer must copy what it wants to keep: the next
    // call can move the vector's storage.
    if (observer_) observer_(records_.back());
    return outcome;
}

void RecordingSink::Remember(DISPID dispid, const Json& args)
{
    if (args.empty()) return;
    // The block comes first and the value last: ["B1", 2] for FeedCount stores 2 under the key of
    // "B1", replacing what an earlier put left there.
    const std::string key = BlockKey(args);
    if (dispid == kFeedCount) feedCounts_[key] = args.back();
    if (dispid == kProductCount) productCounts_[key] = args.back();
    if (dispid == kHotSideLocation) hotSideLocations_[key] = args.back();
}

// What a get or a method with a result answers; null when it answers nothing.
Json RecordingSink::Answer(DISPID dispid, const Json& args, VARIANT* result)
{
    // When the caller gave no result, the answer is written here instead, so it still gets into
    // the record.
    qv::Variant ignored;
    VARIANT* out = result ? result : ignored.InOut();
    const std::string key = BlockKey(args);
    auto lastPut = [&](const std::map<std::string, Json>& values, const Json& none) {
        auto it = values.find(key);
        return it == values.end() ? none : it->second;
    };
    Json answer;
    switch (dispid) {
        case kFeedCount:
            answer = lastPut(feedCounts_, 0);
            SetLong(out, answer);
            break;
        case kProductCount:
            answer = lastPut(productCounts_, 0);
            SetLong(out, answer);
            break;
        case kHotSideLocation:
            answer = lastPut(hotSideLocations_, "");
            SetText(out, answer);
            break;
        case kGetTargetProgram:
            answer = targetProgram_;
            SetText(out, answer);
            break;
        default: {
            // Not null: Record calls Answer only when the same lookup found an entry.
            const qvarnex::SinkEntry* entry = qvarnex::FindSinkEntry(dispid);
            // With no stored state to go by, Bool answers true and I4 answers 0; for other result
            // forms the answer stays null and the record gets no "result".
            if (entry->result == SinkResult::Bool) {
                out->vt = VT_BOOL;
                out->boolVal = VARIANT_TRUE;
                answer = true;
            } else if (entry->result == SinkResult::I4) {
                SetLong(out, 0);
                answer = 0;
            }
        }
    }
    return answer;
}

}  // namespace qvclient
