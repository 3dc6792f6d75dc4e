/*
 * Gives the column handlers their common steps: checking that the block's nodes exist, reading
 * stage order and per-stage values, and reporting which utility serves a place. FindNodes has to
 * succeed before a handler uses the full name. For a stage, ReportStageUtility picks the usage
 * record and SendColumnUtilityUsage sends it and notes the utility as used.
 */
#include "columns/column_common.h"

#include "qv/extract/sink.h"
#include "qv/platform/ascii.h"
#include "qv/tree/column_variables.h"
#include "qv/tree/error_log.h"

namespace qv {

bool ColumnBlock::FindNodes(bool needSubobjects)
{
    subobjects_ = tree_.FindNode(blocks_.blockNode(), "Subobjects");
    // The order of the tests decides the message: with both Input and Output absent, only Input is
    // logged.
    const char* missing = !blocks_.blockNode()             ? "Could not find Data\\Blocks\\%s"
                          : !input_                        ? "Could not find Input node under Data\\Blocks\\%s"
                          : !output_                       ? "Could not find Output node under Data\\Blocks\\%s"
                          : needSubobjects && !subobjects_ ? "Could not find Subobjects node under Data\\Blocks\\%s"
                                                           : nullptr;
    if (missing) {
        WriteErrorLog(nullptr, kLogWarning, missing, blockId_.c_str());
        return false;
    }
    fullName_ = blocks_.BlockFullName(blockId_, blockId_);
    return true;
}

std::string ColumnBlock::Var(const char* logicalName) const { return ColumnVariableName(logicalName, blockType_); }

StageOrder ReadStageOrder(const SimTree& tree, ISimNode* input, const std::string& blockType)
{
    return EqualsNoCase(tree.Text(input, ColumnVariableName("ORDER", blockType)), "BOTTOM-UP") ? kBottomUp : kTopDown;
}

StageProfile::StageProfile(const SimTree& tree, ISimNode* node, std::int32_t stageCount) : stageCount_(stageCount)
{
    tree.ForEachChild(node, [&](TreeChild& child) {
        // Positions count from 0, so a column of 3 stages takes positions 0 to 2.
        if (child.position() >= stageCount) return false;
        if (child.node()) values_.push_back(tree.NodeNumber(child.node()));
        return true;
    });
}

double StageProfile::At(std::int32_t stage) const
{
    // Covers is tested first, so a stage of 0 or below reaches neither the cast nor the index.
    // With 5 stages and 3 values, At(3) reads values_[2] and At(4) gives 0.
    return Covers(stage) && static_cast<std::size_t>(stage) <= values_.size() ? values_[stage - 1] : 0.0;
}

void SendColumnUtilityUsage(CBlockInfo& blocks, const CColumnUtilityUsage& record, const std::string& fullName,
                            const UsagePlace& place, double duty)
{
    // Utility and usage amount come from the record, while place and duty come from the caller;
    // the record's own location is not read here.
    sink::ColumnUtilityUsage usage;
    usage.utilityId = record.utilityId;
    usage.blockName = fullName;
    usage.column = place.column;
    usage.stage = place.stage;
    usage.connectStream = place.connectStream;
    usage.pumparoundId = place.pumparoundId;
    usage.location = std::string(UsageLocationText(place.location));
    usage.duty = duty;
    usage.usage = record.usage;
    sink::AddColumnUtilityUsage(blocks.context().sink, usage);
    blocks.NoteUsedUtility(record.utilityId);
}

void ReportStageUtility(CBlockInfo& blocks, const CColumnUtilityUsageCollection& usages, const std::string& fullName,
                        std::int32_t column, std::int32_t stage, std::int32_t stageCount, double duty)
{
    // With 10 stages the exchanger design client gets stages 1 and 10, whichever of them is the
    // top.
    const bool reportedStage = !blocks.context().mode.isFromTubewise || stage == 1 || stage == stageCount;
    // A negative duty passes; only 0 and values from kMissing upward stop the report.
    if (!reportedStage || duty == 0 || duty >= kMissing) return;
    const UsageLookup found = usages.FindByStage(column, stage);
    const UsageLocation location = found.record.location;
    if (!found.Found() || (location != kCondenser && location != kReboiler && location != kInterHeater)) return;
    SendColumnUtilityUsage(blocks, found.record, fullName, {.column = column, .stage = stage, .location = location},
                           duty);
    sink::StageUtility(blocks.context().sink, fullName, column, stage, found.record.utilityId);
}

}  // namespace qv
