// A lock for the stand-in's short critical sections (a flag read, a list
// copied or turned into text). It spins instead of sleeping: the sections are
// short and almost never contended, and the Windows cross-build's runtime
// (win32 threads) has no std::mutex. Use it with std::lock_guard.
#pragma once

#include <atomic>
#include <mutex>  // std::lock_guard

namespace qv::sim {

class SpinLock {
public:
    void lock() noexcept
    {
        while (held_.test_and_set(std::memory_order_acquire)) {}
    }
    void unlock() noexcept { held_.clear(std::memory_order_release); }

private:
    std::atomic_flag held_;
};

}  // namespace qv::sim
