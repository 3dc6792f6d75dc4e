/*
 * Turns a late-bound call into a typed vtable call. Each entry of kInvokers is a function
 * instantiated from one method pointer, whose parameter types are checked at compile time against
 * a row of kMethods. At run time InvokeMethod puts the arguments in parameter order, lets one
 * ArgSlot per parameter convert its VARIANT, checks array lengths, calls the invoker and writes
 * the results back. Both tables are indexed by DISPID minus one, so their rows must keep the same
 * order.
 */
#include "dispatch/dispatch_table.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "dispatch/arguments.h"
#include "qv/tree/error_log.h"
#include "qvarnex/type_library.h"
#include "text.h"

namespace qv::server {

namespace {

using qvarnex::IQueryVireo;
using qvarnex::kMethods;
using qvarnex::ParamInfo;
using qvarnex::ParamKind;

// Whether a parameter of C++ type T can carry a parameter of this description.
template <class T>
constexpr bool Carries(const ParamInfo& p)
{
    using K = ParamKind;
    // CArrayIn serves both LONG* and double*, so its element type decides: VT_I4 here, VT_R8 in
    // the double* branch below.
    const bool longs = p.kind == K::LongOut || p.kind == K::LongInOut || p.kind == K::CArrayInOut ||
                       (p.kind == K::CArrayIn && p.elementType == VT_I4);
    if constexpr (std::is_same_v<T, BSTR>) return p.kind == K::BstrIn;
    else if constexpr (std::is_same_v<T, LONG>) return p.kind == K::LongIn;
    else if constexpr (std::is_same_v<T, double>) return p.kind == K::DoubleIn;
    else if constexpr (std::is_same_v<T, IDispatch*>) return p.kind == K::DispatchIn;
    else if constexpr (std::is_same_v<T, LPSTR>) return p.kind == K::LpstrIn;
    else if constexpr (std::is_same_v<T, VARIANT*>) return p.kind == K::VariantIn;
    else if constexpr (std::is_same_v<T, BSTR*>) return p.kind == K::BstrOut || p.kind == K::BstrArrayIn;
    else if constexpr (std::is_same_v<T, SAFEARRAY**>) return p.kind == K::SafeArrayIn || p.kind == K::SafeArrayOut;
    else if constexpr (std::is_same_v<T, double*>)
        return p.kind == K::DoubleOut || p.kind == K::DoubleInOut || (p.kind == K::CArrayIn && p.elementType == VT_R8);
    else  // LONG* and INT* (one type where LONG is int)
        return (std::is_same_v<T, LONG*> && longs) || (std::is_same_v<T, INT*> && p.kind == K::IntInOut);
}

// The argument a slot hands to a parameter of C++ type T.
template <class T>
T ArgumentOf(ArgSlot& slot)
{
    // Each value is read from the union member of T without a look at its tag, which relies on
    // Prepare having converted it to VT_BSTR, VT_I4 or VT_R8. IDispatch* does test the tag,
    // because Prepare leaves the slot empty for VT_EMPTY and VT_NULL and the method must then get
    // a null pointer. Text and pointers are only lent, so the slots must outlive the call.
    if constexpr (std::is_same_v<T, BSTR>) return slot.value().bstrVal;
    else if constexpr (std::is_same_v<T, LONG>) return slot.value().lVal;
    else if constexpr (std::is_same_v<T, double>) return slot.value().dblVal;
    else if constexpr (std::is_same_v<T, IDispatch*>)
        return slot.value().vt == VT_DISPATCH ? slot.value().pdispVal : nullptr;
    else if constexpr (std::is_same_v<T, LPSTR>) return slot.narrow.data();
    else return static_cast<T>(slot.pointer);
}

using Invoker = HRESULT (*)(IQueryVireo*, ArgSlot*);

// Takes a method pointer type apart into its parameter types P. Only the specialization below has
// a body, so a method of another class or with another return type does not compile.
template <class Method>
struct Signature;
template <class... P>
struct Signature<HRESULT (IQueryVireo::*)(P...)> {
    static constexpr std::size_t arity = sizeof...(P);

    template <std::size_t... I>
    static constexpr bool Matches(std::span<const ParamInfo> params, std::index_sequence<I...>)
    {
        // The sizes are compared first, so a row with too few parameters gives false before
        // params[I] reads past its end.
        return params.size() == arity && (Carries<P>(params[I]) && ...);
    }
    static constexpr bool Matches(std::span<const ParamInfo> params)
    {
        return Matches(params, std::index_sequence_for<P...>{});
    }

    template <auto M, std::size_t... I>
    static HRESULT Call(IQueryVireo* object, ArgSlot* slots, std::index_sequence<I...>)
    {
        return (object->*M)(ArgumentOf<P>(slots[I])...);
    }
    // M is a template argument, not a function parameter, so methods of different signatures all
    // yield functions of the one type Invoker.
    template <auto M>
    static HRESULT Call(IQueryVireo* object, ArgSlot* slots)
    {
        return Call<M>(object, slots, std::index_sequence_for<P...>{});
    }
};

// The invoker of the method with DISPID `dispid`, checked against its row of
// the type library at compile time.
template <DISPID dispid, auto M>
constexpr Invoker Bind()
{
    using S = Signature<decltype(M)>;
    // Bind<13> looks at kMethods[12], which must carry DISPID 13. A row inserted or moved in the
    // type library table stops the build here.
    static_assert(kMethods[dispid - 1].dispid == dispid);
    static_assert(S::Matches(kMethods[dispid - 1].params), "vtable method and type library row disagree");
    return &S::template Call<M>;
}

// InvokeMethod picks an entry by position alone, so the line for DISPID n must stand at index n -
// 1. Bind compares parameter kinds, not names: two methods of equal signature would still compile
// if swapped.
constexpr Invoker kInvokers[] = {
    Bind<1, &IQueryVireo::InitQueryVireo>(),
    Bind<2, &IQueryVireo::GetFlowSheetData>(),
    Bind<3, &IQueryVireo::ComputeStreamProp>(),
    Bind<4, &IQueryVireo::ComputePropWithMoleFlow>(),
    Bind<5, &IQueryVireo::ComputeStagedUnitProp>(),
    Bind<6, &IQueryVireo::FlashStream>(),
    Bind<7, &IQueryVireo::FlashWithMoleFrac>(),
    Bind<8, &IQueryVireo::MixStreams>(),
    Bind<9, &IQueryVireo::HighLightObject>(),
    Bind<10, &IQueryVireo::ClearHighLight>(),
    Bind<11, &IQueryVireo::IsFlowSheetChanged>(),
    Bind<12, &IQueryVireo::RetrieveStageInfo>(),
    Bind<13, &IQueryVireo::GetHCurve>(),
    Bind<14, &IQueryVireo::GetHCurveEnthalpy>(),
    Bind<15, &IQueryVireo::GetHCurveProperty>(),
    Bind<16, &IQueryVireo::CallVXClose>(),
    Bind<17, &IQueryVireo::StreamCriticalProp>(),
    Bind<18, &IQueryVireo::StagedUnitCriticalProp>(),
    Bind<19, &IQueryVireo::CriticalPropWithMoleFlow>(),
    Bind<20, &IQueryVireo::GetMoleVfrac>(),
    Bind<21, &IQueryVireo::PutVisible>(),
    Bind<22, &IQueryVireo::CheckStreamFlashCodes>(),
    Bind<23, &IQueryVireo::GetVXPDFpath>(),
    Bind<24, &IQueryVireo::SetAlwaysGenerateVXPDF>(),
    Bind<25, &IQueryVireo::GetPropertyOptions>(),
    Bind<26, &IQueryVireo::SetPropertyOptions>(),
    Bind<27, &IQueryVireo::GetPropertyOptionList>(),
    Bind<28, &IQueryVireo::GetStreamPropertyOptions>(),
    Bind<29, &IQueryVireo::GetStreamMolefrac>(),
    Bind<30, &IQueryVireo::GetStagedUnitStreamMolefrac>(),
    Bind<31, &IQueryVireo::InitQueryVireoSimhostContext>(),
    Bind<32, &IQueryVireo::doCurve>(),
    Bind<33, &IQueryVireo::EndVXCase>(),
    Bind<34, &IQueryVireo::getStageEfficience>(),
    Bind<35, &IQueryVireo::setExtractedBlock>(),
    Bind<36, &IQueryVireo::setExtractedBlockWithBstr>(),
    Bind<37, &IQueryVireo::setBypassHier>(),
    Bind<38, &IQueryVireo::setHierList>(),
    Bind<39, &IQueryVireo::setRefreshPass>(),
    Bind<40, &IQueryVireo::setFromTarsel>(),
};
// The range test in InvokeMethod goes by kMethods, so a method without a line above would index
// past the end of kInvokers.
static_assert(std::size(kInvokers) == std::size(kMethods));

const qvarnex::MethodInfo* FindMethod(const wchar_t* name)
{
    for (const qvarnex::MethodInfo& method : kMethods)
        if (EqualsNoCase(method.name, name)) return &method;
    return nullptr;
}

// The position returned is what ArgumentOrder expects in rgdispidNamedArgs; 0 is therefore a valid
// id, and failure is DISPID_UNKNOWN, which is negative.
DISPID ParameterId(const qvarnex::MethodInfo& method, const wchar_t* name)
{
    for (std::size_t i = 0; i < method.params.size(); ++i)
        if (EqualsNoCase(method.params[i].name, name)) return static_cast<DISPID>(i);
    return DISPID_UNKNOWN;
}

// For each parameter position, the index of its argument in rgvarg (which
// holds the positional arguments last to first, after the named ones).
HRESULT ArgumentOrder(const DISPPARAMS& params, std::size_t count, std::vector<UINT>& order, UINT* argErr)
{
    constexpr UINT kUnset = ~0u;
    order.assign(count, kUnset);
    const UINT positional = params.cArgs - params.cNamedArgs;
    // With three arguments of which one is named, positional is 2: order[0] = 2 and order[1] = 1,
    // while rgvarg[0] is left for the named one.
    for (UINT k = 0; k < positional; ++k) order[k] = params.cArgs - 1 - k;
    for (UINT i = 0; i < params.cNamedArgs; ++i) {
        DISPID id = params.rgdispidNamedArgs ? params.rgdispidNamedArgs[i] : DISPID_UNKNOWN;
        // A position already filled, by a positional argument or an earlier name, is refused as
        // well. Since InvokeMethod has matched cArgs to the parameter count, a run without
        // duplicates fills every position and no kUnset remains.
        if (id < 0 || static_cast<std::size_t>(id) >= count || order[id] != kUnset) {
            if (argErr) *argErr = i;
            return DISP_E_PARAMNOTFOUND;
        }
        order[id] = i;
    }
    return S_OK;
}

// A C array given as a SAFEARRAY holds as many elements as the method reads
// from it: a shorter one is refused before the call (the method itself only
// gets a pointer). A reference to the first element tells no length: the
// caller answers for it, as for an early-bound call.
HRESULT CheckArrayLengths(const qvarnex::MethodInfo& method, const std::vector<ArgSlot>& slots, UINT* argErr,
                          const std::vector<UINT>& order)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ParamInfo& p = method.params[i];
        if (p.kind != ParamKind::CArrayIn && p.kind != ParamKind::CArrayInOut && p.kind != ParamKind::BstrArrayIn)
            continue;
        // This must come before the signed comparison below, where kUnknownCount would read as -1.
        if (slots[i].count == ArgSlot::kUnknownCount) continue;  // a reference to the caller's first element
        // The length can depend on other arguments: the callbacks give the converted long of slot
        // k, or element e of the long array in slot k. All slots must therefore be prepared before
        // this check.
        const std::int64_t needed = qvarnex::RequiredLength(
            method, p, [&](std::size_t k) { return std::int64_t{slots[k].value().lVal}; },
            [&](std::size_t k, std::int64_t e) { return std::int64_t{static_cast<const LONG*>(slots[k].pointer)[e]}; });
        if (static_cast<std::int64_t>(slots[i].count) >= needed) continue;
        WriteErrorLog(nullptr, kLogWarning, "%s: %s holds %lld values where %lld are needed",
                      std::string(method.name).c_str(), std::string(p.name).c_str(),
                      static_cast<long long>(slots[i].count), static_cast<long long>(needed));
        if (argErr) *argErr = order[i];
        return E_INVALIDARG;
    }
    return S_OK;
}

}  // namespace

HRESULT IdsOfNames(LPOLESTR* names, UINT count, DISPID* ids)
{
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    // Parameter names are looked up within the method, so an unknown names[0] makes all ids
    // DISPID_UNKNOWN.
    const qvarnex::MethodInfo* method = FindMethod(names[0]);
    ids[0] = method ? method->dispid : DISPID_UNKNOWN;
    HRESULT hr = method ? S_OK : DISP_E_UNKNOWNNAME;
    // A miss does not end the loop: the later ids are still filled in, and hr keeps the failure.
    for (UINT i = 1; i < count; ++i) {
        ids[i] = method ? ParameterId(*method, names[i]) : DISPID_UNKNOWN;
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT InvokeMethod(IQueryVireo* object, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, UINT* argErr)
{
    if (dispid < 1 || dispid > static_cast<DISPID>(std::size(kMethods))) return DISP_E_MEMBERNOTFOUND;
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_INVALIDARG;
    const qvarnex::MethodInfo& method = kMethods[dispid - 1];
    if (params->cArgs != method.params.size()) return DISP_E_BADPARAMCOUNT;
    // ArgumentOrder subtracts cNamedArgs from cArgs without a sign, so more named arguments than
    // arguments would wrap around.
    if (params->cNamedArgs > params->cArgs || (params->cArgs > 0 && !params->rgvarg)) return E_INVALIDARG;
    std::vector<UINT> order;
    HRESULT hr = ArgumentOrder(*params, method.params.size(), order, argErr);
    if (FAILED(hr)) return hr;
    // Built at full size because an ArgSlot can be neither copied nor moved; its pointer may refer
    // to its own value_. On an early return the destructors give back arrays already taken from
    // the caller.
    std::vector<ArgSlot> slots(method.params.size());
    for (std::size_t k = 0; k < slots.size(); ++k) {
        hr = slots[k].Prepare(method.name.data(), method.params[k], params->rgvarg[order[k]]);
        if (FAILED(hr)) {
            // The error index counts in rgvarg, not in parameter positions.
            if (argErr) *argErr = order[k];
            return hr;
        }
    }
    hr = CheckArrayLengths(method, slots, argErr, order);
    if (FAILED(hr)) return hr;
    // VariantInit sets VT_EMPTY without freeing old content; the methods deliver their results
    // through pointer parameters.
    if (result) VariantInit(result);
    hr = kInvokers[dispid - 1](object, slots.data());
    // Done after a failed call too, so that an array moved out of the caller's VARIANT returns to
    // it. WriteBack then forgets its target, which makes the destructor's call do nothing.
    for (ArgSlot& slot : slots) slot.WriteBack();
    return hr;
}

}  // namespace qv::server
