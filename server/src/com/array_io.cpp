/*
 * Copies SAFEARRAY arguments into vectors and vectors into new VT_R8 arrays. The readers share one
 * template that checks shape and element type before it touches the data; they differ only in type
 * tag and element conversion.
 */
#include "com/array_io.h"

#include "qv/platform/system.h"

namespace qv::server {
namespace {

template <class Element, class Out, class Convert>
bool ReadArray(SAFEARRAY* const* array, VARTYPE type, std::vector<Out>& values, Convert convert)
{
    // Cleared before the checks, so a refused array leaves no old values behind.
    values.clear();
    if (!array || !*array || SafeArrayGetDim(*array) != 1) return false;
    VARTYPE actual = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(*array, &actual)) || actual != type) return false;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(*array, 1, &lower);
    SafeArrayGetUBound(*array, 1, &upper);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(*array, &data))) return false;
    const Element* elements = static_cast<const Element*>(data);
    // Both bounds are inclusive: 1 to 3 gives three elements, 1 to 0 none. The data pointer starts
    // at the first element whatever the lower bound is.
    for (LONG i = 0; i <= upper - lower; ++i) values.push_back(convert(elements[i]));
    SafeArrayUnaccessData(*array);
    return true;
}

}  // namespace

bool ReadDoubles(SAFEARRAY* const* array, std::vector<double>& values)
{
    return ReadArray<double>(array, VT_R8, values, [](double v) { return v; });
}

bool ReadInts(SAFEARRAY* const* array, std::vector<int>& values)
{
    // VT_I4 and VT_INT are different tags and the test is exact, so each gets its own attempt.
    if (ReadArray<LONG>(array, VT_I4, values, [](LONG v) { return static_cast<int>(v); })) return true;
    return ReadArray<INT>(array, VT_INT, values, [](INT v) { return static_cast<int>(v); });
}

bool ReadTexts(SAFEARRAY* const* array, std::vector<std::string>& values)
{
    return ReadArray<BSTR>(array, VT_BSTR, values, [](BSTR v) { return sys::FromBstr(v); });
}

HRESULT WriteDoubles(SAFEARRAY** out, const std::vector<double>& values)
{
    if (!out) return E_POINTER;
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, static_cast<ULONG>(values.size()));
    if (!array) return E_OUTOFMEMORY;
    void* data = nullptr;
    if (!values.empty() && SUCCEEDED(SafeArrayAccessData(array, &data))) {
        std::copy(values.begin(), values.end(), static_cast<double*>(data));
        SafeArrayUnaccessData(array);
    }
    // The old array goes only once the new one exists; E_OUTOFMEMORY leaves *out as it was.
    if (*out) SafeArrayDestroy(*out);
    *out = array;
    return S_OK;
}

}  // namespace qv::server
