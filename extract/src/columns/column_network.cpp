// ExtractColumnNetwork: a block of several columns joined by interconnecting
// streams (NETCOL, and FLUXCOL whose stages are segments). Per-column values
// are the children of a variable by column position, per-stage values the
// children of those by stage position. Sends the block header, each column
// with its stages and the utility serving each heated or cooled place, each
// interconnecting stream with its heater, then runs the general block routine
// in staged mode.
#include <optional>

#include "block_types.h"
#include "columns/column_common.h"
#include "columns/decimal.h"
#include "qv/extract/sink.h"
#include "qv/platform/ascii.h"
#include "qv/tree/column_variables.h"

namespace qv {
namespace {

// Filled in steps: ReadCounts sets the stage count, CountHeatingCurves the two curve counters, and
// SendColumn the profiles. The counters stay 0 for the exchanger design client, for which curves
// are not counted.
struct NetworkColumn {
    std::int32_t stageCount = 0;
    std::int32_t condenserCurves = 0;
    std::int32_t reboilerCurves = 0;
    StageProfile pressure, temperature, duty;
};

// Lives for one handler call. The base keeps references to the block id and type, not copies, so
// both strings must outlive the object. Columns and interconnecting streams are numbered from 1 in
// calls and reports, and from 0 in the vectors and tree positions.
class ColumnNetwork : ColumnBlock {
public:
    ColumnNetwork(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
        : ColumnBlock(blocks, blockId, blockType)
    {}

    // The order of steps matters. FindNodes sets the full name that usage records carry;
    // ReadCounts sets the stage counts and order from which usages get their stage; usages must be
    // collected before columns and streams look them up. Columns go before interconnecting
    // streams, because a stream reads the profiles that SendColumn stores. The result is false
    // only when a node is missing, before anything has been sent.
    bool Extract()
    {
        if (!FindNodes(true)) return false;
        ReadCounts();
        CollectUtilityUsages();
        if (!Tubewise()) CountHeatingCurves();
        sink::AddColumnBlock(sink_, fullName_, blockType_, Count(columns_), Count(connectCurves_), order_);
        sink::SetBlockId(sink_, fullName_, blockId_);
        for (std::int32_t c = 1; c <= Count(columns_); ++c) SendColumn(c);
        for (std::int32_t m = 1; m <= Count(connectCurves_); ++m) SendConnectStream(m);
        // One count per column, in column order: columns of 10 and 20 stages give {10, 20}.
        std::vector<int> stageCounts;
        for (const NetworkColumn& column : columns_) stageCounts.push_back(column.stageCount);
        std::string generalName;
        blocks_.ExtractGeneralBlock(blockId_, generalName, blockType_, true, stageCounts);
        return true;
    }

private:
    template <class T>
    static std::int32_t Count(const std::vector<T>& items)
    {
        return static_cast<std::int32_t>(items.size());
    }
    // One entry per column of Subobjects\Columns; without that node, one per
    // column the stage-count variable lists.
    void ReadCounts()
    {
        ComPtr<ISimNode> stageCounts = tree_.FindNode(input_, Var("NSTAGE"));
        ComPtr<ISimNode> columns = tree_.FindNode(subobjects_.Get(), "Columns");
        // The Columns node decides the number of columns whenever it exists, even if the
        // stage-count variable has more or fewer children. The stage counts themselves are still
        // read from that variable by position.
        const std::int32_t ncol = tree_.ChildCount(columns ? columns.Get() : stageCounts.Get());
        columns_.resize(ncol);
        for (std::int32_t c = 0; c < ncol; ++c)
            columns_[c].stageCount = std::max(tree_.IntegerAt(stageCounts.Get(), c), 0);
        // The length of this vector is also the number of interconnecting streams that Extract
        // reports and loops over, so it must be set even when no curves are counted.
        connectCurves_.assign(tree_.Count(subobjects_.Get(), "Connect Streams"), 0);
        order_ = ReadStageOrder(tree_, input_, blockType_);
    }

    // Stage count of column `c` (1-based); 0 for a column the block does not have.
    std::int32_t StageCount(std::int32_t c) const
    {
        // Usage entries name their column in text read from the tree, so the number may lie
        // outside the block and has to be checked before indexing.
        return c >= 1 && c <= Count(columns_) ? columns_[c - 1].stageCount : 0;
    }

    // ---- Utility usages ------------------------------------------------------
    void CollectUtilityUsages()
    {
        // Without the per-stage usages, the exchanger design client gets records for condensers,
        // reboilers and interconnecting streams only, which fits ReportStageUtility reporting just
        // the end stages for it.
        AddEndUsages("COND_UTIL", "COND_USAGE", kCondenser);
        AddEndUsages("REB_UTIL", "REB_USAGE", kReboiler);
        if (!Tubewise()) AddColumnStageUsages();
        AddConnectStreamUsages();
    }

    // The utility and usage variables list one child per column, named by the
    // column number; a position whose two names differ is skipped.
    void AddEndUsages(const char* utilityVar, const char* usageVar, UsageLocation location)
    {
        ComPtr<ISimNode> utilities = tree_.FindNode(output_, utilityVar);
        ComPtr<ISimNode> usages = tree_.FindNode(output_, usageVar);
        if (!utilities || !usages) return;
        tree_.ForEachChild(utilities.Get(), [&](TreeChild& utilityEntry) {
            ISimNode* utilityNode = utilityEntry.node();
            if (!utilityNode) return;
            const std::int32_t i = utilityEntry.position();
            const std::string& name = utilityEntry.name();
            // For the exchanger design client a usage counts only when its unit category is mass
            // flow; other clients get it in whatever category the tree holds.
            if (Tubewise() && tree_.ChildUnitCategory(usages.Get(), i) != kMassFlowCategory) return;
            ComPtr<ISimNode> usageNode = tree_.ChildAt(usages.Get(), i);
            std::optional<std::int32_t> column = ParseDecimal(name);
            // Utility and usage are paired by position, then checked by column number. If position
            // 1 is named 2 in one list and 3 in the other, it is dropped, so a utility is not
            // joined to another column's usage. A usage name that is not a number fails the same
            // comparison.
            if (!column || !usageNode || ParseDecimal(tree_.SimNodeRecordName(usageNode.Get(), -1)) != column) return;
            const std::string utility = tree_.SimNodeRecordValue(utilityNode);
            const double usage = tree_.NodeNumber(usageNode.Get());
            if (utility.empty() || !IsPositiveUsage(usage)) return;
            const StageEnds ends(order_, StageCount(*column));
            // For a column of 10 stages numbered top-down, the condenser is put at stage 1 and the
            // reboiler at stage 10; numbered bottom-up, the condenser is at 10 and the reboiler at
            // 1.
            const std::int32_t stage = location == kCondenser ? ends.top : ends.bottom;
            usages_.Add({.utilityId = utility,
                         .blockName = fullName_,
                         .location = location,
                         .columnNo = *column,
                         .stage = stage,
                         .usage = usage});
        });
    }

    // UTL_COLUSG\<column>\<utility>\<stage> = usage.
    void AddColumnStageUsages()
    {
        ComPtr<ISimNode> node = tree_.FindNode(output_, "UTL_COLUSG");
        tree_.ForEachChild(node.Get(), [&](TreeChild& columnEntry) {
            std::optional<std::int32_t> column = ParseDecimal(columnEntry.name());
            if (!column) return;
            // The location follows from the stage number alone. With 10 stages top-down, stage 1
            // counts as condenser, 10 as reboiler and 4 as intermediate heater. In a column of one
            // stage both ends are stage 1, and the condenser wins because the top is tested first.
            const StageEnds ends(order_, StageCount(*column));
            ForEachUtilityUsage(tree_, columnEntry.node(), false,
                                [&](const std::string& utility, std::int32_t, const std::string& name, double usage) {
                                    std::optional<std::int32_t> stage = ParseDecimal(name);
                                    // Negative usages are kept here, unlike in AddEndUsages: -5
                                    // gives a record for a stage but would be dropped for a
                                    // condenser or reboiler entry.
                                    if (stage && IsPresentUsage(usage))
                                        usages_.Add({.utilityId = utility,
                                                     .blockName = fullName_,
                                                     .location = ends.LocationOf(*stage),
                                                     .columnNo = *column,
                                                     .stage = *stage,
                                                     .usage = usage});
                                });
        });
    }

    // UTL_ICUSG\<utility>\<stream number> = usage.
    void AddConnectStreamUsages()
    {
        ComPtr<ISimNode> node = tree_.FindNode(output_, "UTL_ICUSG");
        // These records carry no column or stage, only the stream number. The entry named 3 is the
        // one SendConnectStream finds for m = 3, and the source column and stage are filled in
        // there.
        ForEachUtilityUsage(tree_, node.Get(), Tubewise(),
                            [&](const std::string& utility, std::int32_t, const std::string& name, double usage) {
                                std::optional<std::int32_t> stream = ParseDecimal(name);
                                if (stream && IsPresentUsage(usage))
                                    usages_.Add({.utilityId = utility,
                                                 .blockName = fullName_,
                                                 .location = kConnectStream,
                                                 .connectIndex = *stream,
                                                 .usage = usage});
                            });
    }

    // ---- Heating curves ------------------------------------------------------
    // Each curve object of a kind adds one to the column (or stream) its
    // companion variable names; a number outside the block's columns or streams
    // is ignored.
    void CountHeatingCurves()
    {
        // The curve at position i belongs to the column at position i of the companion variable.
        // If CH_COL holds 2, 2, 1 for three condenser curves, column 2 ends with a count of 2 and
        // column 1 with 1.
        CountCurves("Condenser Hcurves", "CH_COL", [&](std::int32_t c) { return ColumnCounter(c, true); });
        CountCurves("Reboiler Hcurves", "RH_COL", [&](std::int32_t c) { return ColumnCounter(c, false); });
        CountCurves("Connect Stream Hcurves", "ICHTR_STRM", [&](std::int32_t m) {
            return m >= 1 && m <= Count(connectCurves_) ? &connectCurves_[m - 1] : nullptr;
        });
    }

    std::int32_t* ColumnCounter(std::int32_t c, bool condenser)
    {
        // The null result is what makes CountCurves pass over a curve whose owner is outside the
        // block. The pointers returned below point into columns_, so the vector must not be
        // resized while one is in use.
        if (c < 1 || c > Count(columns_)) return nullptr;
        return condenser ? &columns_[c - 1].condenserCurves : &columns_[c - 1].reboilerCurves;
    }

    template <class Counter>
    void CountCurves(const char* curvesName, const char* ownerVar, Counter&& counter)
    {
        ComPtr<ISimNode> owners = tree_.FindNode(input_, ownerVar);
        const std::int32_t curves = tree_.Count(subobjects_.Get(), curvesName);
        // Counters are only incremented, so this relies on ReadCounts having set them to 0 and on
        // running once per kind of curve.
        for (std::int32_t i = 0; i < curves; ++i)
            if (std::int32_t* count = counter(tree_.IntegerAt(owners.Get(), i))) ++*count;
    }

    // ---- Columns -------------------------------------------------------------
    void SendColumn(std::int32_t c)
    {
        // Taken by reference because the profiles stored below must stay in columns_ for
        // SourceStageState to read later.
        NetworkColumn& column = columns_[c - 1];
        const double condDuty = tree_.NumberAt(tree_.FindNode(output_, "COND_Q_NSC").Get(), c - 1);
        const double rebDuty = tree_.NumberAt(tree_.FindNode(output_, "REB_DUTY").Get(), c - 1);
        // The column is announced before its stages, and each stage before the utility that serves
        // it.
        sink::AddColumn(sink_, fullName_, c, column.stageCount, column.condenserCurves, column.reboilerCurves, condDuty,
                        rebDuty);
        auto profile = [&](const char* logicalName) {
            // Two levels are read: child c - 1 of the variable is the column, and its children are
            // the stages. The temporary ComPtr from FindNode lives until the end of this
            // statement, so its raw pointer is valid during the ChildAt call but must not be kept.
            ComPtr<ISimNode> perColumn = tree_.ChildAt(tree_.FindNode(output_, Var(logicalName)).Get(), c - 1);
            return StageProfile(tree_, perColumn.Get(), column.stageCount);
        };
        column.temperature = profile("STAGETEMP");
        column.pressure = profile("STAGEPRES");
        column.duty = profile("STAGEDUTY");
        // The loop runs to the stage count and not to the number of values found, so a stage
        // beyond the end of a profile is sent with 0. A duty of 0 also means no utility is
        // reported for it.
        for (std::int32_t s = 1; s <= column.stageCount; ++s) {
            const double duty = column.duty.At(s);
            sink::AddStage(sink_, fullName_, c, s, column.pressure.At(s), column.temperature.At(s), duty);
            ReportStageUtility(blocks_, usages_, fullName_, c, s, column.stageCount, duty);
        }
    }

    // ---- Interconnecting streams ---------------------------------------------
    void SendConnectStream(std::int32_t m)
    {
        const std::int32_t i = m - 1;
        // The two helpers differ in source as well as type: the connections come from Input, the
        // calculated flow, duty and state from Output.
        auto integer = [&](const char* logicalName) {
            return tree_.IntegerAt(tree_.FindNode(input_, Var(logicalName)).Get(), i);
        };
        auto number = [&](const char* logicalName) {
            return tree_.NumberAt(tree_.FindNode(output_, Var(logicalName)).Get(), i);
        };
        sink::ColumnConnectStream stream;
        stream.blockName = fullName_;
        stream.streamNumber = m;
        stream.sourceColumn = integer("IC_SOURCE_COL");
        stream.destColumn = integer("IC_DEST_COL");
        stream.sourceStage = integer("IC_SOURCE_STG");
        stream.destStage = integer("IC_DEST_STG");
        // Must follow the source column and stage assignments, which it uses to choose the profile
        // values.
        SourceStageState(stream);
        // Only the text V, in either case, gives 1.0; any other text gives 0.0.
        stream.vapourFlag = EqualsNoCase(tree_.TextAt(tree_.FindNode(input_, "CS_PHASE").Get(), i), "V") ? 1.0 : 0.0;
        stream.flow = number("IC_FLOW");
        stream.duty = number("IC_DUTY");
        stream.pressure = number("IC_PRES");
        stream.temperature = number("IC_TEMP");
        stream.vapourFraction = number("IC_VFRAC");
        stream.curveCount = connectCurves_[i];
        sink::AddColumnConnectStream(sink_, stream);
        // The stream itself has been sent by now; a duty of 0 or a missing one only leaves out its
        // utility. A negative duty goes on to the lookup.
        if (stream.duty == 0 || stream.duty >= kMissing) return;
        const UsageLookup found = usages_.FindByConnectStream(m);
        // The usage is placed at the stream's source column and stage, not at its destination, and
        // carries the stream's duty instead of a column duty.
        if (found.Found())
            SendColumnUtilityUsage(blocks_, found.record, fullName_,
                                   {.column = stream.sourceColumn,
                                    .stage = stream.sourceStage,
                                    .connectStream = m,
                                    .location = kConnectStream},
                                   stream.duty);
    }

    // Temperature and pressure of the source stage; missing when the source
    // column or stage is not one of the block's.
    void SourceStageState(sink::ColumnConnectStream& stream) const
    {
        const std::int32_t c = stream.sourceColumn;
        // The column test must come first, because it guards the index into columns_. Covers
        // checks the stage against the column's stage count, not the values present, so a valid
        // stage without a value reads 0 instead of staying missing.
        if (c < 1 || c > Count(columns_) || !columns_[c - 1].temperature.Covers(stream.sourceStage)) return;
        stream.sourceStageTemperature = columns_[c - 1].temperature.At(stream.sourceStage);
        stream.sourceStagePressure = columns_[c - 1].pressure.At(stream.sourceStage);
    }

    // Sized once in ReadCounts; column c is at index c - 1.
    std::vector<NetworkColumn> columns_;
    std::vector<std::int32_t> connectCurves_;  // heating-curve count per interconnecting stream
};

}  // namespace

// The temporary lasts until the return expression is complete, so references to the arguments stay
// valid throughout. A 0 means FindNodes logged a missing node; once the header is sent the result
// is 1, whatever the general block routine returned.
int extract::ExtractColumnNetwork(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
{
    return ColumnNetwork(blocks, blockId, blockType).Extract() ? 1 : 0;
}

}  // namespace qv
