/*
 * Counts repeated and unused calls between StartCallTally and StopCallTally. Reads and handed-out
 * objects are remembered by 64-bit keys in one process-wide record guarded by a mutex, while an
 * atomic flag outside it tells callers whether to report.
 */
#include "com/call_tally.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "qv/simulator/standin.h"

namespace qv::sim {

namespace {

struct Tally {
    std::mutex lock;
    std::unordered_set<std::uint64_t> reads;
    std::unordered_map<std::uint64_t, bool> handed;  // object -> a call was made on it
    CallTally counts;
};

Tally& TheTally()
{
    static Tally tally;
    return tally;
}

// Each step can be undone, so different inputs never give the same result here.
std::uint64_t Mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

// A call made on `object`: it was used.
void Used(Tally& t, std::uint64_t object)
{
    auto found = t.handed.find(object);
    if (found != t.handed.end()) found->second = true;
}

}  // namespace

std::atomic<bool>& CallTallyRunning()
{
    static std::atomic<bool> running{false};
    return running;
}

std::uint64_t TallyKey(const void* document, std::uint32_t node, std::uint64_t what)
{
    return Mix(Mix(reinterpret_cast<std::uintptr_t>(document) ^ (static_cast<std::uint64_t>(node) << 1)) ^ what);
}

void TallyRead(std::uint64_t object, std::uint64_t read)
{
    Tally& t = TheTally();
    const std::lock_guard<std::mutex> held(t.lock);
    Used(t, object);
    if (!t.reads.insert(read).second) ++t.counts.repeated;
}

void TallyHanded(std::uint64_t object, std::uint64_t handed)
{
    Tally& t = TheTally();
    const std::lock_guard<std::mutex> held(t.lock);
    Used(t, object);
    // An object handed out again keeps its entry, so one that was already used stays used.
    if (!t.handed.try_emplace(handed, false).second) ++t.counts.repeated;
}

void StartCallTally()
{
    Tally& t = TheTally();
    const std::lock_guard<std::mutex> held(t.lock);
    // Cleared here too, as a call that saw the flag just before a stop may have recorded after it.
    t.reads.clear();
    t.handed.clear();
    t.counts = {};
    CallTallyRunning().store(true, std::memory_order_relaxed);
}

CallTally StopCallTally()
{
    Tally& t = TheTally();
    const std::lock_guard<std::mutex> held(t.lock);
    CallTallyRunning().store(false, std::memory_order_relaxed);
    CallTally counts = t.counts;
    // Only now is it certain that no later call used the object.
    for (const auto& [object, used] : t.handed) counts.unused += used ? 0 : 1;
    t.reads.clear();
    t.handed.clear();
    return counts;
}

}  // namespace qv::sim
