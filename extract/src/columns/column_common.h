// Pieces shared by the rigorous-column and column-network handlers: stage
// order, stage profiles read from the tree, the utility-usage nodes and the
// reports of the utility that serves a stage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "columns/block_handler.h"
#include "qv/extract/block_info.h"
#include "qv/extract/columns/utility_usage.h"

namespace qv {

enum StageOrder : std::int32_t { kTopDown = 1, kBottomUp = 2 };

// Reads the block's ORDER variable: "BOTTOM-UP" (any case) or top-down.
StageOrder ReadStageOrder(const SimTree& tree, ISimNode* input, const std::string& blockType);

// Top and bottom stage of a column of `stageCount` stages.
struct StageEnds {
    std::int32_t top;
    std::int32_t bottom;
    StageEnds(StageOrder order, std::int32_t stageCount)
        : top(order == kTopDown ? 1 : stageCount), bottom(order == kTopDown ? stageCount : 1)
    {}
    // Condenser at the top stage, else reboiler at the bottom, else an
    // intermediate heater or cooler.
    UsageLocation LocationOf(std::int32_t stage) const
    {
        return stage == top ? kCondenser : stage == bottom ? kReboiler : kInterHeater;
    }
};

// A usage the tree reports as used: not 0 and not missing (negative counts).
inline bool IsPresentUsage(double usage) { return usage != 0 && usage < kMissing; }
// A condenser or reboiler usage must also be positive.
inline bool IsPositiveUsage(double usage) { return usage > 0 && usage < kMissing; }

// One value per stage, read from the children of a node by position. Stage s
// is child s - 1; stages without a child, and stages outside the column, read 0.
class StageProfile {
public:
    StageProfile() = default;
    StageProfile(const SimTree& tree, ISimNode* node, std::int32_t stageCount);
    double At(std::int32_t stage) const;
    bool Covers(std::int32_t stage) const { return stage >= 1 && stage <= stageCount_; }

private:
    std::vector<double> values_;  // only the stages the node has children for
    std::int32_t stageCount_ = 0;
};

// Walks a utility-usage node: children are utility ids (empty names skipped;
// with `massFlowOnly` only children of the mass-flow unit category), their
// children the entries. Calls visit(utilityId, entryPosition, entryName, usage).
template <class Visit>
void ForEachUtilityUsage(const SimTree& tree, ISimNode* usageNode, bool massFlowOnly, Visit&& visit)
{
    tree.ForEachChild(usageNode, [&](TreeChild& utility) {
        const std::string& utilityId = utility.name();
        if (utilityId.empty() || !utility.node()) return;
        if (massFlowOnly && tree.NodeUnitCategory(utility.node()) != kMassFlowCategory) return;
        tree.ForEachChild(utility.node(), [&](TreeChild& entry) {
            if (entry.node()) visit(utilityId, entry.position(), entry.name(), tree.NodeNumber(entry.node()));
        });
    });
}

// Sends AddColumnUtilityUsage for a usage record found for a place of the
// column, and remembers the utility when the extraction collects used objects.
// The place of a column a utility usage is reported for.
struct UsagePlace {
    std::int32_t column = -1;
    std::int32_t stage = -1;
    std::int32_t connectStream = -1;
    std::string pumparoundId{};
    UsageLocation location = kNoUsageLocation;
};
void SendColumnUtilityUsage(CBlockInfo& blocks, const CColumnUtilityUsage& record, const std::string& fullName,
                            const UsagePlace& place, double duty);

// After a stage was sent: when the stage has a duty and a condenser, reboiler or
// intermediate usage record, reports that utility for the stage. The exchanger
// design client only hears about the first and last stage.
void ReportStageUtility(CBlockInfo& blocks, const CColumnUtilityUsageCollection& usages, const std::string& fullName,
                        std::int32_t column, std::int32_t stage, std::int32_t stageCount, double duty);

// The part of a rigorous column handler that does not depend on the model:
// the block's nodes, its variable names, stage order and utility usages.
class ColumnBlock : protected BlockHandler {
protected:
    ColumnBlock(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
        : BlockHandler(blocks), blockId_(blockId), blockType_(blockType)
    {}
    // True when the block, its Input and Output nodes and, when
    // `needSubobjects`, its Subobjects node are there; otherwise logs the
    // warning for the first missing one. Sets the block's full name.
    bool FindNodes(bool needSubobjects);
    // The variable of this column model behind a logical column field.
    std::string Var(const char* logicalName) const;

    const std::string& blockId_;
    const std::string& blockType_;
    ComPtr<ISimNode> subobjects_;
    StageOrder order_ = kTopDown;
    CColumnUtilityUsageCollection usages_;
};

}  // namespace qv
