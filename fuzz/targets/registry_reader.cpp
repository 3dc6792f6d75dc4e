// The registry file reader on any text. What it accepts it writes back so that
// reading that again gives the same text: nothing of a file it takes is lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "posix/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qv::platform::RegistryStore store;
    int line = 0;
    if (!store.Parse(std::string(reinterpret_cast<const char*>(data), size), line)) return 0;
    const std::string written = store.Serialize();
    qv::platform::RegistryStore again;
    if (!again.Parse(written, line) || again.Serialize() != written) std::abort();
    return 0;
}
