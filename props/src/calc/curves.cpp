// Heating and cooling curves of a stream, of given mole flows and of a stage
// stream, through the library's curve entry point.
#include "argument_checks.h"
#include "curve_buffers.h"
#include "qv/platform/ascii.h"
#include "qv/props/calculations.h"
#include "qv/props/fluid_input.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

// The same code that the AVEMW row selects in critical.cpp.
constexpr QvInt kMolecularWeight = 306;

// The curve on the bridge's fluid, with options already applied. On a failed
// status `logFailure` writes the caller's warning for it.
template <class LogFailure>
int CalculateCurve(CPropertyComputation& b, const CurveRequest& r, CurveResult& result, LogFailure logFailure)
{
    // Entry points are pointers that may be null, so this one is tested before Run calls through
    // it.
    if (!b.library().FLCURVE) {
        WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
        return kNotAvailable;
    }
    calc::CurveBuffers buffers(r);
    const QvInt status = buffers.Run(b, r);
    // Only a negative status is a failure; zero and positive ones go on to the point check.
    if (status < 0) {
        logFailure(status);
        return kCalculationFailed;
    }
    // Must come before CopyTo, which uses the count as its range. A request for 20 points has room
    // for 30, so a reported 31, or a negative count, is refused here.
    if (!buffers.PointCountValid()) {
        WriteErrorLog(nullptr, kLogWarning, "The property library returned %d points where %d were asked for",
                      static_cast<int>(buffers.points()), r.nPoints);
        return kCalculationFailed;
    }
    buffers.CopyTo(result);
    // The result is already filled when a non-finite value is found, so callers have to check the
    // return code before they read it.
    for (const std::vector<double>* values : {&result.t, &result.p, &result.v, &result.h, &result.properties})
        if (!LibraryValuesFinite(*values)) return kCalculationFailed;
    return 0;
}

void PrepareFixedArguments(CPropertyComputation& b) { b.NormalizeFlashLimits(); }

// The run is started before PrepareStream because starting it resets the library to the global
// options, which would undo the stream's own.
int StreamCurve(CPropertyComputation& b, const std::string& id, const CurveRequest& r, CurveResult& result)
{
    if (int ready = b.EnsureLibraryReady(); ready != kLibraryReady) return ready;
    int options = 0;
    if (!b.PrepareStream(id, false, options)) {
        WriteErrorLog(nullptr, kLogWarning, "Could not extract information from stream %s for property calculations",
                      id.c_str());
        return kNotAvailable;
    }
    PrepareFixedArguments(b);
    // Of the option results only -2 stops the call; the others let the curve go ahead.
    if (options == -2) return kNotAvailable;
    // Any other negative status still fails the calculation, but without a message from here.
    return CalculateCurve(b, r, result, [&](QvInt status) {
        if (status == -1)
            WriteErrorLog(nullptr, kLogWarning, "Error while performing FLASH calculations for stream %s", id.c_str());
        else if (status == -2)
            WriteErrorLog(nullptr, kLogWarning, "Error while determining Bubble/Dew point in %s", id.c_str());
    });
}

// Expects the caller to have set the mole flows and the component count; both totals are worked
// out here from the molecular weights.
int MoleFlowCurve(CPropertyComputation& b, const CurveRequest& r, CurveResult& result)
{
    if (int ready = b.EnsureLibraryReady(); ready != kLibraryReady) return ready;
    // Checked separately so that an absent routine is not reported as a failed molecular weight
    // calculation.
    if (!b.library().GETPARAMETER) {
        WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
        return kNotAvailable;
    }
    if (b.FetchComponentConstants(kMolecularWeight, b.componentValues) < 0) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Error while calculating molecular weight.Cannot perform flash calculations");
        return E_FAIL;
    }
    // Run hands the library the total mass flow, which the caller did not supply. Mole flows 2 and
    // 1 with weights 18 and 44 give a mole total of 3 and a mass total of 2 * 18 + 1 * 44 = 80.
    b.totalMoleFlow = b.totalMassFlow = 0.0;
    for (std::size_t i = 0; i < b.moleFlows.size(); ++i) {
        b.totalMoleFlow += b.moleFlows[i];
        b.totalMassFlow += b.componentValues[i] * b.moleFlows[i];
    }
    PrepareFixedArguments(b);
    // These flows belong to no block or stream, hence the empty identifier.
    if (b.ApplyPropertyOptions("", kBlock) == -2) return kNotAvailable;
    // No stream or stage supplies the phase settings here, so both values that Run passes on are
    // fixed by hand.
    b.phaseCode = 2;
    b.singlePhase = 1;
    return CalculateCurve(b, r, result, [&](QvInt status) {
        if (status == -1)
            WriteErrorLog(nullptr, kLogWarning,
                          "Error while performing Heating/Cooling curve calculations with mole flows!!");
        else if (status == -2)
            WriteErrorLog(nullptr, kLogWarning,
                          "Error while determining Bubble/Dew point in calculations with mole flows");
    });
}

// Works like StreamCurve, but gathers the fluid from the stage, applies the block's options and
// also reports the mass flow.
int StageCurve(const SimTree& tree, CPropertyComputation& b, const StageStreamRef& stage, const CurveRequest& r,
               double& massFlow, CurveResult& result)
{
    if (int ready = b.EnsureLibraryReady(); ready != kLibraryReady) return ready;
    const char* id = stage.blockId.c_str();
    if (!GatherStageInput(tree, b, stage)) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Could not extract information from staged unit %s for property calculations", id);
        return kNotAvailable;
    }
    PrepareFixedArguments(b);
    // Set as soon as the fluid is gathered, so the caller gets the mass flow even if the options
    // or the curve then fail.
    massFlow = b.totalMassFlow;
    if (b.ApplyPropertyOptions(stage.blockId, kBlock) == -2) return kNotAvailable;
    // Only the first letter of vapOrLiq counts, in either case: "vapor" sets singlePhase to 1 and
    // "LIQ" sets it to 2. An empty or different text leaves singlePhase as it was, while phaseCode
    // becomes 1 regardless.
    if (stage.icStreamNo > 0 || !stage.paId.empty()) {
        b.phaseCode = 1;
        const char letter = stage.vapOrLiq.empty() ? '\0' : UpperAscii(stage.vapOrLiq[0]);
        if (letter == 'V') b.singlePhase = 1;
        else if (letter == 'L') b.singlePhase = 2;
    }
    return CalculateCurve(b, r, result, [&](QvInt status) {
        if (status == -1)
            WriteErrorLog(nullptr, kLogWarning, "Error while performing Heating/Cooling curve calculations in %s", id);
        else if (status == -2)
            WriteErrorLog(nullptr, kLogWarning, "Error while determining Bubble/Dew point in calculations in %s", id);
    });
}

// Three codes reach the client unchanged so that it can tell them apart; other failures, such as
// options that could not be applied, are folded into E_FAIL.
HRESULT CurveMethodResult(int core)
{
    if (core == 0) return S_OK;
    if (core == kLibraryUnusable || core == kCalculationFailed || core == kLibraryStartFailed) return core;
    return E_FAIL;
}

}  // namespace

HRESULT ComputeStreamCurve(CQueryVireo& session, const std::string& streamId, const CurveRequest& request,
                           CurveResult& result)
{
    if (!calc::ArgumentCheck("ComputeStreamProp").CurveEnds(request).ok()) return E_INVALIDARG;
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation bridge(session);
    // CurveBuffers reads five selectors; a shorter list is refused and entries beyond the fifth
    // are ignored.
    if (request.selectors.size() < 5) return E_INVALIDARG;
    return CurveMethodResult(StreamCurve(bridge, streamId, request, result));
}

// The flows must be finite and one per component of the case. They are copied into the bridge
// before MoleFlowCurve, which takes its fluid from there.
HRESULT ComputeMoleFlowCurve(CQueryVireo& session, const std::vector<double>& moleFlows, const CurveRequest& request,
                             CurveResult& result)
{
    if (!calc::ArgumentCheck("ComputePropWithMoleFlow").CurveEnds(request).FiniteValues("saMoleFlow", moleFlows).ok())
        return E_INVALIDARG;
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation bridge(session);
    if (!ComponentArrayMatches(session.extraction, moleFlows.size())) return E_INVALIDARG;
    bridge.moleFlows = moleFlows;
    bridge.nComponents = static_cast<QvInt>(moleFlows.size());
    if (request.selectors.size() < 5) return E_INVALIDARG;
    return CurveMethodResult(MoleFlowCurve(bridge, request, result));
}

// The mass flow is written only once the stage has been gathered; an earlier failure leaves the
// caller's value alone.
HRESULT ComputeStageCurve(CQueryVireo& session, const StageStreamRef& stage, const CurveRequest& request,
                          double& massFlow, CurveResult& result)
{
    if (!calc::ArgumentCheck("ComputeStagedUnitProp").CurveEnds(request).ok()) return E_INVALIDARG;
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation bridge(session);
    if (request.selectors.size() < 5) return E_INVALIDARG;
    return CurveMethodResult(StageCurve(session.connection.tree, bridge, stage, request, massFlow, result));
}

}  // namespace qv
