// Shortcut columns have no stage-by-stage results; the client gets a staged
// picture built from the few values they report. SHORTCOL (refinery
// fractionator): one column per section. SIMPCOL and QUIKCOL (shortcut
// distillation): one column whose stage temperatures are interpolated between
// top and bottom. Both attach the block's streams themselves from its
// Connections node.
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "block_types.h"
#include "columns/block_handler.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"
#include "qv/platform/ascii.h"
#include "qv/tree/error_log.h"

namespace qv {
namespace {

bool ContainsNoCase(const std::string& text, const char* part) { return ToUpper(text).find(part) != std::string::npos; }

// A stage count or stage number read as a real; nothing when the value is
// missing or cannot be a stage number.
std::optional<double> StageValue(double value)
{
    if (!std::isfinite(value) || value < 0 || value >= static_cast<double>(INT_MAX)) return std::nullopt;
    return value;
}

// Truncated to a whole number, plus one only when the value was not whole.
std::optional<std::int32_t> RoundUp(double value)
{
    std::optional<double> v = StageValue(value);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(std::ceil(*v));
}

// One connection of the block: a child of its Connections node.
struct Connection {
    std::string streamId;
    std::string port;
    ComPtr<ISimNode> stream;
    std::string fullName;
    std::string source, destination;  // upper-cased block ids at the stream's ends
    bool isFeed = false;
};

class ShortcutColumn : BlockHandler {
public:
    ShortcutColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
        : BlockHandler(blocks), blockId_(blockId), upperId_(ToUpper(blockId)), blockType_(blockType)
    {}

    // The common start. False with a warning for a missing node; a missing
    // block node ends the extraction quietly.
    std::optional<bool> Start()
    {
        if (!blocks_.streamsNode()) {
            WriteErrorLog(nullptr, kLogWarning, "Could not find Subobjects node under Data\\Streams");
            return false;
        }
        if (!blocks_.blockNode()) return true;
        if (!input_ || !output_) {
            WriteErrorLog(nullptr, kLogWarning,
                          !input_ ? "Could not find Input node under Data\\Blocks\\%s"
                                  : "Could not find Output node under Data\\Blocks\\%s",
                          blockId_.c_str());
            return false;
        }
        fullName_ = tree_.FullNameAt(blocks_.blocksNode(), upperId_);
        blocks_.NoteSentBlock(fullName_);
        return std::nullopt;
    }

    void ExtractRefineryColumn()
    {
        ComPtr<ISimNode> sections = tree_.FindNode(output_, "FINDEX_OUT");
        ComPtr<ISimNode> stages = tree_.FindNode(output_, "ACT_STAGES");
        const std::int32_t nsection = tree_.ChildCount(sections ? sections.Get() : stages.Get());
        sink::AddColumnBlock(sink_, fullName_, "SHORTCOL", nsection, 0, 1);
        sink::SetBlockId(sink_, fullName_, upperId_);

        ComPtr<ISimNode> pressures = tree_.FindNode(output_, "B_PRES2");
        ComPtr<ISimNode> duties = tree_.FindNode(output_, "DUTY");
        ComPtr<ISimNode> temperatures = tree_.FindNode(output_, "B_TEMP2");
        for (std::int32_t v = 1; v <= nsection; ++v) {
            ComPtr<ISimNode> actual = tree_.ChildAt(stages.Get(), v - 1);
            std::optional<double> count = actual ? StageValue(tree_.NodeNumber(actual.Get())) : std::nullopt;
            sectionStages_.push_back(count ? static_cast<std::int32_t>(*count) + 1 : 1);
            const std::int32_t stageCount = sectionStages_.back();
            sink::AddColumn(sink_, fullName_, v, stageCount, 0, 0, kMissing, kMissing);
            const double pressure = tree_.NumberAt(pressures.Get(), v - 1);
            const double duty = tree_.NumberAt(duties.Get(), v - 1);
            if (temperatures && v == 1)
                sink::AddStage(sink_, fullName_, 1, 1, pressure, tree_.NumberAt(temperatures.Get(), 0), duty);
            const double temperature = tree_.NumberAt(temperatures.Get(), v);
            sink::AddStage(sink_, fullName_, v, stageCount, pressure, temperature, duty);
        }
        ForEachConnection([&](const Connection& c) { SendRefineryStream(c); });
    }

    void ExtractDistillationColumn()
    {
        const bool design = blockType_ == "QUIKCOL";
        stageCount_ = design ? RoundUp(tree_.Number(output_, "ACT_STAGES")).value_or(0)
                             : std::max(tree_.Integer(input_, "NSTAGE"), 0);
        feedStage_ = design ? RoundUp(tree_.Number(output_, "FEED_LOCATN")).value_or(0) : 0;
        sink::AddColumnBlock(sink_, fullName_, blockType_, 1, 0, 1);
        sink::SetBlockId(sink_, fullName_, upperId_);

        const double top = tree_.Number(output_, design ? "DISTIL_TEMP" : "TOP_TEMP");
        const double condDuty = tree_.Number(output_, "COND_DUTY");
        const double bottom = tree_.Number(output_, "BOTTOM_TEMP");
        const double rebDuty = tree_.Number(output_, "REB_DUTY");
        sink::AddColumn(sink_, fullName_, 1, stageCount_, 0, 0, condDuty, rebDuty);
        SendInterpolatedStages(top, condDuty, bottom, rebDuty);

        if (!design) feedStage_ = tree_.Integer(input_, "FEED_LOC");
        if (feedStage_ < 1) feedStage_ = 1;
        ForEachConnection([&](const Connection& c) { SendDistillationStream(c); });
    }

private:
    // Stage 1 carries the top values, stage n the bottom values, the stages
    // between the linearly interpolated temperature and no duty. With one end
    // temperature missing the stages between are missing too. A column
    // without stages gets no stage records.
    void SendInterpolatedStages(double top, double condDuty, double bottom, double rebDuty)
    {
        const std::int32_t n = stageCount_;
        if (n < 1) return;
        sink::AddStage(sink_, fullName_, 1, 1, kMissing, top, condDuty);
        const bool ends = top < kMissing && bottom < kMissing;
        for (std::int32_t i = 2; i <= n - 1; ++i) {
            const double temperature = ends ? top + (i - 1) * (bottom - top) / (n - 1) : kMissing;
            sink::AddStage(sink_, fullName_, 1, i, kMissing, temperature, 0.0);
        }
        sink::AddStage(sink_, fullName_, 1, n, kMissing, bottom, rebDuty);
    }

    template <class Send>
    void ForEachConnection(Send&& send)
    {
        tree_.ForEachChild(tree_.FindNode(blocks_.blockNode(), "Connections").Get(), [&](TreeChild& port) {
            if (!port.node()) return;
            Connection c;
            c.streamId = port.name();
            c.port = tree_.SimNodeRecordValue(port.node());
            c.stream = tree_.FindNode(blocks_.streamsNode(), c.streamId);
            if (!c.stream) return;
            c.fullName = tree_.FullNameAt(blocks_.streamsNode(), c.streamId);
            c.destination = ToUpper(tree_.Text(c.stream.Get(), "Output\\DESTINATION"));
            c.source = ToUpper(tree_.Text(c.stream.Get(), "Output\\SOURCE"));
            c.isFeed = c.destination == blockId_;
            send(c);
        });
    }

    void SendMaterialStream(const Connection& c, std::int32_t column, std::int32_t stage)
    {
        sink::AddStageStream(sink_, fullName_, column, stage, c.isFeed ? "FEED" : "PRODUCT", c.fullName);
        blocks_.NoteUsedStream(c.fullName);
    }

    // F(IN) enters the last section at its first stage; SF(IN), the stripping
    // steam, enters the first section at its last stage; D(OUT) leaves the top.
    // Other products leave the section their SECTION entry names, at its last
    // stage; without a valid entry, column 1 stage 1.
    void SendRefineryStream(const Connection& c)
    {
        const std::int32_t nsection = static_cast<std::int32_t>(sectionStages_.size());
        std::int32_t column = 1, stage = 1;
        if (EqualsNoCase(c.port, "F(IN)")) {
            column = nsection;
        } else if (EqualsNoCase(c.port, "SF(IN)")) {
            stage = SectionStages(1);
            sink::StreamClass(sink_, c.fullName, "PUREWATER");
        } else if (!EqualsNoCase(c.port, "D(OUT)")) {
            ComPtr<ISimNode> entry = tree_.FindNode(tree_.FindNode(output_, "SECTION").Get(), c.streamId);
            const std::int32_t section = tree_.NodeInteger(entry.Get());
            if (entry && section >= 1 && section <= nsection) {
                column = section;
                stage = SectionStages(section);
            }
        }
        SendMaterialStream(c, column, stage);
    }

    std::int32_t SectionStages(std::int32_t section) const
    {
        return section >= 1 && section <= static_cast<std::int32_t>(sectionStages_.size()) ? sectionStages_[section - 1]
                                                                                           : 1;
    }

    // F(IN) at the feed stage; the distillate and condenser heat at stage 1;
    // the bottoms and reboiler heat at the last stage; any other port at stage 1.
    void SendDistillationStream(const Connection& c)
    {
        const std::string kind = tree_.SimNodeRecordType(c.stream.Get(), -1);
        const bool material = EqualsNoCase(kind, "MATERIAL");
        if (!material && !EqualsNoCase(kind, "HEAT")) return;
        const bool top = EqualsNoCase(c.port, "D(OUT)") || ContainsNoCase(c.port, "CHS");
        const bool bottom = EqualsNoCase(c.port, "B(OUT)") || ContainsNoCase(c.port, "RHS");
        const std::int32_t stage = EqualsNoCase(c.port, "F(IN)") ? feedStage_
                                   : bottom && !top              ? std::max(stageCount_, 1)
                                                                 : 1;
        if (!material) {
            ComPtr<ISimNode> streamOutput = tree_.FindNode(c.stream.Get(), "Output");
            const sink::EnergyStreamEnds ends{c.source, c.destination, c.isFeed ? "INLET" : "OUTLET", "HEAT"};
            sink::AddStageEnergyStream(sink_, fullName_, 1, stage, c.fullName, ends,
                                       tree_.NodeNumberAt(streamOutput.Get(), "QCALC"));
            return;
        }
        if (top || bottom)
            sink::StagePressure(sink_, fullName_, 1, stage,
                                tree_.NodeNumberAt(c.stream.Get(), "Output\\STR_MAIN\\PRES\\MIXED"));
        SendMaterialStream(c, 1, stage);
    }

    const std::string& blockId_;
    const std::string upperId_;
    const std::string& blockType_;
    std::vector<std::int32_t> sectionStages_;  // SHORTCOL: stage count per section
    std::int32_t stageCount_ = 0;              // SIMPCOL, QUIKCOL
    std::int32_t feedStage_ = 0;
};

}  // namespace

int extract::ExtractShortcutRefineryColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
{
    ShortcutColumn column(blocks, blockId, blockType);
    if (std::optional<bool> done = column.Start()) return *done ? 1 : 0;
    column.ExtractRefineryColumn();
    return 1;
}

int extract::ExtractShortcutColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
{
    ShortcutColumn column(blocks, blockId, blockType);
    if (std::optional<bool> done = column.Start()) return *done ? 1 : 0;
    column.ExtractDistillationColumn();
    return 1;
}

}  // namespace qv
