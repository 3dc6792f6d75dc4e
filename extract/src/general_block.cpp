// The general block routine: its common start, the plain-unit mode with the
// block's streams, counts, duty and utility, and the pure-water test.
#include <cmath>

#include "block_connection.h"
#include "flowsheet_level.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"
#include "qv/tree/error_log.h"
#include "tree_reads.h"

namespace qv {

using extract::EqualsNoCase;

// Returns 0 when the level has no streams or the block has no Input, in both cases before fullName
// is written; otherwise 1, even when a later duty or stage read fails. stageCounts matters only to
// the staged mode.
int CBlockInfo::ExtractGeneralBlock(const std::string& blockId, std::string& fullName, const std::string& blockType,
                                    bool staged, const std::vector<int>& stageCounts)
{
    if (!level_.streams()) {
        WriteErrorLog(nullptr, kLogWarning, "Could not find Subobjects node under Data\\Streams");
        return 0;
    }
    if (!inputNode_) {
        WriteErrorLog(nullptr, kLogWarning, "Could not find Input node under Data\\Blocks\\%s", blockId.c_str());
        return 0;
    }
    const SimTree& tree = context_.tree;
    fullName = BlockFullName(blockId, ToUpper(blockId));
    NoteSentBlock(fullName);

    const std::string description = tree.Text(inputNode_.Get(), "DESCRIPTION");
    ComPtr<ISimNode> status = tree.FindNode(outputNode_.Get(), "BLKSTAT");
    // A status of -1 tells the sink call that no BLKSTAT was found.
    const std::int32_t blockStatus = status ? tree.NodeInteger(status.Get()) : -1;

    // The staged mode does not add the block here; it only describes it under its full name, sends
    // its connections and then marks pseudo products.
    if (staged) {
        sink::SetBlockDescription(context_.sink, fullName, description, blockStatus);
        if (EqualsNoCase(blockType, "CRUDECOL")) SendCrudeColumnStreams(fullName, stageCounts);
        else SendStagedConnections(blockId, fullName, stageCounts);
        MarkPseudoProducts();
        return 1;
    }

    // The block goes in with zero counts, a missing duty and no utility, because these are known
    // only after the connections and Output have been read. The calls below fill them in by full
    // name.
    sink::AddBlock(context_.sink, fullName, blockType, 0, 0, kMissing, nullptr,
                   tree.Count(blockNode_.Get(), "Subobjects\\Hcurves"));
    sink::SetBlockId(context_.sink, fullName, ToUpper(blockId));
    sink::SetBlockDescription(context_.sink, fullName, description, blockStatus);

    // The counts must start at zero, since SendPlainConnections only increments them.
    std::int32_t feeds = 0, products = 0;
    SendPlainConnections(blockId, fullName, feeds, products);
    sink::PutFeedCount(context_.sink, fullName, feeds);
    sink::PutProductCount(context_.sink, fullName, products);
    // These two types end with their streams and counts, and a GASMACHN sends its duties stage by
    // stage, so none of the three reaches SendDutyAndUtility.
    if (blockType == "XCHGN" || blockType == "WASHTRN") return 1;
    if (blockType == "GASMACHN") {
        ExtractGasMachineStages(ToUpper(blockId), blockType);
        return 1;
    }
    SendDutyAndUtility(blockId, fullName, blockType);
    return 1;
}

void CBlockInfo::SendPlainConnections(const std::string& blockId, const std::string& fullName, std::int32_t& feeds,
                                      std::int32_t& products)
{
    ForEachConnection(level_, blockNode_.Get(), blockId, [&](const BlockConnection& c) {
        if (c.kind == StreamKind::Material) {
            sink::AddBlockStream(context_.sink, fullName, c.entering ? "FEED" : "PRODUCT", c.streamName);
            // The conditional picks a reference, so the increment lands in the caller's variable:
            // two entering and one leaving material stream give feeds 2 and products 1. Energy
            // streams are not counted.
            ++(c.entering ? feeds : products);
            NoteUsedStream(c.streamName);
            return;
        }
        sink::AddEnergyStream(context_.sink, fullName, c.streamName, c.Ends(), c.value);
        sink::SetStreamId(context_.sink, c.streamName, c.streamId);
    });
}

void CBlockInfo::SendDutyAndUtility(const std::string& blockId, const std::string& fullName,
                                    const std::string& blockType)
{
    const SimTree& tree = context_.tree;
    const bool exchanger = blockType == "XCHG";
    // The duty is read below the block's Output; a warning names its path from
    // the level's blocks.
    const char* dutyVariable = exchanger ? "HX_DUTY" : "QCALC";
    const std::string dutyPath = blockId + "\\Output\\" + dutyVariable;
    double duty = kMissing;
    if (outputNode_) duty = tree.NodeNumberAt(outputNode_.Get(), dutyVariable, dutyPath);
    else WriteErrorLog(nullptr, kLogWarning, "Could not find node %s", dutyPath.c_str());
    // A missing duty is not put, which leaves the marker given to AddBlock. The value sent here is
    // the duty as read; the sign change below affects only the utility usage record.
    if (duty != kMissing) sink::BlockDuty(context_.sink, fullName, duty);
    if (!outputNode_) return;

    const std::string utilityId = tree.Text(outputNode_.Get(), "UTL_ID");
    // The id is put even when empty; only the usage record and the extra counts depend on there
    // being one.
    sink::BlockUtility(context_.sink, fullName, utilityId);
    if (utilityId.empty()) return;

    double usage = tree.NodeNumberAt(outputNode_.Get(), "UTL_USAGE");
    const std::int32_t category = tree.NodeUnitCategory(outputNode_.Get(), "UTL_USAGE");
    // An exchanger's duty is signed by the side its utility serves; a missing
    // duty keeps its marker.
    if (exchanger && !IsMissing(duty)) {
        // With a duty of 500, a utility named in COLDOUT gives -500 and one named in HOTOUT gives
        // 500, whatever the sign read. COLDOUT is tested first, and a match with neither keeps the
        // duty as it was.
        if (tree.Text(outputNode_.Get(), "COLDOUT") == utilityId) duty = -std::fabs(duty);
        else if (tree.Text(outputNode_.Get(), "HOTOUT") == utilityId) duty = std::fabs(duty);
    }
    // A usage measured as power is itself the energy figure, so it replaces the duty, sign
    // included, and the usage becomes missing: 75 goes out as duty 75 with no usage.
    if (category == kPowerCategory) {
        duty = usage;
        usage = kMissing;
    }
    // In tubewise mode only utilities measured by mass flow are recorded and noted as used.
    if (!context_.mode.isFromTubewise || category == kMassFlowCategory) {
        sink::AddUtilityUsage(context_.sink, utilityId, fullName, duty, usage);
        NoteUsedUtility(utilityId);
    }
    // The counts are read back from the sink, so ExtractGeneralBlock must have put them already: 1
    // and 1 become 2 and 2. This happens even when the usage record was skipped.
    if (exchanger) {
        // The utility side counts as one more feed and product.
        sink::PutFeedCount(context_.sink, fullName, sink::GetFeedCount(context_.sink, fullName) + 1);
        sink::PutProductCount(context_.sink, fullName, sink::GetProductCount(context_.sink, fullName) + 1);
    }
}

// True for a material stream with exactly one component above zero and a mixture molecular weight
// within 0.001 of water's: 18.0153 passes, 18.02 does not.
bool CBlockInfo::IsPureWaterStream(const std::string& streamId)
{
    const SimTree& tree = context_.tree;
    const HeldNodes held(tree);
    StreamFacts* facts = level_.Stream(streamId);
    if (!facts || !EqualsNoCase(SimTree::OwnRecordType(facts->type), "MATERIAL")) return false;
    ComPtr<ISimNode> stream = tree.Child(level_.streams(), streamId);
    ComPtr<ISimNode> composition = extract::FindCompositionNode(tree, stream.Get());
    int positive = 0;
    tree.ForEachChild(composition.Get(), [&](TreeChild& component) {
        if (component.node() && tree.NodeNumber(component.node()) > 0.0) ++positive;
        // A second positive component already rules the stream out, so the walk stops there.
        return positive < 2;
    });
    if (positive != 1) return false;
    double molecularWeight = tree.NodeNumberAt(stream.Get(), "Output\\STR_MAIN\\MWMX\\MIXED");
    // Zero is far from 18.015, so a missing weight answers false.
    if (IsMissing(molecularWeight)) molecularWeight = 0.0;
    constexpr double kWaterMolecularWeight = 18.015;
    return std::fabs(molecularWeight - kWaterMolecularWeight) < 0.001;
}

}  // namespace qv
