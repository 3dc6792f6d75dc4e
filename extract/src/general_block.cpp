// The general block routine: its common start, the plain-unit mode with the
// block's streams, counts, duty and utility, and the pure-water test.
#include <cmath>

#include "block_connection.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"
#include "qv/tree/error_log.h"
#include "tree_reads.h"

namespace qv {

using extract::EqualsNoCase;

int CBlockInfo::ExtractGeneralBlock(const std::string& blockId, std::string& fullName, const std::string& blockType,
                                    bool staged, const std::vector<int>& stageCounts)
{
    if (!streamsNode_) {
        WriteErrorLog(&session_, kLogWarning, "Could not find Subobjects node under Data\\Streams");
        return 0;
    }
    if (!inputNode_) {
        WriteErrorLog(&session_, kLogWarning, "Could not find Input node under Data\\Blocks\\%s", blockId.c_str());
        return 0;
    }
    fullName = session_.FullName(blockNode_.Get(), extract::Upper(blockId));
    if (collectsUsedObjects()) session_.extraction.extractedBlocks.Add(fullName);

    const std::string description =
        inputList_ ? session_.SimNodeRecordValue(inputList_.Get(), "DESCRIPTION") : std::string();
    ComPtr<ISimNode> status = outputList_ ? session_.NodeItem(outputList_.Get(), "BLKSTAT") : nullptr;
    const std::int32_t blockStatus = status ? session_.NodeInteger(status.Get()) : -1;

    if (staged) {
        sink::SetBlockDescription(session_, fullName, description, blockStatus);
        if (EqualsNoCase(blockType, "CRUDECOL")) SendCrudeColumnStreams(fullName, stageCounts);
        else SendStagedConnections(blockId, fullName, stageCounts);
        MarkPseudoProducts();
        return 1;
    }

    ComPtr<ISimNode> curves = session_.FindNode("Subobjects\\Hcurves", blockNode_.Get());
    sink::AddBlock(session_, fullName, blockType, 0, 0, kMissing, nullptr, session_.ChildCount(curves.Get()));
    sink::SetBlockId(session_, fullName, extract::Upper(blockId));
    sink::SetBlockDescription(session_, fullName, description, blockStatus);

    std::int32_t feeds = 0, products = 0;
    SendPlainConnections(blockId, fullName, feeds, products);
    sink::PutFeedCount(session_, fullName, feeds);
    sink::PutProductCount(session_, fullName, products);
    if (blockType == "XCHGN" || blockType == "WASHTRN") return 1;
    if (blockType == "GASMACHN") {
        ExtractGasMachineStages(extract::Upper(blockId), blockType);
        return 1;
    }
    SendDutyAndUtility(blockId, fullName, blockType);
    return 1;
}

void CBlockInfo::SendPlainConnections(const std::string& blockId, const std::string& fullName, std::int32_t& feeds,
                                      std::int32_t& products)
{
    ForEachConnection(session_, blockNode_.Get(), streamsNode_.Get(), blockId, [&](const BlockConnection& c) {
        if (c.kind == StreamKind::Material) {
            sink::AddBlockStream(session_, fullName, c.entering ? "FEED" : "PRODUCT", c.streamName);
            ++(c.entering ? feeds : products);
            NoteUsedStream(c.streamName);
            return;
        }
        sink::AddEnergyStream(session_, fullName, c.streamName, c.Ends(), c.value);
        sink::SetStreamId(session_, c.streamName, c.streamId);
    });
}

void CBlockInfo::SendDutyAndUtility(const std::string& blockId, const std::string& fullName,
                                    const std::string& blockType)
{
    const bool exchanger = blockType == "XCHG";
    double duty =
        session_.NodeNumberAt(blockId + (exchanger ? "\\Output\\HX_DUTY" : "\\Output\\QCALC"), blocksNode_.Get());
    if (duty != kMissing) sink::BlockDuty(session_, fullName, duty);
    if (!outputNode_) return;

    const std::string utilityId = outputList_ ? session_.SimNodeRecordValue(outputList_.Get(), "UTL_ID") : "";
    sink::BlockUtility(session_, fullName, utilityId);
    if (utilityId.empty()) return;

    double usage = session_.NodeNumberAt("UTL_USAGE", outputNode_.Get());
    const std::int32_t category = session_.NodeUnitCategory("UTL_USAGE", outputNode_.Get());
    // An exchanger's duty is signed by the side its utility serves; a missing
    // duty keeps its marker.
    if (exchanger && !IsMissing(duty)) {
        if (session_.SimNodeRecordValue(outputList_.Get(), "COLDOUT") == utilityId) duty = -std::fabs(duty);
        else if (session_.SimNodeRecordValue(outputList_.Get(), "HOTOUT") == utilityId) duty = std::fabs(duty);
    }
    constexpr std::int32_t kPowerCategory = 47, kMassFlowCategory = 10;
    if (category == kPowerCategory) {
        duty = usage;
        usage = kMissing;
    }
    if (!session_.mode.isFromTubewise || category == kMassFlowCategory) {
        sink::AddUtilityUsage(session_, utilityId, fullName, duty, usage);
        NoteUsedUtility(utilityId);
    }
    if (exchanger) {
        // The utility side counts as one more feed and product.
        sink::PutFeedCount(session_, fullName, sink::GetFeedCount(session_, fullName) + 1);
        sink::PutProductCount(session_, fullName, sink::GetProductCount(session_, fullName) + 1);
    }
}

bool CBlockInfo::IsPureWaterStream(const std::string& streamId)
{
    ComPtr<ISimNode> stream = extract::ChildNamed(session_, streamsNode_.Get(), streamId);
    if (!stream || !EqualsNoCase(session_.SimNodeRecordType(stream.Get(), -1), "MATERIAL")) return false;
    ComPtr<ISimNode> composition = extract::FindCompositionNode(session_, stream.Get());
    ComPtr<ISimNodeList> components = CQueryVireo::Children(composition.Get());
    const std::int32_t count = session_.ChildCount(components.Get());
    int positive = 0;
    for (std::int32_t i = 0; i < count && positive < 2; ++i) {
        ComPtr<ISimNode> component = session_.NodeItem(components.Get(), i);
        if (component && session_.NodeNumber(component.Get()) > 0.0) ++positive;
    }
    if (positive != 1) return false;
    double molecularWeight = session_.NodeNumberAt("Output\\STR_MAIN\\MWMX\\MIXED", stream.Get());
    if (IsMissing(molecularWeight)) molecularWeight = 0.0;
    constexpr double kWaterMolecularWeight = 18.015;
    return std::fabs(molecularWeight - kWaterMolecularWeight) < 0.001;
}

}  // namespace qv
