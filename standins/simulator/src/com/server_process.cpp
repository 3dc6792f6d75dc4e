/*
 * Passes hold and release requests for the process to two replaceable hooks; while a hook is null,
 * its request does nothing.
 */
#include <atomic>

#include "com/object_base.h"
#include "qv/simulator/standin.h"

namespace qv::sim {

namespace {

std::atomic<void (*)()> holdHook{nullptr};
std::atomic<void (*)()> releaseHook{nullptr};

}  // namespace

void SetServerProcessHooks(ServerProcessHooks hooks)
{
    holdHook = hooks.hold;
    releaseHook = hooks.release;
}

void HoldServerProcess()
{
    // One load serves both test and call, so a concurrent change cannot slip a null in between.
    if (auto hold = holdHook.load()) hold();
}

void ReleaseServerProcess()
{
    if (auto release = releaseHook.load()) release();
}

}  // namespace qv::sim
