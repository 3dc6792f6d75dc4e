// The state of one running stand-in simulator, shared by its application
// object and every node, list and connection-info object it handed out (they
// may outlive the application object). Visibility and highlights are read by
// the process-wide view from any thread, so they are kept under a lock.
#pragma once

#include <string>
#include <vector>

#include "com/case_loader.h"
#include "com/recorded_call.h"
#include "com/simulator_registry.h"
#include "com/spin_lock.h"

namespace qv::sim {

class SimulatorState {
public:
    SimulatorState() = default;
    ~SimulatorState() { DiscardCase(loaded); }
    SimulatorState(const SimulatorState&) = delete;
    SimulatorState& operator=(const SimulatorState&) = delete;

    void Record(RecordedCall call) const { JournalCall(number, std::move(call)); }
    std::string Version() const
    {
        return versionOverride.empty() ? loaded.document->directives().version : versionOverride;
    }

    bool Visible() const;
    void SetVisible(bool visible);
    std::vector<std::string> Highlights() const;
    void AddHighlight(std::string path);
    void ClearHighlights();

    // The stand-in's number in the process-wide view and in its recorded calls.
    const LONG number = NewSimulatorNumber();
    LoadedCase loaded;
    std::string versionOverride;
    std::string lastError;

private:
    mutable SpinLock lock_;
    bool visible_ = false;
    std::vector<std::string> highlights_;
};

}  // namespace qv::sim
