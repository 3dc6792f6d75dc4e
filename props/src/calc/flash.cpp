// Single-point flashes of a stream or of a given composition, and the check that
// a stream's supply and target flash specifications keep a saturated state.
#include <cmath>

#include "argument_checks.h"
#include "qv/props/calculations.h"
#include "qv/props/fluid_input.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

enum class Var { T, P, V, H, Q };

// Each flash code names the two given quantities and the two returned; codes 1
// and 4 pass the fluid's present enthalpy as the inlet enthalpy.
struct FlashCodeEntry {
    Var given1, given2, result1, result2;
    bool inletEnthalpy;
};

constexpr FlashCodeEntry kFlashCodes[] = {
    {Var::P, Var::Q, Var::T, Var::V, true},   // 1
    {Var::T, Var::P, Var::V, Var::H, false},  // 2
    {Var::P, Var::V, Var::T, Var::H, false},  // 3
    {Var::T, Var::Q, Var::V, Var::P, true},   // 4
    {Var::T, Var::V, Var::P, Var::H, false},  // 5
};

constexpr int kTemperaturePressure = 2;
constexpr int kPressureVapourFraction = 3;

double& Slot(FlashState& s, double& q, Var v)
{
    switch (v) {
        case Var::T:
            return s.temperature;
        case Var::P:
            return s.pressure;
        case Var::V:
            return s.vapourFraction;
        case Var::H:
            return s.enthalpy;
        case Var::Q:
            return q;
    }
    return q;
}

bool EndsCalculation(int result)
{
    return result == kLibraryUnusable || result == kCalculationFailed || result == kLibraryStartFailed;
}

int FlashFluid(CPropertyComputation& b, int code, FlashState& state, double heatAdded)
{
    if (int ready = b.EnsureLibraryReady(); ready != kLibraryReady) return ready;
    if (code < 1 || code > 5) {
        WriteErrorLog(nullptr, kLogWarning, "Invalid Flash code");
        return E_FAIL;
    }
    const FlashCodeEntry& entry = kFlashCodes[code - 1];
    double q = heatAdded;
    const double spec1 = Slot(state, q, entry.given1), spec2 = Slot(state, q, entry.given2);
    const double inlet = entry.inletEnthalpy ? state.enthalpy : 0.0;
    b.NormalizeFlashLimits();
    if (!b.library().HCALCULATE) {
        WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
        return kCalculationFailed;
    }
    const QvInt flashCode = code, one = 1;
    double result1 = 0.0, result2 = 0.0;
    QvInt status = 0;
    b.library().HCALCULATE(&b.nComponents, b.moleFlows.data(), &kFixedArgument, &kFixedArgument, &kFixedArgument,
                           &flashCode, &b.phaseCode, &b.singlePhase, b.optionIndices, &spec1, &spec2, &result1,
                           &result2, &inlet, &one, &b.maxIterations, &b.tolerance, &status);
    if (status < 0) {
        WriteErrorLog(nullptr, kLogWarning, "Error while performing FLASH calculations in FlashWrpper routine");
        return kCalculationFailed;
    }
    if (!LibraryValuesFinite({result1, result2})) return kCalculationFailed;
    Slot(state, q, entry.result1) = result1;
    Slot(state, q, entry.result2) = result2;
    return 0;
}

HRESULT FlashMethodResult(int core)
{
    if (core == 0) return S_OK;
    return EndsCalculation(core) ? core : E_FAIL;
}

bool PhaseChanged(double given, double flashed)
{
    return (given == 0.0 && flashed > 0.0) || (given == 1.0 && flashed < 1.0) || (flashed == 0.0 && given > 0.0) ||
           (flashed == 1.0 && given < 1.0);
}

// One end of the check: a T-P flash that crosses the expected saturated state is
// replaced by a P-V flash at that vapour fraction unless the temperature moves
// by more than 0.1.
void CheckEnd(CPropertyComputation& b, FlashState& state, int& code, int& isChanged)
{
    const double givenVapourFraction = state.vapourFraction;
    const double givenTemperature = state.temperature;
    if (code == kTemperaturePressure && EndsCalculation(FlashFluid(b, kTemperaturePressure, state, 0.0))) return;
    if (!PhaseChanged(givenVapourFraction, state.vapourFraction) ||
        std::fabs(givenVapourFraction - state.vapourFraction) <= 1e-4)
        return;
    // An end that goes back to the T-P flash keeps that flash's enthalpy, which
    // belongs to the temperature it is given.
    const double temperaturePressureEnthalpy = state.enthalpy;
    code = kPressureVapourFraction;
    isChanged = 1;
    state.vapourFraction = givenVapourFraction;
    if (EndsCalculation(FlashFluid(b, kPressureVapourFraction, state, 0.0))) {
        code = kTemperaturePressure;
    } else if (std::fabs(state.temperature - givenTemperature) > 0.1) {
        code = kTemperaturePressure;
        state.temperature = givenTemperature;
        state.enthalpy = temperaturePressureEnthalpy;
        isChanged = 0;
    }
}

}  // namespace

HRESULT FlashStream(CQueryVireo& session, const std::string& streamId, FlashState& state, double heatAdded,
                    int flashCode)
{
    if (!calc::ArgumentCheck("FlashStream").FlashGiven(flashCode, state, heatAdded).ok()) return E_INVALIDARG;
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation bridge(session);
    if (int start = bridge.InitializePropertyLibrary(); start != kLibraryReady) return start;
    int options = 0;
    if (!bridge.PrepareStream(streamId, true, options)) return E_FAIL;
    return FlashMethodResult(FlashFluid(bridge, flashCode, state, heatAdded));
}

HRESULT FlashWithMoleFrac(CQueryVireo& session, const std::vector<double>& moleFractions, FlashState& state,
                          double heatAdded, int flashCode)
{
    if (!calc::ArgumentCheck("FlashWithMoleFrac")
             .FlashGiven(flashCode, state, heatAdded)
             .FiniteValues("samoleFrac", moleFractions)
             .ok())
        return E_INVALIDARG;
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation bridge(session);
    if (!ComponentArrayMatches(session.extraction, moleFractions.size())) return E_INVALIDARG;
    bridge.moleFlows = moleFractions;
    bridge.nComponents = static_cast<QvInt>(moleFractions.size());
    // Starting the run resets the library to the global options, so a run is
    // started before the options are handed over. The options are applied (with
    // their warnings) whatever the start gave; then a failed start ends the
    // call, and a library without runs is reported by the flash.
    const int ready = bridge.library().CALLSETJMP ? bridge.EnsureLibraryReady() : kLibraryReady;
    bridge.ApplyPropertyOptions("", kBlock);
    bridge.ApplyValidPhases("", kBlock);
    if (ready != kLibraryReady) return ready;
    return FlashMethodResult(FlashFluid(bridge, flashCode, state, heatAdded));
}

// The ends the check flashes at their temperature and pressure.
bool FlashCodeArgumentsValid(const FlashCodeCheck& check)
{
    calc::ArgumentCheck valid("CheckStreamFlashCodes");
    if (check.supplyFlashCode == kTemperaturePressure)
        valid.Temperature("Tsupp", check.supply.temperature).Pressure("Psupp", check.supply.pressure);
    if (check.calcTargetVfrac && check.targetFlashCode == kTemperaturePressure)
        valid.Temperature("Ttarg", check.target.temperature).Pressure("Ptarg", check.target.pressure);
    return valid.ok();
}

HRESULT CheckStreamFlashCodes(CQueryVireo& session, const std::string& supplyStreamId, FlashCodeCheck& check)
{
    check.isChanged = 0;
    if (!FlashCodeArgumentsValid(check)) return E_INVALIDARG;
    if (supplyStreamId.empty()) return E_FAIL;
    if (check.supplyFlashCode == kPressureVapourFraction && check.targetFlashCode == kPressureVapourFraction)
        return S_OK;
    if (!session.connection.simhost) return ConnectionUnavailable();
    if (HRESULT hr = EnsureProblemDefinitionFile(session.connection, session.mode, session.paths, session.library);
        hr != S_OK)
        return hr;
    EnsureComponentList(session);
    CPropertyComputation bridge(session);
    if (int start = bridge.InitializePropertyLibrary(); start != kLibraryReady) return start;
    if (!GatherStreamInput(session.connection.tree, bridge, supplyStreamId)) return S_OK;
    bridge.ApplyPropertyOptions(supplyStreamId, kStream);
    bridge.ApplyValidPhases(supplyStreamId, kStream);
    CheckEnd(bridge, check.supply, check.supplyFlashCode, check.isChanged);
    if (check.calcTargetVfrac) CheckEnd(bridge, check.target, check.targetFlashCode, check.isChanged);
    return S_OK;
}

}  // namespace qv
