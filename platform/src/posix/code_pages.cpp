// MultiByteToWideChar / WideCharToMultiByte for the ANSI code page (UTF-8 on
// POSIX) and UTF-8. Invalid sequences become U+FFFD, as the system does
// without MB_ERR_INVALID_CHARS. A short output buffer gives 0.
#include <cstring>
#include <cwchar>

#include "qv/platform/com.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool KnownCodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

bool IsScalar(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

// Decodes one UTF-8 sequence starting at text[i]; advances i.
char32_t DecodeOne(const unsigned char* text, std::size_t length, std::size_t& i)
{
    unsigned char lead = text[i++];
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return kReplacement;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= length || (text[i] & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (text[i++] & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kShortest[extra] || !IsScalar(c)) return kReplacement;
    return c;
}

// Bytes of the UTF-8 form of `c` (a non-scalar is written as U+FFFD).
int EncodedLength(char32_t c)
{
    if (!IsScalar(c)) c = kReplacement;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the `bytes` bytes of the UTF-8 form of `c` at `out`.
void EncodeOne(char32_t c, int bytes, char* out)
{
    if (!IsScalar(c)) c = kReplacement;
    if (bytes == 1) {
        out[0] = static_cast<char>(c);
        return;
    }
    constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    for (int k = bytes - 1; k > 0; --k, c >>= 6) out[k] = static_cast<char>(0x80 | (c & 0x3F));
    out[0] = static_cast<char>(kLead[bytes] | c);
}

// The API's result for `count` units converted into a buffer of `capacity`
// (0: only the length was asked for): the count, or 0 when it does not fit.
int Result(std::size_t count, int capacity)
{
    if (count > 0x7FFFFFFF) return 0;
    if (capacity != 0 && static_cast<std::size_t>(capacity) < count) return 0;
    return static_cast<int>(count);
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte, WCHAR* lpWideCharStr,
                        int cchWideChar)
{
    if (!KnownCodePage(CodePage) || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0)
        return 0;
    // -1: the text is null-terminated and the terminator is converted too.
    std::size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    const auto* text = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    if (cchWideChar > 0 && !lpWideCharStr) return 0;
    // Converted straight into the caller's buffer (or only counted): no copy
    // of the text is made, as this runs for every name crossing the interface.
    const auto capacity = static_cast<std::size_t>(cchWideChar);
    std::size_t count = 0;
    for (std::size_t i = 0; i < length; ++count) {
        const char32_t c = text[i] < 0x80 ? text[i++] : DecodeOne(text, length, i);
        if (capacity == 0) continue;
        if (count >= capacity) return 0;
        lpWideCharStr[count] = static_cast<wchar_t>(c);
    }
    return Result(count, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD, const WCHAR* lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar)
{
    if (!KnownCodePage(CodePage) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0) return 0;
    // UTF-8 has no default character; the system refuses one.
    if (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) return 0;
    if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
    std::size_t length = cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : static_cast<std::size_t>(cchWideChar);
    if (cbMultiByte > 0 && !lpMultiByteStr) return 0;
    const auto capacity = static_cast<std::size_t>(cbMultiByte);
    std::size_t count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<char32_t>(lpWideCharStr[i]);
        const int bytes = EncodedLength(c);
        if (capacity != 0) {
            if (count + static_cast<std::size_t>(bytes) > capacity) return 0;
            EncodeOne(c, bytes, lpMultiByteStr + count);
        }
        count += static_cast<std::size_t>(bytes);
    }
    return Result(count, cbMultiByte);
}
