// The state of one running stand-in simulator, shared by its application
// object and every node, list and connection-info object it handed out (they
// may outlive the application object).
#pragma once

#include <string>
#include <vector>

#include "com/case_loader.h"
#include "com/recorded_call.h"

namespace qv::sim {

struct SimulatorState {
    SimulatorState() = default;
    ~SimulatorState() { DiscardCase(loaded); }
    SimulatorState(const SimulatorState&) = delete;
    SimulatorState& operator=(const SimulatorState&) = delete;

    void Record(const RecordedCall& call) { recorded.push_back(call.Line()); }
    std::string Version() const { return versionOverride.empty() ? loaded.document->directives().version : versionOverride; }

    LoadedCase loaded;
    std::string versionOverride;
    bool visible = false;
    std::vector<std::string> highlights;
    std::vector<std::string> recorded;  // JSON lines not yet taken
    std::string lastError;
};

}  // namespace qv::sim
