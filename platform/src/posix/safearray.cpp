// SAFEARRAY: any number of dimensions, any lower bounds. As on Windows the
// bounds are stored right-most dimension first (rgsabound[0] is the last
// dimension given to SafeArrayCreate), index vectors follow the same order,
// and the element type is kept in the 4 bytes before the descriptor.
// Elements are owned: BSTRs are freed, VARIANTs cleared and interfaces released
// when the array is destroyed or an element is replaced.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "posix/variant_types.h"
#include "qv/platform/com.h"

namespace {

struct ElementType {
    VARTYPE vt;
    ULONG size;
    USHORT features;
};

constexpr ElementType kElementTypes[] = {
    {VT_I1, 1, 0},
    {VT_UI1, 1, 0},
    {VT_I2, 2, 0},
    {VT_UI2, 2, 0},
    {VT_BOOL, 2, 0},
    {VT_I4, 4, 0},
    {VT_UI4, 4, 0},
    {VT_INT, 4, 0},
    {VT_UINT, 4, 0},
    {VT_R4, 4, 0},
    {VT_ERROR, 4, 0},
    {VT_R8, 8, 0},
    {VT_DATE, 8, 0},
    {VT_I8, 8, 0},
    {VT_UI8, 8, 0},
    {VT_BSTR, sizeof(BSTR), FADF_BSTR},
    {VT_VARIANT, sizeof(VARIANT), FADF_VARIANT},
    // An interface element is the pointer itself.
    // NOLINTBEGIN(bugprone-sizeof-expression)
    {VT_DISPATCH, sizeof(IDispatch*), FADF_DISPATCH},
    {VT_UNKNOWN, sizeof(IUnknown*), FADF_UNKNOWN},
    // NOLINTEND(bugprone-sizeof-expression)
};

const ElementType* FindElementType(VARTYPE vt)
{
    for (const ElementType& type : kElementTypes)
        if (type.vt == vt) return &type;
    return nullptr;
}

// The descriptor sits 16 bytes into its block; the element type is stored just
// before it.
constexpr std::size_t kHeader = 16;

VARTYPE StoredVarType(const SAFEARRAY* psa)
{
    DWORD vt;
    std::memcpy(&vt, reinterpret_cast<const unsigned char*>(psa) - sizeof vt, sizeof vt);
    return static_cast<VARTYPE>(vt);
}

std::size_t ElementCount(const SAFEARRAY* psa)
{
    std::size_t count = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) count *= psa->rgsabound[i].cElements;
    return count;
}

SAFEARRAY* AllocateDescriptor(VARTYPE vt, UINT cDims)
{
    std::size_t size = kHeader + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
    auto* block = static_cast<unsigned char*>(std::calloc(1, size));
    if (!block) return nullptr;
    DWORD stored = vt;
    std::memcpy(block + kHeader - sizeof stored, &stored, sizeof stored);
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + kHeader);
    psa->cDims = static_cast<USHORT>(cDims);
    return psa;
}

void FreeDescriptor(SAFEARRAY* psa) { std::free(reinterpret_cast<unsigned char*>(psa) - kHeader); }

// Releases what one element owns and zeroes it.
void ClearElement(const SAFEARRAY* psa, void* element)
{
    if (psa->fFeatures & FADF_BSTR) {
        SysFreeString(*static_cast<BSTR*>(element));
    } else if (psa->fFeatures & FADF_VARIANT) {
        VariantClear(static_cast<VARIANT*>(element));
    } else if (psa->fFeatures & (FADF_DISPATCH | FADF_UNKNOWN)) {
        if (auto* unknown = *static_cast<IUnknown**>(element)) unknown->Release();
    }
    std::memset(element, 0, psa->cbElements);
}

// Copies one element into uninitialised storage the way Get/PutElement do:
// BSTRs are duplicated, VARIANTs deep-copied, interfaces gain a reference.
HRESULT CopyElement(const SAFEARRAY* psa, void* to, const void* from)
{
    if (psa->fFeatures & FADF_BSTR) {
        BSTR text = *static_cast<const BSTR*>(from);
        BSTR copy = text ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text)) : nullptr;
        if (text && !copy) return E_OUTOFMEMORY;
        *static_cast<BSTR*>(to) = copy;
        return S_OK;
    }
    if (psa->fFeatures & FADF_VARIANT) {
        auto* target = static_cast<VARIANT*>(to);
        VariantInit(target);
        return VariantCopy(target, static_cast<const VARIANT*>(from));
    }
    std::memcpy(to, from, psa->cbElements);
    if (psa->fFeatures & (FADF_DISPATCH | FADF_UNKNOWN))
        if (auto* unknown = *static_cast<IUnknown* const*>(from)) unknown->AddRef();
    return S_OK;
}

// Address of the element at `indices` (same order as rgsabound), or null when
// an index is out of bounds.
void* ElementAt(SAFEARRAY* psa, const LONG* indices)
{
    std::size_t offset = 0, stride = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) {
        const SAFEARRAYBOUND& bound = psa->rgsabound[i];
        long long position = static_cast<long long>(indices[i]) - bound.lLbound;
        if (position < 0 || position >= static_cast<long long>(bound.cElements)) return nullptr;
        offset += static_cast<std::size_t>(position) * stride;
        stride *= bound.cElements;
    }
    return static_cast<unsigned char*>(psa->pvData) + offset * psa->cbElements;
}

// Keeps an array locked while one element is read or written.
class ScopedLock {
public:
    explicit ScopedLock(SAFEARRAY* psa) : psa_(psa) { ++psa_->cLocks; }
    ~ScopedLock() { --psa_->cLocks; }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    SAFEARRAY* psa_;
};

// nDim counts from 1 for the left-most dimension.
HRESULT BoundOf(SAFEARRAY* psa, UINT nDim, const SAFEARRAYBOUND** bound)
{
    if (!psa) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *bound = &psa->rgsabound[psa->cDims - nDim];
    return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound)
{
    const ElementType* type = FindElementType(vt);
    if (!type || cDims == 0 || cDims > 0xFFFF || !rgsabound) return nullptr;
    // Refuse sizes beyond 1 TiB rather than overflow the byte count.
    constexpr std::size_t kLimit = std::size_t{1} << 40;
    std::size_t count = 1;
    for (UINT i = 0; i < cDims; ++i) {
        ULONG n = rgsabound[i].cElements;
        if (n && count > kLimit / type->size / n) return nullptr;
        count *= n;
    }
    SAFEARRAY* psa = AllocateDescriptor(vt, cDims);
    if (!psa) return nullptr;
    psa->fFeatures = static_cast<USHORT>(FADF_HAVEVARTYPE | type->features);
    psa->cbElements = type->size;
    for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = rgsabound[i];
    psa->pvData = std::calloc(count ? count : 1, type->size);
    if (!psa->pvData) {
        FreeDescriptor(psa);
        return nullptr;
    }
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    SAFEARRAYBOUND bound = {cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa) return S_OK;
    if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    if (psa->pvData) {
        std::size_t count = ElementCount(psa);
        auto* data = static_cast<unsigned char*>(psa->pvData);
        if (psa->fFeatures & (FADF_BSTR | FADF_VARIANT | FADF_DISPATCH | FADF_UNKNOWN))
            for (std::size_t i = 0; i < count; ++i) ClearElement(psa, data + i * psa->cbElements);
        std::free(psa->pvData);
    }
    FreeDescriptor(psa);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    const SAFEARRAYBOUND* bound = nullptr;
    if (!plLbound) return E_INVALIDARG;
    HRESULT hr = BoundOf(psa, nDim, &bound);
    if (SUCCEEDED(hr)) *plLbound = bound->lLbound;
    return hr;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    const SAFEARRAYBOUND* bound = nullptr;
    if (!plUbound) return E_INVALIDARG;
    HRESULT hr = BoundOf(psa, nDim, &bound);
    if (SUCCEEDED(hr)) *plUbound = static_cast<LONG>(bound->lLbound + static_cast<long long>(bound->cElements) - 1);
    return hr;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt) return E_INVALIDARG;
    if (!(psa->fFeatures & FADF_HAVEVARTYPE)) return E_INVALIDARG;
    *pvt = StoredVarType(psa);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices || !pv) return E_INVALIDARG;
    void* element = ElementAt(psa, rgIndices);
    if (!element) return DISP_E_BADINDEX;
    ScopedLock lock(psa);
    return CopyElement(psa, pv, element);
}

// `pv` is the value itself for BSTR, DISPATCH and UNKNOWN elements (as on
// Windows) and points at the value for every other type.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices) return E_INVALIDARG;
    bool byValue = (psa->fFeatures & (FADF_BSTR | FADF_DISPATCH | FADF_UNKNOWN)) != 0;
    if (!pv && !byValue) return E_INVALIDARG;
    void* element = ElementAt(psa, rgIndices);
    if (!element) return DISP_E_BADINDEX;
    ScopedLock lock(psa);
    if (psa->fFeatures & FADF_VARIANT) return VariantCopy(static_cast<VARIANT*>(element), static_cast<VARIANT*>(pv));
    // Copy first: the new value may be the element's current one.
    auto replacement = std::make_unique<unsigned char[]>(psa->cbElements);
    HRESULT hr = CopyElement(psa, replacement.get(), byValue ? static_cast<const void*>(&pv) : pv);
    if (FAILED(hr)) return hr;
    ClearElement(psa, element);
    std::memcpy(element, replacement.get(), psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData) return E_INVALIDARG;
    ++psa->cLocks;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    if (!psa) return E_INVALIDARG;
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut) return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa) return S_OK;
    SAFEARRAY* copy = AllocateDescriptor(StoredVarType(psa), psa->cDims);
    if (!copy) return E_OUTOFMEMORY;
    copy->fFeatures = psa->fFeatures;
    copy->cbElements = psa->cbElements;
    std::memcpy(copy->rgsabound, psa->rgsabound, psa->cDims * sizeof(SAFEARRAYBOUND));
    std::size_t count = ElementCount(psa);
    copy->pvData = std::calloc(count ? count : 1, psa->cbElements);
    if (!copy->pvData) {
        FreeDescriptor(copy);
        return E_OUTOFMEMORY;
    }
    auto* from = static_cast<unsigned char*>(psa->pvData);
    auto* to = static_cast<unsigned char*>(copy->pvData);
    for (std::size_t i = 0; i < count; ++i) {
        HRESULT hr = CopyElement(psa, to + i * psa->cbElements, from + i * psa->cbElements);
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}
