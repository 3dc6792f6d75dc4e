// GUIDs: the interface identities this layer defines and the registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include <cwchar>
#include <initializer_list>

#include "qv/platform/com.h"

namespace {
// Converts GUIDs to and from text and defines the interface identities, which SystemIid builds
// from their differing first 32 bits. StringFromGUID2 writes the form that ParseGuid reads back.
// CLSIDFromString sends text starting with a brace to ParseGuid and other text to CLSIDFromProgID,
// which calls back with braced text only, so the two cannot recurse endlessly.
constexpr GUID SystemIid(std::uint32_t data1)
{
    return {data1, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}

constexpr int kGuidTextLength = 38;  // without the terminating null

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; false when one is not a hex digit.
bool ReadHex(const wchar_t* text, int pos, int digits, std::uint32_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        int d = HexDigit(text[pos + i]);
        if (d < 0) return false;
        // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    return true;
}

bool ParseGuid(const wchar_t* text, GUID& guid)
{
    // The length is checked first, which keeps every fixed position used below inside the text.
    if (std::wcslen(text) != kGuidTextLength || text[0] != L'{' || text[37] != L'}') return false;
    for (int dash : {9, 14, 19, 24})
        if (text[dash] != L'-') return false;
    std::uint32_t part = 0;
    if (!ReadHex(text, 1, 8, part)) return false;
    // Fields are stored as they are read, so a false result can leave guid partly filled.
    guid.Data1 = part;
    if (!ReadHex(text, 10, 4, part)) return false;
    guid.Data2 = static_cast<std::uint16_t>(part);
    if (!ReadHex(text, 15, 4, part)) return false;
    guid.Data3 = static_cast<std::uint16_t>(part);
    // The step from 22 to 25 skips the dash at 24.
    constexpr int kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, kBytePositions[i], 2, part)) return false;
        guid.Data4[i] = static_cast<std::uint8_t>(part);
    }
    return true;
}
}  // namespace

extern "C" {
// SystemIid is constexpr, so these are constant-initialised and ready before any dynamic
// initialiser runs.
const IID IID_IUnknown = SystemIid(0x00000000);
const IID IID_IClassFactory = SystemIid(0x00000001);
const IID IID_IBindCtx = SystemIid(0x0000000E);
const IID IID_IMoniker = SystemIid(0x0000000F);
const IID IID_IRunningObjectTable = SystemIid(0x00000010);
const IID IID_IEnumMoniker = SystemIid(0x00000102);
const IID IID_IPersistFile = SystemIid(0x0000010B);
const IID IID_IPersist = SystemIid(0x0000010C);
const IID IID_IDispatch = SystemIid(0x00020400);
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
}

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // The buffer needs 39 characters, 38 of text and the null; the returned count includes that
    // null.
    if (!lpsz || cchMax < kGuidTextLength + 1) return 0;
    std::swprintf(lpsz, static_cast<std::size_t>(cchMax), L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  rguid.Data1, rguid.Data2, rguid.Data3, rguid.Data4[0], rguid.Data4[1], rguid.Data4[2], rguid.Data4[3],
                  rguid.Data4[4], rguid.Data4[5], rguid.Data4[6], rguid.Data4[7]);
    return kGuidTextLength + 1;
}

// Accepts the braced text form; any other text is taken as a ProgID.
HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid)
{
    if (!pclsid) return E_INVALIDARG;
    *pclsid = IID_NULL;
    // Null or empty text succeeds and leaves the null CLSID.
    if (!lpsz || !*lpsz) return S_OK;
    if (lpsz[0] == L'{') return ParseGuid(lpsz, *pclsid) ? S_OK : CO_E_CLASSSTRING;
    // Any ProgID lookup failure is reported as CO_E_CLASSSTRING.
    return SUCCEEDED(CLSIDFromProgID(lpsz, pclsid)) ? S_OK : CO_E_CLASSSTRING;
}
