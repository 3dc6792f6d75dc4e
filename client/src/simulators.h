// The simulator stand-ins a session sees: every stand-in in the process,
// through the module's process-wide view (standin_view.h), whether the session
// started it itself ($simulator.start, optionally entered in the running
// object table) or the server created it for a case it opened. The session
// holds references only to those it started, as a user who has them open
// would.
#pragma once

#include <string>
#include <vector>

#include "json_text.h"
#include "qv/platform/com_ptr.h"
#include "standin_view.h"

namespace qvclient {

struct SimulatorStart {
    std::string path;     // case to load
    std::string rotName;  // name in the running object table; empty: not entered
    std::string version;  // release it reports; empty: the stand-in's default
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

    // The recorded calls of every stand-in in the process since the last
    // take, in the order received; each record carries "simulator": the
    // stand-in's number.
    Json TakeRecordedCalls();
    // {"live_references", "simulators": [{"simulator", "origin", "visible",
    // "highlights"}]} of every stand-in alive in the process.
    Json State();

private:
    struct Started {
        qv::ComPtr<IUnknown> identity;
        LONG number = 0;
        DWORD rotCookie = 0;
    };
    bool IsStarted(LONG number) const;
    // "started" (by this session) or "server" (any other: the server made it).
    const char* OriginOf(LONG number) const;

    std::vector<Started> started_;
    qv::ComPtr<IDispatch> lastStarted_;
    StandInView view_;
};

}  // namespace qvclient
