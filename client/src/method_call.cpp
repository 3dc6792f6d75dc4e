/*
 * Carries out one automation call described in JSON. The constructor builds one Slot for each
 * parameter, using the builder that kKindForms holds for its kind, and then checks the array
 * lengths; Invoke passes the slots' VARIANTs to the server; Results turns the returned parameters
 * back into JSON. The VARIANTs point into their slots, which therefore must stay in place from
 * building until the results are read. When something is wrong, the constructor stops with error_
 * set and possibly incomplete slots, so a call is ready for Invoke only while error_ is empty.
 */
#include "method_call.h"

#include <algorithm>

#include "json_scalars.h"
#include "qv/platform/variant.h"
#include "variant_json.h"

namespace qvclient {

using qvarnex::MethodInfo;
using qvarnex::ParamInfo;
using qvarnex::ParamKind;

// Storage of one parameter: the VARIANT that travels and what it points at.
struct MethodCall::Slot {
    explicit Slot(const ParamInfo& p) : param(p) { VariantInit(&arg); }
    // A reference, so the method description has to outlive the call.
    const ParamInfo& param;
    VARIANT arg;  // refers to the owners below, owns nothing itself
    // This and the next two are targets for by-reference scalars. They start at zero, which is
    // what an in-out parameter sends when the request leaves it out.
    LONG longValue = 0;
    double doubleValue = 0;
    INT intValue = 0;
    qv::Bstr text;
    qv::SafeArray array;
    qv::Variant inner;
    std::vector<double> reals;
    std::vector<LONG> longs;
    std::vector<qv::Bstr> ownedTexts;
    std::vector<BSTR> texts;  // the BSTRs of ownedTexts, one after the other
};

namespace {

using Slot = MethodCall::Slot;
// Builds a slot from its JSON value (null when the request does not give it).
using Builder = bool (*)(Slot&, const Json* given, const CallObjects&, std::string& error);

// Whether a request gives the parameter, and whether it comes back.
enum class Given { Required, Optional, Never };

// Ties a parameter kind to its rules. The constructor uses `given` and `build`, Results uses
// `returned`, and FormOfArgument reports the rules together with the wording in `json`.
struct KindForm {
    ParamKind kind;
    Given given;
    bool returned;
    Builder build;
    const char* json;  // what the request gives, or what "out" holds, in words
};

// Like the other builders of required kinds, it dereferences `given` unchecked; the constructor
// makes sure it is not null.
bool BuildBstr(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    if (!JsonToBstr(*given, s.text)) {
        error = "expected text, got " + given->dump();
        return false;
    }
    s.arg.vt = VT_BSTR;
    // Borrowed: s.text keeps ownership and must last as long as the VARIANT is used.
    s.arg.bstrVal = s.text.Get();
    return true;
}

bool BuildLong(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    s.arg.vt = VT_I4;
    // Stored by value in the VARIANT itself, where CheckArrayLengths later reads it as a possible
    // array length.
    return JsonToLong(*given, s.arg.lVal, error);
}

bool BuildDouble(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    s.arg.vt = VT_R8;
    return JsonToDouble(*given, s.arg.dblVal, error);
}

bool BuildDispatch(Slot& s, const Json* given, const CallObjects& objects, std::string& error)
{
    s.arg.vt = VT_DISPATCH;
    s.arg.pdispVal = nullptr;  // null or left out: a null object
    // The recorder comes from the session, not from the request; the constructor drops a value
    // given under this name.
    if (s.param.name == "lpDataExtractDisp") {
        s.arg.pdispVal = objects.recorder;
        return true;
    }
    if (given->is_null()) return true;
    if (*given != "$simulator") {
        error = "only \"$simulator\" or null can be passed";
        return false;
    }
    if (!objects.simulator) {
        error = "no simulator started ($simulator.start)";
        return false;
    }
    s.arg.pdispVal = objects.simulator;
    return true;
}

// VARIANT* inputs: text, a list of texts, or an integer (which the server refuses).
bool BuildVariant(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    // An object is accepted here as well and goes through the same conversion as a list.
    if (given->is_array() || given->is_object()) {
        qv::SafeArray texts = JsonToSafeArray(*given, VT_BSTR, error);
        if (!texts) return false;
        s.inner = qv::Variant::FromArray(std::move(texts), VT_BSTR);
    } else if (given->is_string() || given->is_null()) {
        qv::Bstr text;
        JsonToBstr(*given, text);
        s.inner = qv::Variant::FromBstr(std::move(text));
    } else {
        // What remains are numbers and booleans; JsonToLong refuses reals and booleans with its
        // own message.
        LONG number = 0;
        if (!JsonToLong(*given, number, error)) return false;
        s.inner = qv::Variant::FromI4(number);
    }
    s.arg.vt = VT_VARIANT | VT_BYREF;
    s.arg.pvarVal = s.inner.InOut();
    return true;
}

// A scalar pointer parameter: a reference to the slot's own value, which
// starts at the given value (in-out) or zero.
template <class T, VARTYPE vt, T Slot::*value, bool (*read)(const Json&, T&, std::string&)>
bool BuildRef(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    s.arg.vt = vt | VT_BYREF;
    // Points at the slot's own member, so what the server writes there is what VariantToJson reads
    // afterwards.
    s.arg.byref = &(s.*value);
    // Without a given value, which is the normal case for an output, the member keeps its zero and
    // the build succeeds.
    return !given || read(*given, s.*value, error);
}
constexpr Builder BuildLongRef = BuildRef<LONG, VT_I4, &Slot::longValue, JsonToLong>;
constexpr Builder BuildDoubleRef = BuildRef<double, VT_R8, &Slot::doubleValue, JsonToDouble>;

bool BuildIntRef(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    // Read through a LONG because JsonToLong stores into one, while the VARIANT has to refer to an
    // INT.
    LONG value = 0;
    if (given && !JsonToLong(*given, value, error)) return false;
    s.intValue = value;
    s.arg.vt = VT_INT | VT_BYREF;
    s.arg.pintVal = &s.intValue;
    return true;
}

bool BuildBstrRef(Slot& s, const Json*, const CallObjects&, std::string&)
{
    s.arg.vt = VT_BSTR | VT_BYREF;
    // The server stores its text into s.text, so the slot holds the result.
    s.arg.pbstrVal = s.text.InOut();
    return true;
}

bool BuildSafeArrayIn(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    s.array = JsonToSafeArray(*given, s.param.elementType, error);
    s.arg.vt = VT_ARRAY | VT_BYREF | s.param.elementType;
    s.arg.pparray = s.array.InOut();
    // A failed conversion leaves the array empty and the reason in `error`. The VARIANT is filled
    // in by then, but the constructor discards the slot.
    return static_cast<bool>(s.array);
}

bool BuildSafeArrayOut(Slot& s, const Json*, const CallObjects&, std::string&)
{
    // The element type is fixed to VT_R8 here and not taken from the parameter.
    s.arg.vt = VT_ARRAY | VT_BYREF | VT_R8;
    s.arg.pparray = s.array.InOut();
    return true;
}

// A caller's C array: a reference to its first element. A single number
// stands for an array of one.
bool BuildCArray(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    // A given 5 becomes [5], so the loop below needs only one form.
    const Json items = given->is_array() ? *given : Json::array({*given});
    // Decides which of the two vectors is filled; the other stays empty, and CheckArrayLengths
    // relies on that when it adds up the sizes.
    const bool real = s.param.elementType == VT_R8;
    for (const Json& item : items) {
        if (real) {
            double v = 0;
            if (!JsonToDouble(item, v, error)) return false;
            s.reals.push_back(v);
        } else {
            LONG v = 0;
            if (!JsonToLong(item, v, error)) return false;
            s.longs.push_back(v);
        }
    }
    if (s.reals.empty() && s.longs.empty()) {
        error = "expected a non-empty array";
        return false;
    }
    s.arg.vt = s.param.elementType | VT_BYREF;
    // Taken only after the loop, since each push_back could have moved the elements.
    s.arg.byref = real ? static_cast<void*>(s.reals.data()) : static_cast<void*>(s.longs.data());
    return true;
}

bool BuildBstrArray(Slot& s, const Json* given, const CallObjects&, std::string& error)
{
    const Json items = given->is_array() ? *given : Json::array({*given});
    for (const Json& item : items) {
        qv::Bstr t;
        if (!JsonToBstr(item, t)) {
            error = "expected text, got " + item.dump();
            return false;
        }
        // The pointer must be taken before `t` is moved from. It stays usable because the move
        // hands the same BSTR to ownedTexts.
        s.texts.push_back(t.Get());
        s.ownedTexts.push_back(std::move(t));
    }
    if (s.texts.empty()) {
        error = "expected a non-empty array";
        return false;
    }
    s.arg.vt = VT_BSTR | VT_BYREF;
    // The server sees a plain array of BSTRs, which is why the raw pointers are kept in a vector
    // of their own.
    s.arg.pbstrVal = s.texts.data();
    return true;
}

// Each ParamKind needs a row here, because FormOf dereferences the search result without testing
// for the end. The columns are kind, whether the request gives it, whether it is returned, the
// builder and the wording.
constexpr KindForm kKindForms[] = {
    {ParamKind::BstrIn, Given::Required, false, BuildBstr, "text (null: a null string)"},
    {ParamKind::LongIn, Given::Required, false, BuildLong, "integer (32 bits)"},
    {ParamKind::DoubleIn, Given::Required, false, BuildDouble, "number"},
    {ParamKind::DispatchIn, Given::Required, false, BuildDispatch, "\"$simulator\" or null"},
    {ParamKind::LpstrIn, Given::Required, false, BuildBstr, "text"},
    {ParamKind::VariantIn, Given::Required, false, BuildVariant, "text, list of texts, or integer"},
    {ParamKind::LongOut, Given::Never, true, BuildLongRef, "integer"},
    {ParamKind::DoubleOut, Given::Never, true, BuildDoubleRef, "number"},
    {ParamKind::BstrOut, Given::Never, true, BuildBstrRef, "text or null"},
    {ParamKind::LongInOut, Given::Optional, true, BuildLongRef, "integer (default 0)"},
    {ParamKind::DoubleInOut, Given::Optional, true, BuildDoubleRef, "number (default 0)"},
    {ParamKind::IntInOut, Given::Optional, true, BuildIntRef, "integer (default 0)"},
    {ParamKind::SafeArrayIn, Given::Required, false, BuildSafeArrayIn,
     "list (lower bound 1) or {\"lbound\", \"values\"}"},
    {ParamKind::SafeArrayOut, Given::Never, true, BuildSafeArrayOut, "{\"lbound\", \"values\"} of numbers, or null"},
    {ParamKind::CArrayIn, Given::Required, false, BuildCArray, "list (one number stands for a list of one)"},
    {ParamKind::CArrayInOut, Given::Required, true, BuildCArray, "list of integers"},
    {ParamKind::BstrArrayIn, Given::Required, false, BuildBstrArray, "list of texts"},
};

// What an object parameter that the request leaves out receives.
const Json kNoObject;

const KindForm& FormOf(ParamKind kind)
{
    return *std::find_if(std::begin(kKindForms), std::end(kKindForms),
                         [kind](const KindForm& f) { return f.kind == kind; });
}

bool IsParameter(const MethodInfo& method, std::string_view name)
{
    return std::any_of(method.params.begin(), method.params.end(),
                       [name](const ParamInfo& p) { return p.name == name; });
}

Json SlotResult(const Slot& s)
{
    // An in-out C array is read from the slot's vector, because its VARIANT refers only to the
    // first element and does not know the length.
    switch (s.param.kind) {
        case ParamKind::SafeArrayOut:
            return SafeArrayToJson(s.array.Get());
        case ParamKind::CArrayInOut:
            return Json(s.longs);
        default:
            return VariantToJson(s.arg);
    }
}

const char* ElementName(VARTYPE type)
{
    switch (type) {
        case VT_R8:
            return "numbers";
        case VT_I4:
            return "integers";
        case VT_BSTR:
            return "texts";
        default:
            return "values";
    }
}

}  // namespace

// Describes a parameter in the terms of a request, using the same table as the constructor, so the
// description and the behaviour cannot drift apart.
ArgumentForm FormOfArgument(const ParamInfo& param)
{
    const KindForm& form = FormOf(param.kind);
    ArgumentForm out;
    out.returned = form.returned;
    // The recorder is shown as not given, matching the constructor, although its kind is a
    // required one.
    out.given = form.given != Given::Never && param.name != "lpDataExtractDisp";
    out.optional = form.given == Given::Optional;
    out.json = form.json;
    // Adds the element type for kinds that allow several, for example "list (one number stands for
    // a list of one), of integers".
    if (param.kind == ParamKind::SafeArrayIn || param.kind == ParamKind::CArrayIn)
        out.json = std::string(form.json) + ", of " + ElementName(param.elementType);
    return out;
}

// Exact, case-sensitive match; null when there is no such method.
const MethodInfo* FindMethod(std::string_view name)
{
    for (const MethodInfo& m : qvarnex::kMethods)
        if (m.name == name) return &m;
    return nullptr;
}

MethodCall::MethodCall(const MethodInfo& method, const Json& args, const CallObjects& objects) : method_(method)
{
    if (!args.is_object()) {
        error_ = "\"args\" must be an object";
        return;
    }
    // Unknown names are looked for first, so a misspelt argument is reported by its own name and
    // not as a missing one.
    for (const auto& item : args.items()) {
        if (!IsParameter(method, item.key())) {
            error_ = "unknown argument \"" + item.key() + "\" of " + std::string(method.name);
            return;
        }
    }
    // Slots must follow the declared order without gaps: CheckArrayLengths finds other parameters
    // by position, and Invoke derives the order of the arguments from it.
    for (const ParamInfo& param : method.params) {
        const KindForm& form = FormOf(param.kind);
        // Allocated one by one, so the members that `arg` points at keep their addresses while
        // slots_ grows.
        auto slot = std::make_unique<Slot>(param);
        // Points into `args`, so it is good only while the constructor runs; builders copy what
        // they need.
        const Json* given = args.contains(param.name) ? &args[std::string(param.name)] : nullptr;
        // A value given for a pure output is ignored, not refused.
        if (form.given == Given::Never || param.name == "lpDataExtractDisp") given = nullptr;
        if (!given && form.given == Given::Required) {
            // A missing object is allowed and treated as JSON null; other required kinds end the
            // construction.
            if (param.kind != ParamKind::DispatchIn) {
                error_ = "missing argument \"" + std::string(param.name) + "\"";
                return;
            }
            given = &kNoObject;
        }
        std::string problem;
        if (!form.build(*slot, given, objects, problem)) {
            error_ = "argument \"" + std::string(param.name) + "\": " + problem;
            return;
        }
        slots_.push_back(std::move(slot));
    }
    // Has to wait until the slots are complete, because a length may depend on a parameter
    // declared later.
    CheckArrayLengths();
}

// Makes sure that the C arrays hold as many elements as the method will read, since the server
// receives just a pointer. The first array that is too short sets error_ and ends the check.
void MethodCall::CheckArrayLengths()
{
    for (const auto& slot : slots_) {
        const ParamKind kind = slot->param.kind;
        if (kind != ParamKind::CArrayIn && kind != ParamKind::CArrayInOut && kind != ParamKind::BstrArrayIn) continue;
        // RequiredLength gets two lookups: the integer value of parameter k, and element e of its
        // integer list, which counts as 0 past the end.
        const std::int64_t needed = qvarnex::RequiredLength(
            method_, slot->param, [&](std::size_t k) { return std::int64_t{slots_[k]->arg.lVal}; },
            [&](std::size_t k, std::int64_t e) {
                const std::vector<LONG>& longs = slots_[k]->longs;
                return e < static_cast<std::int64_t>(longs.size()) ? std::int64_t{longs[e]} : 0;
            });
        // One of the three vectors is filled for an array kind, so the sum is its element count.
        const std::size_t given = slot->reals.size() + slot->longs.size() + slot->texts.size();
        // Longer arrays are accepted.
        if (static_cast<std::int64_t>(given) >= needed) continue;
        error_ = "argument \"" + std::string(slot->param.name) + "\": " + std::to_string(given) + " values where " +
                 std::to_string(needed) + " are needed";
        return;
    }
}

// Defined here because destroying the slots requires the complete Slot type, which only this
// source has.
MethodCall::~MethodCall() = default;

HRESULT MethodCall::Invoke(IDispatch* server)
{
    // DISPPARAMS carries the arguments last first.
    std::vector<VARIANT> reversed;
    // Parameters A, B, C are passed as C, B, A. The VARIANTs are shallow copies, so by-reference
    // results still land in the slots.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) reversed.push_back((*it)->arg);
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    qv::Variant result;
    EXCEPINFO exception{};
    UINT argError = 0;
    HRESULT hr =
        server->Invoke(method_.dispid, IID_NULL, 0, DISPATCH_METHOD, &params, result.Receive(), &exception, &argError);
    // The exception's texts are the caller's to free.
    const qv::Bstr source = qv::Bstr::Adopt(exception.bstrSource);
    const qv::Bstr description = qv::Bstr::Adopt(exception.bstrDescription);
    const qv::Bstr helpFile = qv::Bstr::Adopt(exception.bstrHelpFile);
    // Replaces the general exception code with the server's own, so the caller sees the real
    // cause; with a zero scode DISP_E_EXCEPTION is returned as it is.
    if (hr == DISP_E_EXCEPTION && exception.scode != 0) hr = exception.scode;
    return hr;
}

Json MethodCall::Results() const
{
    // Meaningful after Invoke; before it, the slots still hold their starting values.
    Json out = Json::object();
    for (const auto& slot : slots_)
        if (FormOf(slot->param.kind).returned) out[std::string(slot->param.name)] = SlotResult(*slot);
    return out;
}

}  // namespace qvclient
