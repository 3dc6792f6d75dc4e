// Mixture critical constants and mean molecular weight (mole-fraction averages
// of the component constants), mole fractions, and a stream's reported vapour
// fraction.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>

#include "argument_checks.h"
#include "qv/props/calculations.h"
#include "qv/props/fluid_input.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

// Property names select a component constant by substring, first match wins.
struct CriticalConstant {
    // Looked for anywhere in the property name, with case significant.
    std::string_view substring;
    QvInt code;
};

// Row order decides when a name holds two of the substrings: "TEMPPRES" takes the PRES row and so
// code 326.
constexpr CriticalConstant kCriticalConstants[] = {
    {"PRES", 326},
    {"TEMP", 416},
    {"VOL", 439},
    {"AVEMW", 306},
};

// How far a fluid's total mole flow may differ from the sum of its component
// flows, relative to the larger, for the average to mean anything.
constexpr double kTotalTolerance = 1e-3;

// The divisor of the average: the fluid's total mole flow, or the sum of its
// component flows when no total was reported; 0 when it has no flow at all.
double AveragingFlow(const CPropertyComputation& b)
{
    // A reported total is used only when it is positive and is not the missing marker; otherwise
    // the component flows are added up.
    if (b.totalMoleFlow > 0.0 && !IsMissing(b.totalMoleFlow)) return b.totalMoleFlow;
    const double sum = std::accumulate(b.moleFlows.begin(), b.moleFlows.end(), 0.0);
    return sum > 0.0 && !IsMissing(sum) ? sum : 0.0;
}

// Divides the sum of flow times constant by the averaging flow: flows 1 and 3 with constants 400
// and 600 give 2200 / 4 = 550. The caller must have filled in the mole flows and readied the
// library. The callback adds the caller's own warning, naming its stream or unit, when fetching
// the constants fails.
template <class LogLibraryFailure>
HRESULT AverageConstant(CPropertyComputation& b, const std::string& propName, double& value,
                        LogLibraryFailure logLibraryFailure)
{
    const CriticalConstant* constant = nullptr;
    for (const CriticalConstant& c : kCriticalConstants)
        if (propName.find(c.substring) != std::string::npos) {
            constant = &c;
            break;
        }
    if (!constant) {
        WriteErrorLog(nullptr, kLogWarning, "Critical property %s can not be found", propName.c_str());
        return E_FAIL;
    }
    std::vector<double> constants;
    const QvInt status = b.FetchComponentConstants(constant->code, constants);
    // Tested ahead of the general negative check so that an unavailable routine gets its own
    // message and the callback is not run.
    if (status == kNotAvailable) {
        WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
        return E_FAIL;
    }
    if (status < 0) {
        logLibraryFailure();
        return E_FAIL;
    }
    const double flow = AveragingFlow(b);
    // AveragingFlow returns exactly 0.0 when there is no usable flow, so an exact comparison is
    // enough to keep zero out of the division below.
    if (flow == 0.0) {
        WriteErrorLog(nullptr, kLogWarning, "Critical property %s needs a fluid with a flow", propName.c_str());
        return E_FAIL;
    }
    double sum = 0.0;
    // Stops at the shorter of the two arrays, so neither is read past its end.
    for (std::size_t i = 0; i < constants.size() && i < b.moleFlows.size(); ++i) sum += b.moleFlows[i] * constants[i];
    const double average = sum / flow;
    // A total that the component flows do not add up to (a stream reporting
    // 1e-300 kmol/s beside flows of 0.01) weighs the constants wrongly by as
    // much; such an average, or one that is not finite, is no result.
    const double flows = std::accumulate(b.moleFlows.begin(), b.moleFlows.end(), 0.0);
    // With component flows adding up to 4, a total of 4.003 is accepted (0.003 against a limit of
    // about 0.004) and one of 4.01 is refused. When AveragingFlow fell back on the sum, the
    // difference is 0 and only the finiteness test can refuse.
    if (!std::isfinite(average) || std::fabs(flows - flow) > kTotalTolerance * std::max(flows, flow)) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Critical property %s: the total mole flow %g does not match the component flows %g",
                      propName.c_str(), flow, flows);
        return E_FAIL;
    }
    // The one place the output is written; on each failure above the caller's variable keeps its
    // old value.
    value = average;
    return S_OK;
}

// A code other than kLibraryReady is handed to the client unchanged, so it can tell why the
// library did not start.
HRESULT ReadyResult(int ready) { return ready == kLibraryReady ? S_OK : ready; }

// Flows 1 and 3 give 0.25 and 0.75. If the sum is not positive or is the missing marker, the
// result keeps its length but holds only zeros.
std::vector<double> MoleFractions(const std::vector<double>& flows)
{
    const double total = std::accumulate(flows.begin(), flows.end(), 0.0);
    std::vector<double> fractions(flows.size(), 0.0);
    if (total > 0.0 && !IsMissing(total))
        for (std::size_t i = 0; i < flows.size(); ++i) fractions[i] = flows[i] / total;
    return fractions;
}

}  // namespace

// The library is readied first, then the stream's flows are gathered into the local bridge object,
// and AverageConstant works from that object alone.
HRESULT StreamCriticalProp(CQueryVireo& session, const std::string& streamId, const std::string& propName,
                           double& value)
{
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation b(session);
    if (HRESULT hr = ReadyResult(b.EnsureLibraryReady()); hr != S_OK) return hr;
    if (!GatherStreamInput(session.connection.tree, b, streamId)) {
        WriteErrorLog(&session, kLogWarning, "Could not extract information from stream %s for property calculations",
                      streamId.c_str());
        return E_FAIL;
    }
    // The callback captures by reference, which holds because AverageConstant calls it before
    // returning and does not keep it.
    return AverageConstant(b, propName, value, [&] {
        WriteErrorLog(&session, kLogWarning, "Error while calculating critical property for stream %s",
                      streamId.c_str());
    });
}

// Same sequence as StreamCriticalProp, with the fluid taken from a stage of the block instead of a
// stream.
HRESULT StagedUnitCriticalProp(CQueryVireo& session, const StageStreamRef& stage, const std::string& propName,
                               double& value)
{
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation b(session);
    if (HRESULT hr = ReadyResult(b.EnsureLibraryReady()); hr != S_OK) return hr;
    if (!GatherStageInput(session.connection.tree, b, stage)) {
        WriteErrorLog(&session, kLogWarning, "Could not extract information from staged unit %s ",
                      stage.blockId.c_str());
        return E_FAIL;
    }
    return AverageConstant(b, propName, value, [&] {
        WriteErrorLog(&session, kLogWarning, "Error while calculating critical property for column %s",
                      stage.blockId.c_str());
    });
}

// Here the fluid comes from the caller, so the bridge's flows, component count and total are set
// by hand instead of being gathered from the tree.
HRESULT CriticalPropWithMoleFlow(CQueryVireo& session, const std::vector<double>& moleFlows,
                                 const std::string& propName, double& value)
{
    // Non-finite flows are turned away before the session is touched.
    if (!calc::ArgumentCheck("CriticalPropWithMoleFlow").FiniteValues("saMoleFlow", moleFlows).ok())
        return E_INVALIDARG;
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation b(session);
    if (!ComponentArrayMatches(session.extraction, moleFlows.size())) return E_INVALIDARG;
    b.moleFlows = moleFlows;
    b.nComponents = static_cast<QvInt>(moleFlows.size());
    // As the total is the sum of the same flows, the mismatch test in AverageConstant finds no
    // difference; flows that add up to zero or less end there as a fluid without flow.
    b.totalMoleFlow = std::accumulate(moleFlows.begin(), moleFlows.end(), 0.0);
    if (HRESULT hr = ReadyResult(b.EnsureLibraryReady()); hr != S_OK) return hr;
    return AverageConstant(b, propName, value, [&] {
        WriteErrorLog(&session, kLogWarning, "Error while calculating critical property %s with mole flow",
                      propName.c_str());
    });
}

HRESULT GetStreamMolefrac(CQueryVireo& session, const std::string& streamId, std::vector<double>& fractions)
{
    // Cleared first so that a failed call leaves an empty array and not the values of an earlier
    // one.
    fractions.clear();
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    if (streamId.empty()) return E_FAIL;
    CPropertyComputation b(session);
    b.InitializePropertyLibrary();
    if (!GatherStreamInput(session.connection.tree, b, streamId)) return E_FAIL;
    // A stream without flow still succeeds, with a zero for each component.
    fractions = MoleFractions(b.moleFlows);
    return S_OK;
}

// The stage counterpart of GetStreamMolefrac, with the same rules: empty on failure, zeros for a
// fluid without flow.
HRESULT GetStagedUnitStreamMolefrac(CQueryVireo& session, const StageStreamRef& stage, std::vector<double>& fractions)
{
    fractions.clear();
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    if (stage.blockId.empty()) return E_FAIL;
    CPropertyComputation b(session);
    b.InitializePropertyLibrary();
    if (!GatherStageInput(session.connection.tree, b, stage)) return E_FAIL;
    fractions = MoleFractions(b.moleFlows);
    return S_OK;
}

// Reads a value already stored in the tree and runs no property calculation. When either node is
// absent, the output is left as it was.
HRESULT GetMoleVfrac(const SimTree& tree, const std::string& streamId, double& value)
{
    ComPtr<ISimNode> stream = tree.FindNode("Data\\Streams\\" + streamId);
    if (!stream) return E_FAIL;
    // This path is relative to the stream node found above, not to the root of the tree.
    ComPtr<ISimNode> vfrac = tree.FindNode(stream.Get(), "Output\\STR_MAIN\\VFRAC\\MIXED");
    if (!vfrac) return E_FAIL;
    value = tree.NodeNumber(vfrac.Get());
    return S_OK;
}

}  // namespace qv
