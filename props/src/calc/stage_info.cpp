// The state and component flows of a stage stream as the simulator reports them.
#include "qv/platform/ascii.h"
#include "qv/props/calculations.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/column_variables.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

// The value at `name` (a profile name and the selecting suffix) under Output, if present.
bool ReadIfPresent(const SimTree& tree, ISimNode* output, const std::string& name, double& value)
{
    // An absent node leaves value untouched, so the caller's initial value survives as the sign
    // that nothing was reported.
    ComPtr<ISimNode> node = tree.FindNode(output, name);
    if (!node) return false;
    value = tree.NodeNumber(node.Get());
    return true;
}

// Needs the totals that GatherStageInput left in b, since the enthalpy is converted with them.
// Temperature and pressure are set first and remain when the enthalpy cannot be given.
void ReadStageState(const SimTree& tree, const CPropertyComputation& b, ISimNode* output, const std::string& type,
                    const StageStreamRef& ref, StageInfo& info)
{
    std::string suffix = "\\" + std::to_string(ref.fromStage);
    // NETCOL profiles are selected by column before stage: stage 4 of column 2 gives \2\4, while
    // other block types use \4.
    if (type == "NETCOL") suffix = "\\" + std::to_string(ref.colNo) + suffix;
    ReadIfPresent(tree, output, ColumnVariableName("STAGETEMP", type) + suffix, info.temperature);
    ReadIfPresent(tree, output, ColumnVariableName("STAGEPRES", type) + suffix, info.pressure);
    // Only a leading L, in either case, selects liquid; any other text, even an empty one, reads
    // the vapour enthalpy.
    const bool liquid = ToUpper(ref.vapOrLiq).starts_with('L');
    double molarEnthalpy = kMissing;
    if (!ReadIfPresent(tree, output, ColumnVariableName(liquid ? "STAGE_LIQ_ENTH" : "STAGE_VAP_ENTH", type) + suffix,
                       molarEnthalpy))
        return;
    if (b.totalMassFlow == 0.0) {
        WriteErrorLog(nullptr, kLogWarning, "Zero mass flow rate encountered in staged unit %s ", ref.blockId.c_str());
        return;
    }
    // Converts from per mole to per mass: -200 per mole with a mole flow of 3 and a mass flow of
    // 60 gives -200 * 3 / 60 = -10.
    info.enthalpy = molarEnthalpy * b.totalMoleFlow / b.totalMassFlow;
}

// An interconnecting stream reports its heater's duty, pressure and temperature.
void ReadConnectStreamState(const SimTree& tree, ISimNode* output, const std::string& type, int number, StageInfo& info)
{
    // Stream numbers start at 1 and list items at 0. A missing list or item leaves the field as it
    // was.
    auto element = [&](const char* logical, double& value) {
        ComPtr<ISimNode> list = tree.FindNode(output, ColumnVariableName(logical, type));
        if (ComPtr<ISimNode> item = list ? tree.NodeItem(list.Get(), number - 1) : nullptr)
            value = tree.NodeNumber(item.Get());
    };
    element("IC_DUTY", info.enthalpy);
    element("IC_PRES", info.pressure);
    element("IC_TEMP", info.temperature);
}

}  // namespace

// The library must be ready before the stage input is gathered, and gathering must come before the
// state is read, because b carries the flows from one step to the next.
HRESULT RetrieveStageInfo(CQueryVireo& session, const StageStreamRef& stage, StageInfo& info)
{
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation b(session);
    const SimTree& tree = session.connection.tree;
    info = StageInfo{};
    if (int ready = b.EnsureLibraryReady(); ready != kLibraryReady) return ready;
    if (!GatherStageInput(tree, b, stage)) {
        WriteErrorLog(&session, kLogWarning, "Could not extract information from staged unit %s ",
                      stage.blockId.c_str());
        return E_FAIL;
    }
    info.massFlow = b.totalMassFlow;
    ComPtr<ISimNode> block = tree.FindObjectNode(stage.blockId, kBlock);
    ComPtr<ISimNode> output = block ? tree.FindNode(block.Get(), "Output") : nullptr;
    // Without an Output node the call still succeeds, but only the mass flow has been filled in.
    if (!output) return S_OK;
    info.moleFlows = b.moleFlows;
    const std::string type = ToUpper(tree.SimNodeRecordType(block.Get(), -1));
    if (stage.icStreamNo < 1) ReadStageState(tree, b, output.Get(), type, stage, info);
    else ReadConnectStreamState(tree, output.Get(), type, stage.icStreamNo, info);
    return S_OK;
}

}  // namespace qv
