// The simulator stand-ins a session knows: those it started itself
// ($simulator.start, optionally entered in the running object table) and those
// found in the running object table, such as one the server opened. Through
// the stand-in's control interface it takes their recorded state-changing
// calls and reports their state.
#pragma once

#include <string>
#include <vector>

#include "json_text.h"
#include "qv/platform/com_ptr.h"
#include "qv/simulator/standin.h"

namespace qvclient {

struct SimulatorStart {
    std::string path;       // case to load
    std::string rotName;    // name in the running object table; empty: not entered
    std::string version;    // release it reports; empty: the stand-in's default
};

class SimulatorSet {
public:
    SimulatorSet() = default;
    ~SimulatorSet();
    SimulatorSet(const SimulatorSet&) = delete;
    SimulatorSet& operator=(const SimulatorSet&) = delete;

    // Starts a stand-in through class activation and loads the case. On
    // failure `error` holds the reason and the result is a failure code.
    HRESULT Start(const SimulatorStart& start, std::string& error);
    // The last started stand-in as IDispatch (not an added reference), or null.
    IDispatch* started() const;

    // The recorded calls of every stand-in known, in the order they were
    // known; each record gains "simulator": its number in the session.
    Json TakeRecordedCalls();
    // {"live_references", "simulators": [{"simulator", "origin", "visible", "highlights"}]}.
    Json State();

private:
    struct Known {
        qv::ComPtr<IUnknown> identity;
        qv::ComPtr<qv::sim::IVxwnStandIn> control;
        const char* origin;
        DWORD rotCookie = 0;
    };
    // Adds the stand-ins of the running object table not known yet.
    void Discover();
    bool IsKnown(IUnknown* identity) const;

    std::vector<Known> known_;
    qv::ComPtr<IDispatch> started_;
};

}  // namespace qvclient
