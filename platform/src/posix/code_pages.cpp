// MultiByteToWideChar / WideCharToMultiByte for the ANSI code page (UTF-8 on
// POSIX) and UTF-8. Invalid sequences become U+FFFD, as the system does
// without MB_ERR_INVALID_CHARS. A short output buffer gives 0.
#include <cstring>
#include <cwchar>
#include <string>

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

void EncodeOne(char32_t c, std::string& out)
{
    if (!IsScalar(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Copies `count` converted units into the caller's buffer under the API's
// rules: size 0 asks for the length, a short buffer fails.
template <class Unit>
int Deliver(const Unit* converted, std::size_t count, Unit* buffer, int capacity)
{
    if (count > 0x7FFFFFFF) return 0;
    if (capacity == 0) return static_cast<int>(count);
    if (!buffer || static_cast<std::size_t>(capacity) < count) return 0;
    std::memcpy(buffer, converted, count * sizeof(Unit));
    return static_cast<int>(count);
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte,
                        WCHAR* lpWideCharStr, int cchWideChar)
{
    if (!KnownCodePage(CodePage) || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 ||
        cchWideChar < 0)
        return 0;
    // -1: the text is null-terminated and the terminator is converted too.
    std::size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1
                                           : static_cast<std::size_t>(cbMultiByte);
    const auto* text = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    std::wstring wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length;) wide += static_cast<wchar_t>(DecodeOne(text, length, i));
    return Deliver(wide.data(), wide.size(), lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD, const WCHAR* lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL* lpUsedDefaultChar)
{
    if (!KnownCodePage(CodePage) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 ||
        cbMultiByte < 0)
        return 0;
    // UTF-8 has no default character; the system refuses one.
    if (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)) return 0;
    if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
    std::size_t length = cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1
                                           : static_cast<std::size_t>(cchWideChar);
    std::string narrow;
    narrow.reserve(length);
    for (std::size_t i = 0; i < length; ++i) EncodeOne(static_cast<char32_t>(lpWideCharStr[i]), narrow);
    return Deliver(narrow.data(), narrow.size(), lpMultiByteStr, cbMultiByte);
}
