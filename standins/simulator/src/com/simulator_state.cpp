/*
 * Guards the visibility flag and the highlight list with the state's own lock. The list is
 * returned as a copy made under that lock, so a caller can walk it while another thread changes
 * the original.
 */
#include "com/simulator_state.h"

namespace qv::sim {

bool SimulatorState::Visible() const
{
    std::lock_guard<SpinLock> guard(lock_);
    return visible_;
}

void SimulatorState::SetVisible(bool visible)
{
    std::lock_guard<SpinLock> guard(lock_);
    visible_ = visible;
}

std::vector<std::string> SimulatorState::Highlights() const
{
    std::lock_guard<SpinLock> guard(lock_);
    return highlights_;
}

void SimulatorState::AddHighlight(std::string path)
{
    std::lock_guard<SpinLock> guard(lock_);
    highlights_.push_back(std::move(path));
}

void SimulatorState::ClearHighlights()
{
    std::lock_guard<SpinLock> guard(lock_);
    highlights_.clear();
}

}  // namespace qv::sim
