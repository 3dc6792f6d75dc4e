// VARIANTs made in one expression, for the arguments of test calls. A text
// VARIANT owns its BSTR: VariantClear frees it. Header-only; link qv_platform.
#pragma once

#include <string>

#include "qv/platform/com.h"
#include "qv/platform/system.h"

namespace qv::test {

inline VARIANT I4(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

inline VARIANT R8(double value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

inline VARIANT Text(const std::string& text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = sys::ToBstr(text);
    return v;
}

// A by-reference VARIANT of `type` pointing at `target`.
inline VARIANT Ref(VARTYPE type, void* target)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | type;
    v.byref = target;
    return v;
}

}  // namespace qv::test
