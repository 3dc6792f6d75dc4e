// Narrow (ANSI code page) and wide text, BSTR helpers and path separators:
// the same code over the system's conversions on Windows and ours elsewhere.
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

std::wstring Widen(const std::string& narrow)
{
    if (narrow.empty() || narrow.size() > 0x7FFFFFFF) return {};
    int length = static_cast<int>(narrow.size());
    int count = MultiByteToWideChar(CP_ACP, 0, narrow.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    if (count > 0) MultiByteToWideChar(CP_ACP, 0, narrow.data(), length, wide.data(), count);
    return wide;
}

std::string Narrow(const wchar_t* wide, std::size_t length)
{
    if (!wide || length == 0 || length > 0x7FFFFFFF) return {};
    int count = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(count), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), narrow.data(), count, nullptr, nullptr);
    return narrow;
}

std::string Narrow(const std::wstring& wide) { return Narrow(wide.data(), wide.size()); }

std::string FromBstr(BSTR bstr) { return Narrow(bstr, SysStringLen(bstr)); }

BSTR ToBstr(const std::string& narrow)
{
    std::wstring wide = Widen(narrow);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

}  // namespace qv::sys
