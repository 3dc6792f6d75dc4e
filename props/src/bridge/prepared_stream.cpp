/*
 * Keeps what preparing a stream left in the bridge and copies it back when the same stream is
 * wanted under an equal case state. PrepareStream either takes the kept entry or gathers the
 * input, applies the options and stores the outcome. SimulationOptions does the like for the flash
 * limits of a connection. Both maps are process-wide and keyed by the connection's address, so
 * ForgetPreparedStreams must run before another session can reuse that address.
 */
#include "prepared_stream.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "qv/platform/system.h"
#include "qv/props/fluid_input.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

// What preparing a stream leaves in the bridge.
struct Prepared {
    CaseState state;
    std::vector<double> moleFlows, componentValues;
    double totalMoleFlow = 0.0, totalMassFlow = 0.0, tolerance = 0.0;
    QvInt nComponents = 0, maxIterations = 0, phaseCode = 0, singlePhase = 0;
    QvInt optionIndices[6] = {};
    // The result of ApplyPropertyOptions, needed because that call is skipped on reuse.
    int options = 0;
};

struct Simulation {
    CaseState state;
    QvInt maxIterations = 0;
    double tolerance = 0.0;
    bool read = false;
};

// Each session is told apart by its simulator connection.
using Key = std::tuple<const SimConnection*, std::string, bool>;  // session, stream, with valid phases
std::map<Key, Prepared> prepared;
std::map<const SimConnection*, Simulation> simulation;

// The fluid's fields, from the bridge into what is kept or back (the same names on both).
template <class From, class To>
void CopyFluid(const From& from, To& to)
{
    // A field that preparation changes has to be copied here, or a reused stream would leave the
    // bridge with its earlier value.
    to.moleFlows = from.moleFlows;
    to.componentValues = from.componentValues;
    to.totalMoleFlow = from.totalMoleFlow;
    to.totalMassFlow = from.totalMassFlow;
    to.tolerance = from.tolerance;
    to.nComponents = from.nComponents;
    to.maxIterations = from.maxIterations;
    to.phaseCode = from.phaseCode;
    to.singlePhase = from.singlePhase;
    std::copy(std::begin(from.optionIndices), std::end(from.optionIndices), std::begin(to.optionIndices));
}

}  // namespace

CaseState ReadCaseState(const SimTree& tree, const CasePaths& paths)
{
    CaseState s;
    s.caseFile = paths.caseFilePath;
    s.known = tree.ReadRunTimeStamp(s.stamp);
    // Without a time stamp resultsCurrent is not asked for, and nothing is kept for such a state.
    if (s.known) s.resultsCurrent = tree.ResultsCurrent();
    return s;
}

bool CPropertyComputation::PrepareStream(const std::string& streamId, bool validPhases, int& options)
{
    const bool keepable =
        caseState.known && caseState.resultsCurrent && !session->options.propOptionsSet && LibraryState() == kRunActive;
    const Key key{&session->connection, streamId, validPhases};
    if (keepable) {
        const auto found = prepared.find(key);
        if (found != prepared.end() && found->second.state == caseState) {
            sys::PumpMessages();  // as gathering does
            CopyFluid(found->second, *this);
            options = found->second.options;
            return true;
        }
    }
    // Counted before gathering: a preparation that logs anything is not kept, so its warnings
    // appear again next time.
    const unsigned long logged = ErrorLogMessages();
    if (!GatherStreamInput(session->connection.tree, *this, streamId)) return false;
    options = ApplyPropertyOptions(streamId, kStream);
    if (validPhases) ApplyValidPhases(streamId, kStream);
    if (keepable && ErrorLogMessages() == logged) {
        Prepared& p = prepared[key];
        p.state = caseState;
        p.options = options;
        CopyFluid(*this, p);
    }
    return true;
}

void SimulationOptions(const SimConnection& connection, const CaseState& state, QvInt& maxIterations, double& tolerance)
{
    Simulation& s = simulation[&connection];
    // The read flag marks an entry that operator[] has only just created, which must not pass for
    // one already filled.
    if (!(state.known && state.resultsCurrent && s.read && s.state == state)) {
        // The caller's values go in first and remain wherever MAXIT or TOL is absent from the
        // tree.
        s = Simulation{state, maxIterations, tolerance, true};
        const SimTree& tree = connection.tree;
        if (ComPtr<ISimNode> input = tree.FindNode("Data\\Setup\\Sim-Options\\Input")) {
            if (ComPtr<ISimNode> maxit = tree.FindNode(input.Get(), "MAXIT"))
                s.maxIterations = tree.NodeInteger(maxit.Get());
            if (ComPtr<ISimNode> tol = tree.FindNode(input.Get(), "TOL")) s.tolerance = tree.NodeNumber(tol.Get());
        }
    }
    maxIterations = s.maxIterations;
    tolerance = s.tolerance;
}

void ForgetPreparedStreams()
{
    prepared.clear();
    simulation.clear();
}

}  // namespace qv
