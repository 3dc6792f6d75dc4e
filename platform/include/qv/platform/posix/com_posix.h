// Automation types for systems without Windows: the same names, layouts and
// semantics as the Windows SDK declares them, implemented in libqvplatform.
// Only what this project uses is declared. Wide text is wchar_t.
#pragma once

#include <cstddef>
#include <cstdint>

// Keeps a symbol exported even when a library is built with hidden visibility as its default.
#define QV_PLATFORM_API __attribute__((visibility("default")))

#define STDMETHODCALLTYPE
#define STDAPICALLTYPE
#define WINAPI
// C linkage leaves the entry point's name unmangled, so a loader can look it up by its plain name.
#define STDAPI extern "C" QV_PLATFORM_API HRESULT
#define STDAPI_(type) extern "C" QV_PLATFORM_API type

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using USHORT = std::uint16_t;
using UINT = unsigned int;
using INT = int;
using BOOL = int;
using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using SCODE = LONG;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DATE = double;
using WCHAR = wchar_t;
using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using HMODULE = void*;
using HINSTANCE = void*;
using HWND = void*;
using FARPROC = void (*)();

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// True is -1, with every bit set, so comparing a VARIANT_BOOL with TRUE (1) fails. Test against
// VARIANT_FALSE instead.
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

// ---- HRESULT -------------------------------------------------------------
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
// The sign bit alone marks failure, so any nonnegative code, S_FALSE included, passes as success.
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
// The cast goes through uint32 because codes with the top bit set do not fit a signed literal:
// 0x80004005 becomes -2147467259, which FAILED sees as negative.
#define QV_HR(x) static_cast<HRESULT>(static_cast<std::uint32_t>(x))
#define S_OK QV_HR(0x00000000u)
// A success code that is not zero: testing `hr == S_OK` and testing SUCCEEDED(hr) give different
// answers for it.
#define S_FALSE QV_HR(0x00000001u)
#define E_NOTIMPL QV_HR(0x80004001u)
#define E_NOINTERFACE QV_HR(0x80004002u)
#define E_POINTER QV_HR(0x80004003u)
#define E_FAIL QV_HR(0x80004005u)
#define E_UNEXPECTED QV_HR(0x8000FFFFu)
#define E_ACCESSDENIED QV_HR(0x80070005u)
#define E_OUTOFMEMORY QV_HR(0x8007000Eu)
#define E_INVALIDARG QV_HR(0x80070057u)
#define CLASS_E_NOAGGREGATION QV_HR(0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE QV_HR(0x80040111u)
#define REGDB_E_CLASSNOTREG QV_HR(0x80040154u)
#define CO_E_CLASSSTRING QV_HR(0x800401F3u)
#define CO_E_DLLNOTFOUND QV_HR(0x8004015Bu)
#define CO_E_ERRORINDLL QV_HR(0x800401F9u)
#define MK_E_UNAVAILABLE QV_HR(0x800401E3u)
#define MK_E_NOOBJECT QV_HR(0x800401E5u)
#define MK_E_SYNTAX QV_HR(0x800401E4u)
#define MK_E_CANTOPENFILE QV_HR(0x800401EAu)
// The top bit is clear, so this is a success: the registration was made and still has to be
// revoked.
#define MK_S_MONIKERALREADYREGISTERED QV_HR(0x000401E7u)
#define DISP_E_UNKNOWNINTERFACE QV_HR(0x80020001u)
#define DISP_E_MEMBERNOTFOUND QV_HR(0x80020003u)
#define DISP_E_PARAMNOTFOUND QV_HR(0x80020004u)
#define DISP_E_TYPEMISMATCH QV_HR(0x80020005u)
#define DISP_E_UNKNOWNNAME QV_HR(0x80020006u)
#define DISP_E_NONAMEDARGS QV_HR(0x80020007u)
#define DISP_E_BADVARTYPE QV_HR(0x80020008u)
#define DISP_E_EXCEPTION QV_HR(0x80020009u)
#define DISP_E_OVERFLOW QV_HR(0x8002000Au)
#define DISP_E_BADINDEX QV_HR(0x8002000Bu)
#define DISP_E_BADPARAMCOUNT QV_HR(0x8002000Eu)
#define DISP_E_PARAMNOTOPTIONAL QV_HR(0x8002000Fu)
#define DISP_E_ARRAYISLOCKED QV_HR(0x8002000Du)
#define TYPE_E_ELEMENTNOTFOUND QV_HR(0x8002802Bu)
#define TYPE_E_REGISTRYACCESS QV_HR(0x8002801Cu)
#define TYPE_E_CANTLOADLIBRARY QV_HR(0x80029C4Au)

// ---- GUID ----------------------------------------------------------------
struct GUID {
    // The fields add up to 4 + 2 + 2 + 8 = 16 bytes without padding, the size of a GUID in binary
    // form.
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }

// Interface ids are matched by value through IsEqualGUID, not by address, so a module with its own
// copy of an id still matches.
extern "C" QV_PLATFORM_API const IID IID_IUnknown;
extern "C" QV_PLATFORM_API const IID IID_IDispatch;
extern "C" QV_PLATFORM_API const IID IID_IClassFactory;
extern "C" QV_PLATFORM_API const IID IID_IMoniker;
extern "C" QV_PLATFORM_API const IID IID_IRunningObjectTable;
extern "C" QV_PLATFORM_API const IID IID_IEnumMoniker;
extern "C" QV_PLATFORM_API const IID IID_IBindCtx;
extern "C" QV_PLATFORM_API const IID IID_IPersist;
extern "C" QV_PLATFORM_API const IID IID_IPersistFile;
// Passed as the reserved `riid` argument of IDispatch::GetIDsOfNames and Invoke.
extern "C" QV_PLATFORM_API const IID IID_NULL;

// ---- VARIANT and SAFEARRAY -----------------------------------------------
enum VARENUM : VARTYPE {
    // Being zero, it makes a zero-filled VARIANT a valid empty one.
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    // With DISP_E_PARAMNOTFOUND in `scode`, this type stands for an optional argument that was
    // left out.
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    // A flag added to an element type: an array of doubles is VT_ARRAY | VT_R8 = 0x2005, and
    // masking with VT_TYPEMASK gives back 5, VT_R8. Comparing `vt` with a plain type therefore
    // misses arrays and references.
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0fff,
};

// One dimension's range. The last index is lLbound + cElements - 1: three elements from 1 end at
// 3, and an empty dimension ends one below its lower bound.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// The first four flags tell what the elements own, so that destroying the array also frees its
// strings, releases its objects or clears its VARIANTs.
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800
#define FADF_HAVEVARTYPE 0x0080

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    // Raised by each SafeArrayAccessData and lowered by SafeArrayUnaccessData; while it is above
    // zero the array cannot be destroyed.
    ULONG cLocks;
    void* pvData;
    // Declared with one entry but really holding cDims of them, so a descriptor with more
    // dimensions is longer than sizeof(SAFEARRAY) and must not be copied by assignment.
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

struct IUnknown;
struct IDispatch;

// A tagged value: `vt` decides which union member may be read. Plain assignment copies the bits
// without copying a string or adding a reference, so two VARIANTs would then claim the same
// resource; VariantCopy makes an independent one.
struct VARIANT {
    VARTYPE vt;
    // Three reserved words after `vt` put the union at offset 8, where its 8-byte members are
    // aligned.
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        std::int64_t llVal;
        LONG lVal;
        BYTE bVal;
        std::int16_t iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        // Owned by the VARIANT, as are the object pointers and the array below: VariantClear frees
        // or releases them.
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        INT intVal;
        UINT uintVal;
        ULONG ulVal;
        // The pointer members from here on go with VT_BYREF and refer to storage of the caller,
        // which VariantClear leaves alone.
        LONG* plVal;
        INT* pintVal;
        std::int16_t* piVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// ---- IDispatch arguments ----------------------------------------------------
#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
// Names the new value in a property assignment; without this named argument many servers refuse
// the call.
#define DISPID_PROPERTYPUT (-3)
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
// VariantChangeType flags: do not ask an object for its value property; write
// booleans as "True"/"False" instead of "-1"/"0".
#define VARIANT_NOVALUEPROP 0x1
#define VARIANT_ALPHABOOL 0x2

// For a call f(a, b, c), rgvarg[0] is c and rgvarg[2] is a. In a property assignment rgvarg[0]
// holds the new value, with DISPID_PROPERTYPUT as the one named argument.
struct DISPPARAMS {
    VARIANTARG* rgvarg;  // arguments in reverse order
    DISPID* rgdispidNamedArgs;
    // Counts the named arguments too, so cNamedArgs is never larger than this.
    UINT cArgs;
    UINT cNamedArgs;
};

// Error details, meaningful when Invoke returns DISP_E_EXCEPTION. The caller zeroes it before the
// call and frees the three strings afterwards.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    // If set, it must be called before the strings are read, because the server has put off
    // filling them in.
    HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// ---- Interfaces ------------------------------------------------------------
struct IMoniker;
struct IBindCtx;
struct IEnumMoniker;
struct IRunningObjectTable;

struct IUnknown {
    // The order of the virtual methods is the binary interface: callers built separately find them
    // by slot, so none may be moved or inserted. On success the returned pointer carries a
    // reference the caller must release.
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    // The object destroys itself when its count reaches zero, so the pointer must not be used
    // after the caller's last Release.
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    // Protected, so nobody can delete through an interface pointer, and not virtual, since a
    // virtual destructor would take vtable slots and shift the methods of derived interfaces.
    ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

// Type descriptions are not read here (qv/platform/type_library.h): nothing
// hands one out, and no method of its own is declared.
struct ITypeInfo : IUnknown {
protected:
    ~ITypeInfo() = default;
};

struct IDispatch : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    // Turns names into the DISPIDs that Invoke takes, the first step of a late-bound call.
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                    DISPID* rgDispId) = 0;
    // `pVarResult` may be null when no result is wanted. For a bad argument `puArgErr` receives
    // its index in `rgvarg`, which counts from the last argument.
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                             DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                             UINT* puArgErr) = 0;

protected:
    ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;

struct IClassFactory : IUnknown {
    // `pUnkOuter` is null except when aggregating; a class that does not support that answers
    // CLASS_E_NOAGGREGATION.
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    // Keeps the server loaded while it has no objects; each TRUE needs a matching FALSE.
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;

protected:
    ~IClassFactory() = default;
};

// Monikers: only what the running object table and file monikers need.
struct IMoniker : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx* pbc, IMoniker* pmkToLeft, REFIID riidResult,
                                                   void** ppvResult) = 0;
    // The callee allocates the name, and the caller frees it with CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx* pbc, IMoniker* pmkToLeft, LPOLESTR* ppszDisplayName) = 0;

protected:
    ~IMoniker() = default;
};

struct IEnumMoniker : IUnknown {
    // Returns S_FALSE when fewer than `celt` items were left, so a loop must test for S_OK: with
    // SUCCEEDED it would never end. Each moniker received must be released.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;

protected:
    ~IEnumMoniker() = default;
};

struct IRunningObjectTable : IUnknown {
    // The value written to `pdwRegister` is the only handle for Revoke, so it must be kept as long
    // as the entry lives.
    virtual HRESULT STDMETHODCALLTYPE Register(DWORD grfFlags, IUnknown* punkObject, IMoniker* pmkObjectName,
                                               DWORD* pdwRegister) = 0;
    virtual HRESULT STDMETHODCALLTYPE Revoke(DWORD dwRegister) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsRunning(IMoniker* pmkObjectName) = 0;
    // The object comes back with a reference added for the caller.
    virtual HRESULT STDMETHODCALLTYPE GetObject(IMoniker* pmkObjectName, IUnknown** ppunkObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumRunning(IEnumMoniker** ppenumMoniker) = 0;

protected:
    ~IRunningObjectTable() = default;
};

struct IBindCtx : IUnknown {
protected:
    ~IBindCtx() = default;
};

struct IPersist : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) = 0;

protected:
    ~IPersist() = default;
};

// What a file moniker binds through: the class registered for the file's
// extension is created and asked to Load the file.
struct IPersistFile : IPersist {
    // S_OK means changed and S_FALSE unchanged; both pass SUCCEEDED, so compare with S_OK.
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
    // A null name saves to the current file. `fRemember` decides whether a given name becomes the
    // current one.
    virtual HRESULT STDMETHODCALLTYPE Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR pszFileName) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* ppszFileName) = 0;

protected:
    ~IPersistFile() = default;
};

// The table then holds a strong reference: the object stays alive until Revoke, even if its other
// users have let go.
#define ROTFLAGS_REGISTRATIONKEEPSALIVE 0x1
#define STGM_READ 0x0
#define STGM_READWRITE 0x2

// ---- Activation ------------------------------------------------------------
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_LOCAL_SERVER 0x4
// 0x1 | 0x4 = 0x5: accepts a server in this process or one in its own process.
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER)
#define CLSCTX_ALL CLSCTX_SERVER
#define COINIT_APARTMENTTHREADED 0x2

#define CP_ACP 0
#define CP_UTF8 65001

extern "C" {
// Text
QV_PLATFORM_API BSTR SysAllocString(const OLECHAR* psz);
// Copies exactly `ui` characters, embedded nulls included, and adds a terminator. With a null
// `strIn` the text is left for the caller to fill.
QV_PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
QV_PLATFORM_API BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Does nothing on null. Strings from the SysAlloc functions must come here and not to free or
// delete, because a length is stored in front of the text.
QV_PLATFORM_API void SysFreeString(BSTR bstrString);
QV_PLATFORM_API UINT SysStringLen(BSTR pbstr);
// Bytes, not characters: "abc" gives 12 where wchar_t has four bytes and 6 where it has two.
QV_PLATFORM_API UINT SysStringByteLen(BSTR bstr);
// With `cchWideChar` 0 it only returns the size needed, so callers convert in two calls. A length
// of -1 reads up to the terminator and counts it in the result.
QV_PLATFORM_API int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                        WCHAR* lpWideCharStr, int cchWideChar);
QV_PLATFORM_API int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, const WCHAR* lpWideCharStr, int cchWideChar,
                                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                        BOOL* lpUsedDefaultChar);

// VARIANT
QV_PLATFORM_API void VariantInit(VARIANTARG* pvarg);
// Reads `vt` to decide what to free, so the VARIANT must have been initialised; afterwards it is
// VT_EMPTY.
QV_PLATFORM_API HRESULT VariantClear(VARIANTARG* pvarg);
QV_PLATFORM_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Unlike VariantCopy it follows VT_BYREF, so the result does not depend on the caller's storage.
QV_PLATFORM_API HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
// Converts between the integer, real, boolean, text and object types; not to or
// from VT_I8, VT_UI8, VT_DATE, VT_CY, VT_DECIMAL (src/posix/variant_change_type.cpp).
QV_PLATFORM_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt);

// SAFEARRAY (one or more dimensions; this project uses one)
QV_PLATFORM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
QV_PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
QV_PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
QV_PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* psa);
QV_PLATFORM_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
// Dimensions are numbered from 1, not 0.
QV_PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
// The bound is inclusive, so the element count is upper - lower + 1; bounds 0 and -1 mean an empty
// array.
QV_PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
QV_PLATFORM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// Hands out a copy: a string or object obtained here must be freed or released by the caller.
QV_PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// Stores a copy, so the caller still owns what it passed. For strings and objects `pv` is the BSTR
// or interface pointer itself, not its address.
QV_PLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// Locks the array; the data pointer is valid until the matching SafeArrayUnaccessData, which is
// also due on error paths.
QV_PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
QV_PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
QV_PLATFORM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

// COM runtime
QV_PLATFORM_API HRESULT CoInitialize(void* pvReserved);
// Each successful call, S_FALSE for an already initialised thread included, needs its own
// CoUninitialize.
QV_PLATFORM_API HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);
QV_PLATFORM_API void CoUninitialize();
QV_PLATFORM_API HRESULT OleInitialize(void* pvReserved);
QV_PLATFORM_API void OleUninitialize();
QV_PLATFORM_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
QV_PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);
// `cchMax` counts the terminator: the braced form takes 38 characters, so 39 are needed, and a
// smaller buffer gives 0.
QV_PLATFORM_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// Yields the class factory, which is worth keeping when several objects of one class are to be
// made.
QV_PLATFORM_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved, REFIID riid,
                                         void** ppv);
// Shorthand for getting the class factory, calling CreateInstance once and releasing the factory.
QV_PLATFORM_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                                         void** ppv);
QV_PLATFORM_API void* CoTaskMemAlloc(std::size_t cb);
// The counterpart for memory that passes between caller and callee, such as display names; BSTRs
// go to SysFreeString instead.
QV_PLATFORM_API void CoTaskMemFree(void* pv);
QV_PLATFORM_API HRESULT GetRunningObjectTable(DWORD reserved, IRunningObjectTable** pprot);
QV_PLATFORM_API HRESULT CreateBindCtx(DWORD reserved, IBindCtx** ppbc);
QV_PLATFORM_API HRESULT CreateFileMoniker(LPCOLESTR lpszPathName, IMoniker** ppmk);
}
