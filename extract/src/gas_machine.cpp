// The per-stage records of a multi-stage compressor (GASMACHN): each stage's
// state, its intercooler's outlet state and duty, and the cooler's utility.
#include <charconv>
#include <unordered_map>

#include "flowsheet_level.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"
#include "qv/tree/error_log.h"
#include "tree_reads.h"

namespace qv {

namespace {

// One stage's cooler utility as collected from COOL_USG. An entry is stored only with a usage that
// is positive and not missing, so the marker set here does not reach a stage record.
struct CoolerUtility {
    std::string utilityId;
    double usage = kMissing;
};

// A stage number written as a decimal name; 0 when the name is not one.
std::int32_t StageNumber(const std::string& name)
{
    // The whole name must be digits: "12" gives 12, while "12A" stops at the A and gives 0, as do
    // an empty name and a number too large for 32 bits. A negative name such as "-3" still comes
    // back as -3, so the caller tests the lower bound as well.
    std::int32_t stage = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), stage);
    return error == std::errc() && end == name.data() + name.size() ? stage : 0;
}

}  // namespace

// Sends one record per stage, numbered from 1. Returns true without sending when there is no block
// node, and false when Input or Output is absent; the general routine returns 1 for the block
// either way.
bool CBlockInfo::ExtractGasMachineStages(const std::string& blockId, const std::string& blockType)
{
    if (!blockNode_) return true;
    // Input and Output are tested separately before the return so that a block lacking both logs
    // both warnings.
    if (!inputNode_)
        WriteErrorLog(nullptr, kLogWarning, "Could not find Input node under Data\\Blocks\\%s", blockId.c_str());
    if (!outputNode_)
        WriteErrorLog(nullptr, kLogWarning, "Could not find Output node under Data\\Blocks\\%s", blockId.c_str());
    if (!inputNode_ || !outputNode_) return false;

    const SimTree& tree = context_.tree;
    // This count bounds both the utility entries kept and the records sent; below 1, no record
    // goes out.
    const std::int32_t stageCount = tree.NodeInteger(tree.Child(inputNode_.Get(), "NSTAGE").Get());
    const std::string fullName = tree.FullNameAt(level_.blocks(), blockId);

    // Per-stage values by position: child s-1 of each variable is stage s.
    auto stageValues = [&](const char* variable) { return tree.Child(outputNode_.Get(), variable); };
    const ComPtr<ISimNode> temperatures = stageValues("B_TEMP"), pressures = stageValues("B_PRES"),
                           coolerTemperatures = stageValues("COOL_TEMP"), coolerPressures = stageValues("COOL_PRES"),
                           duties = stageValues("QCALC");

    // Cooler utilities: COOL_USG\<utility>\<stage> = usage; the last utility
    // listed for a stage wins. Stages outside 1..stageCount are ignored.
    std::unordered_map<std::int32_t, CoolerUtility> coolers;
    extract::ForEachUsageUtility(context_.tree, context_.mode, tree.Child(outputNode_.Get(), "COOL_USG").Get(),
                                 [&](ISimNode* utility, const std::string& utilityId) {
                                     tree.ForEachChild(utility, [&](TreeChild& entry) {
                                         const std::int32_t stage = StageNumber(entry.name());
                                         if (stage < 1 || stage > stageCount || !entry.node()) return;
                                         const double usage = tree.NodeNumber(entry.node());
                                         // A zero, negative or missing usage is passed over, so it
                                         // cannot displace an earlier entry: usage 5 from one
                                         // utility and then 0 from the next on stage 2 keeps the
                                         // first.
                                         if (usage > 0.0 && !IsMissing(usage))
                                             coolers[stage] = CoolerUtility{utilityId, usage};
                                     });
                                     return false;
                                 });

    auto valueAt = [&](const ComPtr<ISimNode>& values, std::int32_t stage) {
        return tree.NumberAt(values.Get(), stage - 1);
    };
    for (std::int32_t s = 1; s <= stageCount; ++s) {
        sink::GasMachineStage st;
        st.blockName = fullName;
        st.blockId = blockId;
        st.blockType = blockType;
        st.stageCount = stageCount;
        st.stage = s;
        st.temperature = valueAt(temperatures, s);
        st.pressure = valueAt(pressures, s);
        st.coolerTemperature = valueAt(coolerTemperatures, s);
        st.coolerPressure = valueAt(coolerPressures, s);
        st.coolerDuty = valueAt(duties, s);
        // A stage with no entry is still sent, with the utility id and usage its record starts
        // with.
        if (const auto cooler = coolers.find(s); cooler != coolers.end()) {
            st.utilityId = cooler->second.utilityId;
            st.usage = cooler->second.usage;
        }
        sink::AddGasMachineStage(context_.sink, st);
        // Only the utility that ended up on the stage is noted here, not one it replaced.
        if (!st.utilityId.empty()) NoteUsedUtility(st.utilityId);
    }
    return true;
}

}  // namespace qv
