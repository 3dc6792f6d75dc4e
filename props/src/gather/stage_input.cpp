// Gathering the vapour or liquid leaving a stage of a staged unit (a column, an
// extractor, a column of a network, a pumparound or an interconnecting stream):
// flash limits, phase code, total mole flow and composition from the block's
// stage profiles.
#include "composition_basis.h"
#include "qv/platform/ascii.h"
#include "qv/platform/system.h"
#include "qv/props/fluid_input.h"
#include "qv/props/property_computation.h"
#include "qv/tree/column_variables.h"
#include "qv/tree/error_log.h"
#include "qv/tree/sim_tree.h"

namespace qv {
namespace {

struct StageContext {
    const SimTree& tree;
    const StageStreamRef& ref;
    std::string type;  // upper case
    ComPtr<ISimNode> input, output;

    // The node of a column variable (its name for this model, then `suffix`)
    // below `parent`; null when the model has no such variable. An unknown block
    // type names none, and an empty name must not find `parent` itself.
    ComPtr<ISimNode> FindVariable(const char* logical, ISimNode* parent, const std::string& suffix = {}) const
    {
        const std::string name = ColumnVariableName(logical, type);
        return name.empty() || name == "NONE" ? nullptr : tree.FindNode(parent, name + suffix);
    }
    bool Vapour() const { return !ToUpper(ref.vapOrLiq).starts_with('L'); }
    char FirstLetter() const
    {
        const std::string upper = ToUpper(ref.vapOrLiq);
        return upper.empty() ? '\0' : upper[0];
    }
};

void ReadFlashLimits(const StageContext& c, CPropertyComputation& b)
{
    if (ComPtr<ISimNode> maxit = c.FindVariable("MAXIT", c.input.Get())) {
        if (std::int32_t n = c.tree.NodeInteger(maxit.Get()); n != 0) b.maxIterations = n;
    }
    if (ComPtr<ISimNode> tol = c.FindVariable("TOL", c.input.Get())) {
        const double t = c.tree.NodeNumber(tol.Get());
        if (t != 0.0 && !IsMissing(t)) b.tolerance = t;
    }
}

QvInt WaterCode(const std::string& freeWater, QvInt otherwise)
{
    const std::string upper = ToUpper(freeWater);
    return upper == "YES" ? 12 : upper == "DIRTY" ? 22 : otherwise;
}

// A tray column considers free water only on stage 2's vapour (two phases) or
// for fluids headed into its three-phase section.
QvInt TrayColumnPhaseCode(const StageContext& c)
{
    ComPtr<ISimNode> phases = c.tree.FindNode(c.input.Get(), "NO_PHASE");
    ComPtr<ISimNode> water = c.tree.FindNode(c.input.Get(), "BLKOPFREWAT");
    if (!phases || !water) return 2;
    const std::int32_t count = c.tree.NodeInteger(phases.Get());
    const std::string freeWater = c.tree.SimNodeRecordValue(water.Get());
    if (count != 3) return (c.ref.fromStage == 2 && c.FirstLetter() == 'V') ? WaterCode(freeWater, 2) : 2;
    ComPtr<ISimNode> section = c.tree.FindNode(c.input.Get(), "TRAY2");
    ComPtr<ISimNode> first = section ? c.tree.NodeItem(section.Get(), 0) : nullptr;
    if (!first) return 2;
    const int firstStage = std::atoi(c.tree.SimNodeRecordName(first.Get(), -1).c_str());
    const int lastStage = c.tree.NodeInteger(first.Get());
    const int destination = c.FirstLetter() == 'V'   ? c.ref.fromStage - 1
                            : c.FirstLetter() == 'L' ? c.ref.fromStage + 1
                                                     : c.ref.fromStage;
    if (destination < firstStage || destination > lastStage) return 2;
    return EqualsNoCase(freeWater, "NO") ? 3 : WaterCode(freeWater, 2);
}

void ReadPhaseCode(const StageContext& c, CPropertyComputation& b)
{
    if (c.type == "TRAYCOL") {
        b.phaseCode = TrayColumnPhaseCode(c);
    } else if (c.type == "NETCOL" || c.type == "CRUDECOL") {
        ComPtr<ISimNode> water = c.tree.FindNode(c.input.Get(), "BLKOPFREWAT");
        b.phaseCode = water ? WaterCode(c.tree.SimNodeRecordValue(water.Get()), 2) : 2;
    } else {
        b.ApplyValidPhases(c.ref.blockId, kBlock);
    }
}

// A stage profile under Output; a column network keeps one per column.
ComPtr<ISimNode> FindProfile(const StageContext& c, const char* logical)
{
    return c.FindVariable(logical, c.output.Get(), c.type == "NETCOL" ? "\\" + std::to_string(c.ref.colNo) : "");
}

bool ReadTotalMoleFlow(const StageContext& c, CPropertyComputation& b)
{
    ComPtr<ISimNode> profile = FindProfile(c, c.Vapour() ? "ST_VAP_MOLE" : "ST_LIQ_MOLE");
    if (!profile) {
        WriteErrorLog(nullptr, kLogWarning, "Could not find the flow of stage %d in block %s", c.ref.fromStage,
                      c.ref.blockId.c_str());
        return false;
    }
    if (ComPtr<ISimNode> stage = c.tree.NodeItem(profile.Get(), c.ref.fromStage - 1))
        b.totalMoleFlow = c.tree.NodeNumber(stage.Get());
    if (c.type == "NETCOL" && c.ref.icStreamNo >= 1) {
        ComPtr<ISimNode> flows = c.tree.FindNode(c.output.Get(), "LIQ_FLOW");
        if (ComPtr<ISimNode> ic = flows ? c.tree.NodeItem(flows.Get(), c.ref.icStreamNo - 1) : nullptr)
            b.totalMoleFlow = c.tree.NodeNumber(ic.Get());
    }
    if (!c.ref.paId.empty()) {
        ComPtr<ISimNode> flows = c.FindVariable("PAMOLEFLOW", c.output.Get());
        if (ComPtr<ISimNode> pa = flows ? c.tree.NodeItem(flows.Get(), c.ref.paId) : nullptr)
            b.totalMoleFlow = c.tree.NodeNumber(pa.Get());
    }
    return true;
}

// The stage's composition scaled by the total mole flow. A stage that the
// profile does not hold fails the gathering: there is no fluid to calculate.
bool ReadComposition(const StageContext& c, CPropertyComputation& b)
{
    ComPtr<ISimNode> profile = FindProfile(c, c.Vapour() ? "STAGE_VAP_COMP" : "STAGE_LIQ_COMP");
    ComPtr<ISimNode> stage = profile ? c.tree.NodeItem(profile.Get(), c.ref.fromStage - 1) : nullptr;
    if (!stage) {
        WriteErrorLog(nullptr, kLogWarning, "Could not find the composition of stage %d in block %s", c.ref.fromStage,
                      c.ref.blockId.c_str());
        return false;
    }
    const std::vector<double> fractions = gather::ComponentValues(c.tree, stage.Get(), *b.componentIds);
    const double total = IsMissing(b.totalMoleFlow) ? 0.0 : b.totalMoleFlow;
    b.moleFlows.resize(fractions.size());
    for (std::size_t i = 0; i < fractions.size(); ++i) b.moleFlows[i] = fractions[i] * total;
    return true;
}

}  // namespace

bool GatherStageInput(const SimTree& tree, CPropertyComputation& b, const StageStreamRef& ref)
{
    sys::PumpMessages();
    ComPtr<ISimNode> block = tree.FindObjectNode(ref.blockId, kBlock);
    if (!block) return false;
    StageContext c{tree, ref, ToUpper(tree.SimNodeRecordType(block.Get(), -1)), tree.FindNode(block.Get(), "Input"),
                   tree.FindNode(block.Get(), "Output")};
    if (!c.input || !c.output) return false;
    ReadFlashLimits(c, b);
    ReadPhaseCode(c, b);
    b.NormalizeFlashLimits();
    if (!ReadTotalMoleFlow(c, b) || !ReadComposition(c, b)) return false;
    if (const QvInt status = gather::FetchMolecularWeights(b); status < 0) {
        if (status != kNotAvailable)
            WriteErrorLog(nullptr, kLogWarning,
                          "Error while calculating molecular weight.Cannot perform flash calculations in %s",
                          ref.blockId.c_str());
        return false;
    }
    b.totalMassFlow = 0.0;
    for (std::size_t i = 0; i < b.moleFlows.size() && i < b.componentValues.size(); ++i)
        b.totalMassFlow += b.componentValues[i] * b.moleFlows[i];
    return true;
}

}  // namespace qv
