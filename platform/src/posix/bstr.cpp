// BSTR: a length-prefixed wide string. The 4 bytes before the text hold its
// length in bytes; the text is followed by a null character. A null BSTR is a
// valid empty string.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "qv/platform/com.h"

namespace {

using Prefix = std::uint32_t;
constexpr std::size_t kPrefix = sizeof(Prefix);

// Allocates room for `bytes` bytes of text plus a terminating null character
// (rounded up to whole characters) and writes the prefix. The text is copied
// from `from` when given, zeroed otherwise; the rest after it is zeroed.
BSTR AllocateBytes(const void* from, UINT bytes)
{
    const std::size_t chars = (std::size_t{bytes} + sizeof(OLECHAR) - 1) / sizeof(OLECHAR) + 1;
    const std::size_t size = kPrefix + chars * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(from ? std::malloc(size) : std::calloc(1, size));
    if (!block) return nullptr;
    Prefix length = bytes;
    std::memcpy(block, &length, kPrefix);
    if (from) {
        std::memcpy(block + kPrefix, from, bytes);
        std::memset(block + kPrefix + bytes, 0, size - kPrefix - bytes);
    }
    return reinterpret_cast<BSTR>(block + kPrefix);
}

unsigned char* BlockOf(BSTR bstr) { return reinterpret_cast<unsigned char*>(bstr) - kPrefix; }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    if (ui > (0xFFFFFFFFu - 16) / sizeof(OLECHAR)) return nullptr;
    return AllocateBytes(strIn, static_cast<UINT>(ui * sizeof(OLECHAR)));
}

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz) return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len)
{
    if (len > 0xFFFFFFFFu - 16) return nullptr;
    return AllocateBytes(psz, len);
}

void SysFreeString(BSTR bstrString)
{
    if (bstrString) std::free(BlockOf(bstrString));
}

UINT SysStringByteLen(BSTR bstr)
{
    if (!bstr) return 0;
    Prefix length;
    std::memcpy(&length, BlockOf(bstr), kPrefix);
    return length;
}

UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }
