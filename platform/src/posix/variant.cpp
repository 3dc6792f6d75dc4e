// VARIANT lifetime: VariantInit, VariantClear, VariantCopy, VariantCopyInd.
// A VARIANT owns its BSTR, its interface reference and its array; a VT_BYREF
// VARIANT owns nothing and its target is never touched by Clear.
#include <cstring>

#include "posix/variant_types.h"
#include "qv/platform/com.h"

using qv::platform::IsValidVariantType;

namespace {

// Copy of `src` into a cleared `dest`: owned values are duplicated.
HRESULT CopyOwnedValue(VARIANT* dest, const VARIANT* src)
{
    VARIANT copy = *src;
    if (src->vt & VT_BYREF) {
        // A reference owns nothing; the copy points at the same target.
    } else if (src->vt & VT_ARRAY) {
        HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
        if (FAILED(hr)) return hr;
    } else if (src->vt == VT_BSTR) {
        if (src->bstrVal) {
            copy.bstrVal =
                SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        }
    } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
        src->punkVal->AddRef();
    }
    *dest = copy;
    return S_OK;
}

// Size of the value a VT_BYREF pointer of base type `base` points at.
std::size_t ReferencedSize(VARTYPE base)
{
    switch (base) {
        case VT_I1:
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR:
            return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_DATE:
            return 8;
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return sizeof(void*);
        default:
            return 0;
    }
}

// Builds in `out` (cleared) the by-value form of a VT_BYREF VARIANT.
HRESULT Dereference(VARIANT* out, const VARIANT* src)
{
    VARTYPE target = src->vt & ~VT_BYREF;
    if (!src->byref) return E_INVALIDARG;
    if (target == VT_VARIANT) {
        const VARIANT* inner = src->pvarVal;
        if (inner->vt & VT_BYREF) return E_INVALIDARG;
        return CopyOwnedValue(out, inner);
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = target;
    if (target & VT_ARRAY) {
        value.parray = *src->pparray;
    } else {
        std::size_t size = ReferencedSize(target);
        if (size == 0) return DISP_E_BADVARTYPE;
        std::memcpy(&value.llVal, src->byref, size);
    }
    return CopyOwnedValue(out, &value);
}

}  // namespace

void VariantInit(VARIANTARG* pvarg)
{
    if (!pvarg) return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg) return E_INVALIDARG;
    if (!IsValidVariantType(pvarg->vt)) return DISP_E_BADVARTYPE;
    if (!(pvarg->vt & VT_BYREF)) {
        if (pvarg->vt & VT_ARRAY) {
            HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr)) return hr;
        } else if (pvarg->vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if ((pvarg->vt == VT_DISPATCH || pvarg->vt == VT_UNKNOWN) && pvarg->punkVal) {
            pvarg->punkVal->Release();
        }
    }
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc)
{
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (pvargDest == pvargSrc) return S_OK;
    if (!IsValidVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
    HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) return hr;
    return CopyOwnedValue(pvargDest, pvargSrc);
}

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc)
{
    if (!pvarDest || !pvargSrc) return E_INVALIDARG;
    if (!IsValidVariantType(pvargSrc->vt)) return DISP_E_BADVARTYPE;
    if (!(pvargSrc->vt & VT_BYREF)) return VariantCopy(pvarDest, pvargSrc);
    // Build the copy first: the destination may be the source itself.
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = Dereference(&copy, pvargSrc);
    if (FAILED(hr)) return hr;
    if (pvarDest != pvargSrc) {
        hr = VariantClear(pvarDest);
        if (FAILED(hr)) {
            VariantClear(&copy);
            return hr;
        }
    }
    *pvarDest = copy;
    return S_OK;
}
