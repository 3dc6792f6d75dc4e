// Narrow (ANSI code page) and wide text, BSTR helpers and path separators:
// the same code over the system's conversions on Windows and ours elsewhere.
#include <algorithm>
#include <cstdint>
#include <string>

#include "qv/platform/system.h"

namespace qv::sys {

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

std::size_t LastSeparator(const std::string& path)
{
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsPathSeparator(path[i - 1])) return i - 1;
    return std::string::npos;
}

bool NameablePath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

namespace {

// Plain ASCII reads the same in every ANSI code page and in UTF-8, so it is
// copied unit by unit without the code-page conversion: names and paths
// crossing the interface nearly always are plain ASCII.
template <class Unit>
bool IsAscii(const Unit* text, std::size_t length)
{
    return std::all_of(text, text + length, [](Unit c) { return static_cast<std::uint32_t>(c) < 0x80; });
}

// Converts `narrow` into the buffer `allocate(count)` returns for its count of
// wide characters; nothing is written when it returns null.
template <class Allocate>
void WidenInto(const std::string& narrow, Allocate&& allocate)
{
    const bool convertible = !narrow.empty() && narrow.size() <= 0x7FFFFFFF;
    const bool ascii = IsAscii(narrow.data(), narrow.size());
    const int length = static_cast<int>(narrow.size());
    const int count = !convertible ? 0
                      : ascii      ? length
                                   : MultiByteToWideChar(CP_ACP, 0, narrow.data(), length, nullptr, 0);
    wchar_t* out = allocate(count);
    if (!out || count <= 0) return;
    if (ascii) std::transform(narrow.begin(), narrow.end(), out, [](char c) { return static_cast<wchar_t>(c); });
    else MultiByteToWideChar(CP_ACP, 0, narrow.data(), length, out, count);
}

}  // namespace

std::wstring Widen(const std::string& narrow)
{
    std::wstring wide;
    WidenInto(narrow, [&](int count) {
        wide.resize(static_cast<std::size_t>(count));
        return wide.data();
    });
    return wide;
}

std::string Narrow(const wchar_t* wide, std::size_t length)
{
    if (!wide || length == 0 || length > 0x7FFFFFFF) return {};
    // Copied while it stays plain ASCII; converted from the start otherwise.
    std::string narrow(length, '\0');
    std::size_t i = 0;
    for (; i < length && static_cast<std::uint32_t>(wide[i]) < 0x80; ++i) narrow[i] = static_cast<char>(wide[i]);
    if (i == length) return narrow;
    int count = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(count));
    if (count > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), narrow.data(), count, nullptr, nullptr);
    return narrow;
}

std::string Narrow(const std::wstring& wide) { return Narrow(wide.data(), wide.size()); }

std::string FromBstr(BSTR bstr) { return Narrow(bstr, SysStringLen(bstr)); }

// Converted straight into the new BSTR: one allocation per text. Plain ASCII
// is copied in the same pass that checks it; text that is not is converted
// from the start.
BSTR ToBstr(const std::string& narrow)
{
    if (narrow.empty() || narrow.size() > 0x7FFFFFFF) return SysAllocStringLen(nullptr, 0);
    BSTR bstr = SysAllocStringLen(nullptr, static_cast<UINT>(narrow.size()));
    if (!bstr) return nullptr;
    std::size_t i = 0;
    for (; i < narrow.size() && static_cast<unsigned char>(narrow[i]) < 0x80; ++i) bstr[i] = narrow[i];
    if (i == narrow.size()) return bstr;
    SysFreeString(bstr);
    bstr = nullptr;
    WidenInto(narrow, [&](int count) {
        bstr = SysAllocStringLen(nullptr, static_cast<UINT>(count));
        return bstr;
    });
    return bstr;
}

}  // namespace qv::sys
