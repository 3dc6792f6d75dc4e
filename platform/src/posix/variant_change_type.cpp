// VariantChangeType with the usual automation rules: numbers convert to each
// other with a range check (DISP_E_OVERFLOW) and rounding half to even, to and
// from text in the C locale (unparsable text gives DISP_E_TYPEMISMATCH), true
// is -1, an object converts through its value property.
//
// What it converts, from and to: VT_EMPTY (to: nothing; VT_NULL only from
// VT_EMPTY), VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_INT, VT_UI4, VT_UINT, VT_R4,
// VT_R8, VT_BOOL, VT_BSTR, and VT_DISPATCH / VT_UNKNOWN (QueryInterface, or the
// value property). A value is always copied to its own type. What it does not
// convert, unlike the system's: VT_I8, VT_UI8, VT_DATE, VT_CY, VT_DECIMAL and
// VT_ERROR, to or from another type, answer DISP_E_TYPEMISMATCH, as do arrays;
// a type that is no automation type answers DISP_E_BADVARTYPE. The interface
// converts its arguments only to VT_BSTR, VT_I4, VT_R8 and VT_DISPATCH, so a
// client that passes one of the others for a text or number gets
// DISP_E_TYPEMISMATCH here where the system would convert it.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "posix/variant_types.h"
#include "qv/platform/ascii.h"
#include "qv/platform/com.h"
#include "qv/platform/system.h"

namespace {

// The numeric types and their ranges. Integral types round half to even.
struct NumericType {
    VARTYPE vt;
    double lowest;
    double highest;
    bool integral;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr NumericType kNumericTypes[] = {
    {VT_I1, -128.0, 127.0, true},
    {VT_UI1, 0.0, 255.0, true},
    {VT_I2, -32768.0, 32767.0, true},
    {VT_UI2, 0.0, 65535.0, true},
    {VT_I4, -2147483648.0, 2147483647.0, true},
    {VT_INT, -2147483648.0, 2147483647.0, true},
    {VT_UI4, 0.0, 4294967295.0, true},
    {VT_UINT, 0.0, 4294967295.0, true},
    {VT_R4, -kInf, kInf, false},
    {VT_R8, -kInf, kInf, false},
};

const NumericType* FindNumeric(VARTYPE vt)
{
    for (const NumericType& type : kNumericTypes)
        if (type.vt == vt) return &type;
    return nullptr;
}

// Reads a number or boolean held by value.
bool ReadNumber(const VARIANT& v, double& out)
{
    switch (v.vt) {
        case VT_I1:
            out = static_cast<std::int8_t>(v.bVal);
            return true;
        case VT_UI1:
            out = v.bVal;
            return true;
        case VT_I2:
            out = v.iVal;
            return true;
        case VT_UI2:
            out = static_cast<std::uint16_t>(v.iVal);
            return true;
        case VT_I4:
            out = v.lVal;
            return true;
        case VT_INT:
            out = v.intVal;
            return true;
        case VT_UI4:
            out = v.ulVal;
            return true;
        case VT_UINT:
            out = v.uintVal;
            return true;
        case VT_R4:
            out = v.fltVal;
            return true;
        case VT_R8:
            out = v.dblVal;
            return true;
        case VT_BOOL:
            out = v.boolVal ? -1.0 : 0.0;
            return true;
        case VT_EMPTY:
            out = 0.0;
            return true;
        default:
            return false;
    }
}

double RoundHalfToEven(double x)
{
    double rounded = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) rounded = 2.0 * std::round(x / 2.0);
    return rounded;
}

HRESULT WriteNumber(double x, VARTYPE vt, VARIANT& out)
{
    out.vt = vt;
    if (vt == VT_BOOL) {
        out.boolVal = x != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    const NumericType* type = FindNumeric(vt);
    if (!type) return DISP_E_TYPEMISMATCH;
    if (type->integral) {
        if (std::isnan(x)) return DISP_E_OVERFLOW;
        x = RoundHalfToEven(x);
    }
    if (x < type->lowest || x > type->highest) return DISP_E_OVERFLOW;
    switch (vt) {
        case VT_I1:
            out.bVal = static_cast<BYTE>(static_cast<std::int8_t>(x));
            break;
        case VT_UI1:
            out.bVal = static_cast<BYTE>(x);
            break;
        case VT_I2:
            out.iVal = static_cast<std::int16_t>(x);
            break;
        case VT_UI2:
            out.iVal = static_cast<std::int16_t>(static_cast<std::uint16_t>(x));
            break;
        case VT_I4:
            out.lVal = static_cast<LONG>(x);
            break;
        case VT_INT:
            out.intVal = static_cast<INT>(x);
            break;
        case VT_UI4:
            out.ulVal = static_cast<ULONG>(x);
            break;
        case VT_UINT:
            out.uintVal = static_cast<UINT>(x);
            break;
        case VT_R4:
            if (std::isfinite(x) && std::fabs(x) > FLT_MAX) return DISP_E_OVERFLOW;
            out.fltVal = static_cast<float>(x);
            break;
        default:
            out.dblVal = x;
            break;
    }
    return S_OK;
}

std::string Trim(const std::string& text)
{
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), space);
    auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
    return first < last ? std::string(first, last) : std::string();
}

// A decimal number: [sign] digits [. digits] [e [sign] digits], one digit at least.
bool IsDecimalNumber(const std::string& text)
{
    std::size_t i = 0, n = text.size();
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - start;
    };
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < n && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == n;
}

HRESULT ParseNumber(const std::string& raw, double& out)
{
    std::string text = Trim(raw);
    if (!IsDecimalNumber(text)) return DISP_E_TYPEMISMATCH;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(first, text.data() + text.size(), out);
    if (error == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
    if (error != std::errc() || end != text.data() + text.size()) return DISP_E_TYPEMISMATCH;
    return S_OK;
}

HRESULT TextToValue(BSTR text, VARTYPE vt, VARIANT& out)
{
    std::string narrow = Trim(qv::sys::FromBstr(text));
    if (vt == VT_BOOL && (qv::EqualsNoCase(narrow, "true") || qv::EqualsNoCase(narrow, "false"))) {
        out.vt = VT_BOOL;
        out.boolVal = qv::EqualsNoCase(narrow, "true") ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    double x = 0;
    HRESULT hr = ParseNumber(narrow, x);
    return FAILED(hr) ? hr : WriteNumber(x, vt, out);
}

std::string FormatDouble(double x, int precision)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, precision);
    return qv::ToUpper(std::string(buffer, error == std::errc() ? end : buffer));
}

// Text form of a number, boolean or empty value; false for other types.
bool FormatValue(const VARIANT& v, USHORT flags, std::string& text)
{
    double x = 0;
    if (v.vt == VT_EMPTY) {
        text.clear();
    } else if (v.vt == VT_BOOL) {
        bool alpha = (flags & VARIANT_ALPHABOOL) != 0;
        text = v.boolVal ? (alpha ? "True" : "-1") : (alpha ? "False" : "0");
    } else if (v.vt == VT_R4) {
        text = FormatDouble(v.fltVal, 7);
    } else if (v.vt == VT_R8) {
        text = FormatDouble(v.dblVal, 15);
    } else if (ReadNumber(v, x)) {
        text = std::to_string(static_cast<std::int64_t>(x));
    } else {
        return false;
    }
    return true;
}

bool IsInterface(VARTYPE vt) { return vt == VT_DISPATCH || vt == VT_UNKNOWN; }

HRESULT ConvertValue(VARIANT& out, VARIANT& in, USHORT flags, VARTYPE vt);

// An object converts to another interface by QueryInterface and to a plain
// value through its value property (DISPID_VALUE), unless the caller forbids it.
HRESULT ConvertObject(VARIANT& out, VARIANT& in, USHORT flags, VARTYPE vt)
{
    if (IsInterface(vt)) {
        out.vt = vt;
        out.punkVal = nullptr;
        if (!in.punkVal) return S_OK;
        const IID& iid = vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
        return in.punkVal->QueryInterface(iid, reinterpret_cast<void**>(&out.punkVal));
    }
    if ((flags & VARIANT_NOVALUEPROP) || !in.punkVal) return DISP_E_TYPEMISMATCH;
    IDispatch* dispatch = nullptr;
    if (FAILED(in.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return DISP_E_TYPEMISMATCH;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                                  nullptr, nullptr);
    dispatch->Release();
    if (FAILED(hr)) return hr;
    // The value itself is not asked for a value again.
    hr = ConvertValue(out, value, flags | VARIANT_NOVALUEPROP, vt);
    VariantClear(&value);
    return hr;
}

// Converts `in` (held by value, owned) into the empty `out`. On success `out`
// holds a value of its own; `in` is left for the caller to clear.
HRESULT ConvertValue(VARIANT& out, VARIANT& in, USHORT flags, VARTYPE vt)
{
    if (in.vt == vt) return VariantCopy(&out, &in);
    if (vt == VT_EMPTY) return S_OK;
    if ((vt | in.vt) & VT_ARRAY) return DISP_E_TYPEMISMATCH;
    if (vt == VT_NULL) {
        if (in.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
        out.vt = VT_NULL;
        return S_OK;
    }
    if (IsInterface(in.vt)) return ConvertObject(out, in, flags, vt);
    if (IsInterface(vt)) return DISP_E_TYPEMISMATCH;
    if (vt == VT_BSTR) {
        std::string text;
        if (!FormatValue(in, flags, text)) return DISP_E_TYPEMISMATCH;
        out.vt = VT_BSTR;
        out.bstrVal = qv::sys::ToBstr(text);
        return out.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    if (in.vt == VT_BSTR) return TextToValue(in.bstrVal, vt, out);
    double x = 0;
    if (!ReadNumber(in, x)) return DISP_E_TYPEMISMATCH;
    return WriteNumber(x, vt, out);
}

}  // namespace

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt)
{
    if (!pvargDest || !pvarSrc) return E_INVALIDARG;
    if ((vt & VT_BYREF) || !qv::platform::IsValidVariantType(vt)) return DISP_E_BADVARTYPE;
    VARIANT source;
    VariantInit(&source);
    HRESULT hr = VariantCopyInd(&source, pvarSrc);
    if (FAILED(hr)) return hr;
    VARIANT result;
    VariantInit(&result);
    hr = ConvertValue(result, source, wFlags, vt);
    VariantClear(&source);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    // The destination may be the source: it is replaced only now.
    hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *pvargDest = result;
    return S_OK;
}
