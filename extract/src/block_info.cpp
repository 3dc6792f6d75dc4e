// The block walk of one level: filters, the dispatch table and hierarchy blocks.
#include "qv/extract/block_info.h"

#include <string_view>

#include "qv/extract/connectivity.h"
#include "qv/extract/stream_info.h"
#include "tree_reads.h"

namespace qv {

using extract::EqualsNoCase;

namespace {

// Types the exchanger design client receives; every other type is skipped for it.
constexpr std::string_view kExchangerRelatedTypes[] = {"XCHG",  "CRUDECOL", "NETCOL",   "TRAYCOL",  "HEATER",
                                                       "DRUM2", "DRUM3",    "DECANTER", "GASMACHN", "HIERARCHY"};
// Types a refresh pass leaves out (they carry no heat of their own).
constexpr std::string_view kRefreshSkippedTypes[] = {"MIXER",  "GASMACH", "GASMACHN", "VALVE",   "DIVIDER",
                                                     "SEPDIV", "PUMP",    "PIPE",     "PIPELINE"};

template <std::size_t N>
bool Listed(const std::string_view (&types)[N], const std::string& type)
{
    for (std::string_view t : types)
        if (EqualsNoCase(type, t)) return true;
    return false;
}

}  // namespace

// First match wins; a type not listed is a plain unit.
const CBlockInfo::DispatchEntry CBlockInfo::kDispatchTable[] = {
    {"HIERARCHY", &CBlockInfo::ExtractHierarchy},
    {"XCHG", &CBlockInfo::ExtractHeatExchanger},
    {"TUBEXR", &CBlockInfo::ExtractRigorousExchanger},
    {"FANXR", &CBlockInfo::ExtractRigorousExchanger},
    {"TRAYCOL", &CBlockInfo::ExtractRigorousColumn},
    {"EXTRACT", &CBlockInfo::ExtractRigorousColumn},
    {"CRUDECOL", &CBlockInfo::ExtractRigorousColumn},
    {"NETCOL", &CBlockInfo::ExtractColumnNetwork},
    {"FLUXCOL", &CBlockInfo::ExtractColumnNetwork},
    {"XCHGN", &CBlockInfo::ExtractMultiStreamExchanger},
    {"SHORTCOL", &CBlockInfo::ExtractShortcutRefineryColumn},
    {"SIMPCOL", &CBlockInfo::ExtractShortcutColumn},
    {"QUIKCOL", &CBlockInfo::ExtractShortcutColumn},
};

CBlockInfo::CBlockInfo(CQueryVireo& session) : CBlockInfo(session, std::string()) {}

CBlockInfo::CBlockInfo(CQueryVireo& session, const std::string& hierarchyPath) : session_(session)
{
    ComPtr<ISimNode> data = extract::LevelDataNode(session_, hierarchyPath);
    if (!data) return;
    blocksNode_ = session_.FindNode("Blocks", data.Get());
    streamsNode_ = session_.FindNode("Streams", data.Get());
    blocksList_ = CQueryVireo::Children(blocksNode_.Get());
    blockCount_ = session_.ChildCount(blocksList_.Get());
}

void CBlockInfo::NoteUsedStream(const std::string& streamFullName)
{
    if (collectsUsedObjects()) session_.extraction.pendingStreams.Add(streamFullName);
}

void CBlockInfo::NoteUsedUtility(const std::string& utilityId)
{
    if (collectsUsedObjects()) session_.extraction.usedUtilities.Add(utilityId);
}

bool CBlockInfo::PassesFilters(const std::string& blockType, bool refresh) const
{
    if (session_.mode.isFromTubewise) return Listed(kExchangerRelatedTypes, blockType);
    return !refresh || !Listed(kRefreshSkippedTypes, blockType);
}

int CBlockInfo::ExtractBlocks(bool refresh)
{
    if (namedMode()) {
        if (!blocksNode_) return 0;
        const std::string type = session_.SimNodeRecordType(blocksNode_.Get(), singleBlockId_);
        if (!PassesFilters(type, refresh)) return 0;
        ComPtr<ISimNode> block = extract::ChildNamed(session_, blocksNode_.Get(), singleBlockId_);
        if (!block) return 0;
        if (session_.extraction.extractedBlocks.Contains(session_.FullName(block.Get(), singleBlockId_))) return 0;
        ExtractLoadedBlock(std::move(block), type, singleBlockId_);
        return 1;
    }
    extract::ForEachObject(session_, blocksList_.Get(), blockCount_, [&](ISimNode* block, const std::string& id) {
        const std::string type = session_.SimNodeRecordType(block, -1);
        if (!PassesFilters(type, refresh)) return;
        const std::string fullName = session_.FullName(block, id);
        if (session_.extraction.extractedBlocks.Contains(fullName)) return;
        // A bypassed hierarchy is opened only when listed, and then once per listing.
        if (session_.mode.bypassHier && EqualsNoCase(type, "HIERARCHY") &&
            !session_.extraction.hierList.Erase(fullName))
            return;
        ExtractLoadedBlock(ComPtr<ISimNode>::Share(block), type, id);
    });
    return 1;
}

void CBlockInfo::ExtractLoadedBlock(ComPtr<ISimNode> block, const std::string& blockType, const std::string& blockId)
{
    blockNode_ = std::move(block);
    inputNode_ = session_.FindNode("Input", blockNode_.Get());
    outputNode_ = session_.FindNode("Output", blockNode_.Get());
    inputList_ = CQueryVireo::Children(inputNode_.Get());
    outputList_ = CQueryVireo::Children(outputNode_.Get());
    DispatchBlock(extract::Upper(blockType), blockId);
    inputList_.Reset();
    outputList_.Reset();
    inputNode_.Reset();
    outputNode_.Reset();
    blockNode_.Reset();
}

int CBlockInfo::DispatchBlock(const std::string& blockType, const std::string& blockId)
{
    for (const DispatchEntry& entry : kDispatchTable)
        if (EqualsNoCase(blockType, entry.blockType)) return (this->*entry.handler)(blockId, blockType);
    return ExtractPlainUnit(blockId, blockType);
}

int CBlockInfo::ExtractPlainUnit(const std::string& blockId, const std::string& blockType)
{
    std::string fullName;
    return ExtractGeneralBlock(blockId, fullName, blockType, false, {});
}

int CBlockInfo::ExtractHierarchy(const std::string& blockId, const std::string&)
{
    return ExtractHierarchyBlock(blockId);
}

int CBlockInfo::ExtractHierarchyBlock(const std::string& blockId)
{
    ComPtr<ISimNode> block = extract::ChildNamed(session_, blocksNode_.Get(), blockId);
    if (!block) return 0;
    if (!session_.mode.isFromTubewise) RegisterHierarchyPorts(session_, block.Get());
    const std::string fullName = session_.FullName(block.Get(), blockId);
    if (!session_.mode.isFromTubewise) CStreamInfo(session_, fullName).Extract();
    // The refresh skip list never applies inside a hierarchy.
    CBlockInfo(session_, fullName).ExtractBlocks(false);
    session_.extraction.extractedBlocks.Add(fullName);
    return 1;
}

}  // namespace qv
