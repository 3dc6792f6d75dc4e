// The tally behind qv::sim::StartCallTally: which reads of the tree were made
// before and which nodes and lists were handed out, so that the calls a
// client needs can be told from those it repeats or wastes.
#pragma once

#include <atomic>
#include <cstdint>

namespace qv::sim {

// Whether a tally is running (one relaxed load per call while none is).
std::atomic<bool>& CallTallyRunning();
inline bool Tallying() { return CallTallyRunning().load(std::memory_order_relaxed); }

// Identity of a node or list object of a document, or of one read of it.
std::uint64_t TallyKey(const void* document, std::uint32_t node, std::uint64_t what);

// A call on `object` that reads `read` (a key of the object, the method and
// its arguments): counted as repeated when the same read was made before.
void TallyRead(std::uint64_t object, std::uint64_t read);
// A call on `object` that handed out `handed`: counted as repeated when that
// object was handed out before, as unused when no call is made on it later.
void TallyHanded(std::uint64_t object, std::uint64_t handed);

}  // namespace qv::sim
