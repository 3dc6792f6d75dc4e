// The property calculations behind the calculation methods of IQueryVireo, in
// plain C++ types: the interface layer converts BSTRs and SAFEARRAYs. Each runs
// the calculation prologue, builds its CPropertyComputation and returns the
// method's result: S_OK, E_FAIL, E_INVALIDARG, -100, -101, -102 or -104.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qv/platform/com.h"
#include "qv/props/fluid_input.h"

namespace qv {

class CQueryVireo;
class SimTree;
struct ExtractionState;

// ---- Heating and cooling curves ------------------------------------------------
struct CurveRequest {
    double t1 = 0, t2 = 0, p1 = 0, p2 = 0;
    int lowEndFlag = 0;
    double lowVapourFraction = 0;
    int highEndFlag = 0;
    double highVapourFraction = 0;
    int nPoints = 0;
    std::vector<int> selectors;  // at least five
};
struct CurveResult {
    std::vector<double> t, p, v, h;
    std::vector<double> properties;  // property by property: column 0 for all points, then column 1, ...
};
HRESULT ComputeStreamCurve(CQueryVireo& session, const std::string& streamId, const CurveRequest& request,
                           CurveResult& result);
HRESULT ComputeMoleFlowCurve(CQueryVireo& session, const std::vector<double>& moleFlows, const CurveRequest& request,
                             CurveResult& result);
// `massFlow` receives the stage stream's total mass flow (also when the curve fails).
HRESULT ComputeStageCurve(CQueryVireo& session, const StageStreamRef& stage, const CurveRequest& request,
                          double& massFlow, CurveResult& result);
// Number of property columns the five selectors ask for.
int PropertyColumnCount(const std::vector<int>& selectors);

// ---- Flashes ---------------------------------------------------------------------
struct FlashState {
    double temperature = 0, pressure = 0, vapourFraction = 0, enthalpy = 0;
};
HRESULT FlashStream(CQueryVireo& session, const std::string& streamId, FlashState& state, double heatAdded,
                    int flashCode);
HRESULT FlashWithMoleFrac(CQueryVireo& session, const std::vector<double>& moleFractions, FlashState& state,
                          double heatAdded, int flashCode);
struct FlashCodeCheck {
    FlashState supply, target;
    int supplyFlashCode = 2, targetFlashCode = 2;
    bool calcTargetVfrac = false;
    int isChanged = 0;
};
HRESULT CheckStreamFlashCodes(CQueryVireo& session, const std::string& supplyStreamId, FlashCodeCheck& check);

// ---- Critical properties and compositions ------------------------------------
HRESULT StreamCriticalProp(CQueryVireo& session, const std::string& streamId, const std::string& propName,
                           double& value);
HRESULT StagedUnitCriticalProp(CQueryVireo& session, const StageStreamRef& stage, const std::string& propName,
                               double& value);
HRESULT CriticalPropWithMoleFlow(CQueryVireo& session, const std::vector<double>& moleFlows,
                                 const std::string& propName, double& value);
HRESULT GetStreamMolefrac(CQueryVireo& session, const std::string& streamId, std::vector<double>& fractions);
HRESULT GetStagedUnitStreamMolefrac(CQueryVireo& session, const StageStreamRef& stage, std::vector<double>& fractions);
HRESULT GetMoleVfrac(const SimTree& tree, const std::string& streamId, double& value);

// ---- Mixing ---------------------------------------------------------------------
struct MixInput {
    std::vector<std::string> ids;
    std::vector<double> temperatures, pressures, flows;  // flow mode only
    bool byId = false;
};
struct MixResult {
    double temperature = 0, pressure = 0, vapourFraction = 0, flow = 0, enthalpy = 0;
    bool totalsSet = false;  // pressure, flow and enthalpy written (flow mode, before mixing)
    std::vector<double> moleFractions;
};
HRESULT MixStreams(CQueryVireo& session, MixInput input, MixResult& result);

// ---- Option list -------------------------------------------------------------------
HRESULT GetPropertyOptionList(CQueryVireo& session, const std::string& listName, const std::string& parseCode,
                              std::string& list);

// An input array of another length than the case's component list is refused
// (E_INVALIDARG and a log line): a longer one would overrun the bridge's
// buffers, a shorter one would leave the library's components without flows.
bool ComponentArrayMatches(const ExtractionState& extraction, std::size_t length);

// ---- Simulator results of stages and heating curves ---------------------------
struct StageInfo {
    double massFlow = 1e35, temperature = 1e35, pressure = 1e35, enthalpy = 1e35;
    std::vector<double> moleFlows;
};
HRESULT RetrieveStageInfo(CQueryVireo& session, const StageStreamRef& stage, StageInfo& info);

// Which simulator curve: interconnecting-stream curves when icStreamNo >= 1, else
// condenser curves for stages 1 and 2 and reboiler curves beyond.
struct SimCurveRef {
    std::string blockId;
    int colNo = 1, fromStage = 1, icStreamNo = 0;
};
struct SimCurvePoints {
    int curveNo = -1;  // from 1; -1 when no curve is usable
    std::vector<double> temperature, pressure, vapourFraction, massFlow;
};
HRESULT GetHCurve(CQueryVireo& session, const SimCurveRef& ref, SimCurvePoints& points);
struct SimCurveEnthalpy {
    int points = 0;
    std::vector<double> total, liquid, vapour;  // a column not available is empty
};
HRESULT GetHCurveEnthalpy(CQueryVireo& session, const SimCurveRef& ref, int curveNo, SimCurveEnthalpy& enthalpy);
HRESULT GetHCurveProperty(CQueryVireo& session, const SimCurveRef& ref, int curveNo, const std::string& propName,
                          std::vector<double>& values);

// ---- Block curve files -------------------------------------------------------
struct BlockCurveRequest {
    std::string blockName, blockType, heaterType, paName, stripName;
    int side = 0;  // number of streams in the name list
    int stageNo = 0, columnNo = 0, utilSide = 0;
    double duty = 0;
    // The caller's arrays, passed through to the library as they are.
    const double* tempHiLow = nullptr;
    const LONG* nPres = nullptr;
    const double* pressure = nullptr;
    const LONG* nPoints = nullptr;
    const double* tempInOut = nullptr;
    const double* presInOut = nullptr;
    // Element 0: the file name wanted (no folder, no extension); then `side` stream names.
    std::vector<std::string> psfNames;
    // Asked of the client's data-extraction object.
    std::function<std::string()> targetProgram;
    std::function<std::string(const std::string& blockName)> hotSideLocation;
};
// Writes the curve file into the case folder; `fileName` receives its full path.
HRESULT doCurve(CQueryVireo& session, const BlockCurveRequest& request, std::string& fileName);

}  // namespace qv
