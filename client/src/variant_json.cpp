/*
 * Converts Automation values to JSON and back. Reading goes by the type tag: VariantToJson hands
 * arrays to SafeArrayToJson, which reads element by element and returns to VariantToJson for
 * elements that are variants themselves, so nested values are followed down. Writing goes the
 * other way through JsonToSafeArray, which checks shape and bounds before it creates the array and
 * then converts each item to the one element type asked for. Reading turns what it can't represent
 * into null or a type number, while writing stops at the first item that does not fit.
 */
#include "variant_json.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "json_scalars.h"
#include "qv/platform/system.h"
#include "qv/platform/variant.h"

namespace qvclient {
namespace {

// One element of a SAFEARRAY of the given element type, read at `index`.
Json ElementToJson(SAFEARRAY* array, VARTYPE elementType, LONG index)
{
    switch (elementType) {
        case VT_R8: {
            double v = 0;
            SafeArrayGetElement(array, &index, &v);
            return v;
        }
        case VT_I4:
        case VT_INT: {
            LONG v = 0;
            SafeArrayGetElement(array, &index, &v);
            return v;
        }
        // The array hands out its own copy of the text, which the wrapper owns and frees.
        case VT_BSTR: {
            qv::Bstr v;
            SafeArrayGetElement(array, &index, v.Receive());
            return BstrToJson(v.Get());
        }
        case VT_VARIANT: {
            qv::Variant v;
            SafeArrayGetElement(array, &index, v.Receive());
            return VariantToJson(v.Get());
        }
        // An unsupported type still yields one null per element, so the length and the index
        // positions are kept.
        default:
            return nullptr;
    }
}

bool PutElement(SAFEARRAY* array, VARTYPE elementType, LONG index, const Json& item, std::string& error)
{
    switch (elementType) {
        case VT_R8: {
            double v = 0;
            if (!JsonToDouble(item, v, error)) return false;
            return SUCCEEDED(SafeArrayPutElement(array, &index, &v));
        }
        case VT_I4: {
            LONG v = 0;
            if (!JsonToLong(item, v, error)) return false;
            return SUCCEEDED(SafeArrayPutElement(array, &index, &v));
        }
        case VT_BSTR: {
            qv::Bstr v;
            // JSON null is accepted and stored as a null BSTR; a number is refused rather than
            // turned into text.
            if (!JsonToBstr(item, v)) {
                error = "expected text, got " + item.dump();
                return false;
            }
            return SUCCEEDED(SafeArrayPutElement(array, &index, v.Get()));  // stores a copy
        }
        default:
            error = "unsupported array element type";
            return false;
    }
}

}  // namespace

Json BstrToJson(BSTR text)
{
    if (!text) return nullptr;
    return qv::sys::FromBstr(text);
}

Json SafeArrayToJson(SAFEARRAY* array)
{
    if (!array) return nullptr;
    VARTYPE elementType = VT_EMPTY;
    // These starting bounds describe an empty array. Only the first dimension is read.
    LONG lower = 0, upper = -1;
    SafeArrayGetVartype(array, &elementType);
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    Json values = Json::array();
    // The 64-bit counter lets the loop end when the upper bound is the largest LONG, where a LONG
    // counter would overflow.
    for (std::int64_t i = lower; i <= upper; ++i)
        values.push_back(ElementToJson(array, elementType, static_cast<LONG>(i)));
    return Json{{"lbound", lower}, {"values", std::move(values)}};
}

Json VariantToJson(const VARIANT& value)
{
    const VARTYPE vt = value.vt;
    // Tested before the scalar types because VT_ARRAY is a flag added to the element type. By
    // reference, the variant holds a pointer to the array pointer, and either may be null.
    if (vt & VT_ARRAY)
        return SafeArrayToJson((vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray);
    const bool byRef = (vt & VT_BYREF) != 0;
    // The pointer members share one union, so this single test covers each by-reference case
    // below.
    if (byRef && !value.byref) return nullptr;
    switch (vt & VT_TYPEMASK) {
        case VT_EMPTY:
        case VT_NULL:
            return nullptr;
        case VT_BSTR:
            return BstrToJson(byRef ? *value.pbstrVal : value.bstrVal);
        case VT_I4:
            return byRef ? *value.plVal : value.lVal;
        case VT_INT:
            return byRef ? *value.pintVal : value.intVal;
        case VT_I2:
            return byRef ? *value.piVal : value.iVal;
        case VT_R8:
            return byRef ? *value.pdblVal : value.dblVal;
        case VT_BOOL:
            // VARIANT_TRUE is -1, not 1, so the value is compared with VARIANT_FALSE; any other
            // value counts as true.
            return (byRef ? *value.pboolVal : value.boolVal) != VARIANT_FALSE;
        case VT_VARIANT:
            return byRef ? VariantToJson(*value.pvarVal) : Json(nullptr);
        default:
            // Reports the full type with its flags: a VT_DATE (7) by reference gives 16384 + 7 =
            // 16391.
            return Json{{"vt", vt}};
    }
}

bool JsonToBstr(const Json& value, qv::Bstr& out)
{
    // Cleared first, so out is null both for JSON null and after a refusal, never left with
    // earlier text.
    out.Reset();
    if (value.is_null()) return true;
    if (!value.is_string()) return false;
    out = qv::Bstr(value.get<std::string>());
    return true;
}

// With {"lbound": 0, "values": [5, 7]} the items go to indices 0 and 1; the plain array [5, 7]
// uses 1 and 2. An empty list passes the checks and asks for an array of no elements.
qv::SafeArray JsonToSafeArray(const Json& value, VARTYPE elementType, std::string& error)
{
    const Json* values = &value;
    LONG lower = 1;
    if (value.is_object()) {
        if (!value.contains("values")) {
            error = "an array object needs \"values\"";
            return {};
        }
        values = &value["values"];
        if (value.contains("lbound") && !JsonToLong(value["lbound"], lower, error)) return {};
    }
    if (!values->is_array()) {
        error = "expected an array, got " + value.dump();
        return {};
    }
    // The upper bound is the lower bound plus the count less one: it must be a LONG too.
    if (static_cast<std::int64_t>(lower) + static_cast<std::int64_t>(values->size()) - 1 >
        std::numeric_limits<LONG>::max()) {
        // A lower bound of 2147483647 is accepted with one value but refused with two, whose upper
        // bound would be 2147483648.
        error = "\"lbound\" " + std::to_string(lower) + " with " + std::to_string(values->size()) +
                " values puts the upper bound past " + std::to_string(std::numeric_limits<LONG>::max());
        return {};
    }
    qv::SafeArray array =
        qv::SafeArray::Adopt(SafeArrayCreateVector(elementType, lower, static_cast<ULONG>(values->size())));
    if (!array) {
        error = "could not create the array";
        return {};
    }
    // Kept in 64 bits because the increment after the last item may step past the largest LONG.
    std::int64_t index = lower;
    for (const Json& item : *values)
        if (!PutElement(array.Get(), elementType, static_cast<LONG>(index++), item, error)) return {};
    return array;
}

// The cast to unsigned prints the bit pattern of a negative code: E_FAIL gives 0x80004005. The ten
// characters and the terminator fit the buffer.
std::string HresultHex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

}  // namespace qvclient
