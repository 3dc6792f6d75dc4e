// Which VARIANT types this implementation knows, shared by the VARIANT and
// SAFEARRAY code.
#pragma once

#include "qv/platform/com.h"

namespace qv::platform {

// A plain value type a VARIANT can hold by value (not VT_VARIANT).
inline bool IsScalarVarType(VARTYPE vt)
{
    switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
            return true;
        default:
            return false;
    }
}

// Whether `vt` (with its VT_ARRAY / VT_BYREF flags) is a type a VARIANT may hold.
inline bool IsValidVariantType(VARTYPE vt)
{
    VARTYPE base = vt & VT_TYPEMASK;
    if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) return false;
    if (base == VT_VARIANT) return (vt & (VT_BYREF | VT_ARRAY)) != 0;
    if ((vt & VT_ARRAY) && (base == VT_EMPTY || base == VT_NULL)) return false;
    return IsScalarVarType(base);
}

}  // namespace qv::platform
