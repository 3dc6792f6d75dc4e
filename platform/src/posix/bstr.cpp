// BSTR: a length-prefixed wide string. The 4 bytes before the text hold its
// length in bytes; the text is followed by a null character. A null BSTR is a
// valid empty string.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <utility>

#include "qv/platform/com.h"

namespace {

using Prefix = std::uint32_t;
constexpr std::size_t kPrefix = sizeof(Prefix);

// Freed BSTR blocks of up to kClasses * kClassBytes bytes are kept per thread
// by size class and handed out again, as the system's own string cache does:
// an extraction makes and frees a few hundred short texts per block.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 8;
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kKeptPerClass = 0;  // the sanitizer sees every block's exact size come and go
#else
constexpr std::size_t kKeptPerClass = 32;
#endif

// The size class of a block of `size` bytes; kClasses for blocks not cached.
std::size_t ClassOf(std::size_t size)
{
    return kKeptPerClass == 0 ? kClasses : std::min((size - 1) / kClassBytes, kClasses);
}

class BlockCache {
public:
    BlockCache() = default;
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;
    ~BlockCache()
    {
        for (List& list : lists_)
            while (list.head) std::free(std::exchange(list.head, list.head->next));
        closed_ = true;  // strings freed later in the thread's exit go to the heap
    }

    // A kept block of class `c`, or null.
    void* Take(std::size_t c)
    {
        List& list = lists_[c];
        if (!list.head) return nullptr;
        --list.count;
        return std::exchange(list.head, list.head->next);
    }
    // Keeps `block` of class `c`; false when the class is full.
    bool Keep(void* block, std::size_t c)
    {
        List& list = lists_[c];
        if (closed_ || list.count >= kKeptPerClass) return false;
        list.head = new (block) FreeBlock{list.head};
        ++list.count;
        return true;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct List {
        FreeBlock* head = nullptr;
        std::size_t count = 0;
    };
    List lists_[kClasses];
    bool closed_ = false;
};

// Every string made or freed reaches the cache, so it is kept in the thread's
// static TLS block where there is one: a lookup through __tls_get_addr, as a
// shared library's thread-local data is otherwise found, costs as much as the
// rest of the allocation. The cache is small enough for the room the loader
// keeps for libraries loaded later.
#if defined(__ELF__)
#define QV_STATIC_TLS __attribute__((tls_model("initial-exec")))
#else
#define QV_STATIC_TLS
#endif

BlockCache& Cache()
{
    QV_STATIC_TLS thread_local BlockCache cache;
    return cache;
}

// Bytes of the block holding `bytes` bytes of text: the prefix, the text
// rounded up to whole characters, and a terminating null character.
std::size_t BlockSize(std::size_t bytes)
{
    return kPrefix + ((bytes + sizeof(OLECHAR) - 1) / sizeof(OLECHAR) + 1) * sizeof(OLECHAR);
}

// Allocates a block for `bytes` bytes of text and writes the prefix. The text
// is copied from `from` when given, zeroed otherwise; the rest after it is zeroed.
BSTR AllocateBytes(const void* from, UINT bytes)
{
    const std::size_t size = BlockSize(bytes);
    const std::size_t c = ClassOf(size);
    void* kept = c < kClasses ? Cache().Take(c) : nullptr;
    auto* block = static_cast<unsigned char*>(kept ? kept : std::malloc(c < kClasses ? (c + 1) * kClassBytes : size));
    if (!block) return nullptr;
    Prefix length = bytes;
    std::memcpy(block, &length, kPrefix);
    const std::size_t copied = from ? bytes : 0;
    if (from) std::memcpy(block + kPrefix, from, copied);
    std::memset(block + kPrefix + copied, 0, size - kPrefix - copied);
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
    if (!bstrString) return;
    const std::size_t c = ClassOf(BlockSize(SysStringByteLen(bstrString)));
    if (c < kClasses && Cache().Keep(BlockOf(bstrString), c)) return;
    std::free(BlockOf(bstrString));
}

UINT SysStringByteLen(BSTR bstr)
{
    if (!bstr) return 0;
    Prefix length;
    std::memcpy(&length, BlockOf(bstr), kPrefix);
    return length;
}

UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }
