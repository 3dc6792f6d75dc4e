/*
 * Turns automation arrays and texts into plain vectors and strings and back. The ReadArray
 * overloads name their accepted element types and a conversion, and ReadElements does the checking
 * and copying. PutArray and PutText create new automation values for the caller to own.
 */
#include "com/automation_values.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "qv/platform/safe_array.h"
#include "qv/platform/system.h"

namespace qv::server {

namespace {

// Copies the elements of a one-dimensional array whose element type is one of
// `types`, converting each with `convert`.
template <class Element, class Value, class Convert>
bool ReadElements(SAFEARRAY* const* array, std::initializer_list<VARTYPE> types, std::vector<Value>& values,
                  Convert convert)
{
    values.clear();
    // An absent array counts as success with no elements, so callers must judge emptiness
    // themselves.
    if (!array || !*array) return true;
    SAFEARRAY* source = *array;
    VARTYPE type = VT_EMPTY;
    if (SafeArrayGetDim(source) != 1 || FAILED(SafeArrayGetVartype(source, &type))) return false;
    bool accepted = false;
    for (VARTYPE t : types) accepted = accepted || t == type;
    // The size test guards the cast below: stepping through the data as Element is right only if
    // both sizes agree.
    if (!accepted || SafeArrayGetElemsize(source) != sizeof(Element)) return false;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(source, &data))) return false;
    const auto* elements = static_cast<const Element*>(data);
    // Counts elements rather than using bounds, so the lower bound does not matter.
    for (ULONG i = 0; i < source->rgsabound[0].cElements; ++i) values.push_back(convert(elements[i]));
    SafeArrayUnaccessData(source);
    return true;
}

}  // namespace

bool ReadArray(SAFEARRAY* const* array, std::vector<double>& values)
{
    return ReadElements<double>(array, {VT_R8}, values, [](double v) { return v; });
}

bool ReadArray(SAFEARRAY* const* array, std::vector<int>& values)
{
    return ReadElements<std::int32_t>(array, {VT_I4, VT_INT}, values, [](std::int32_t v) { return int{v}; });
}

bool ReadArray(SAFEARRAY* const* array, std::vector<std::string>& values)
{
    return ReadElements<BSTR>(array, {VT_BSTR}, values, [](BSTR v) { return sys::FromBstr(v); });
}

HRESULT PutArray(SAFEARRAY** array, const std::vector<double>& values)
{
    // The new array reaches *array only after the copy has succeeded; a failure leaves the
    // caller's variable unchanged.
    SafeArray created = SafeArray::Adopt(SafeArrayCreateVector(VT_R8, 1, static_cast<ULONG>(values.size())));
    if (!created) return E_OUTOFMEMORY;
    void* data = nullptr;
    if (!values.empty()) {
        if (FAILED(SafeArrayAccessData(created.Get(), &data))) return E_FAIL;
        std::copy(values.begin(), values.end(), static_cast<double*>(data));
        SafeArrayUnaccessData(created.Get());
    }
    *array = created.Detach();
    return S_OK;
}

void PutText(BSTR* out, const std::string& text) { *out = sys::ToBstr(text); }

}  // namespace qv::server
