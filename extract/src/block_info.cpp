// The block walk of one level: filters, the dispatch table and hierarchy blocks.
#include "qv/extract/block_info.h"
#include "block_types.h"

#include <string_view>

#include "flowsheet_level.h"
#include "qv/extract/connectivity.h"
#include "qv/extract/stream_info.h"
#include "qv/platform/system.h"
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

// Whole names are compared, so GASMACH in a table does not cover GASMACHN; each needs its own
// entry.
template <std::size_t N>
bool Listed(const std::string_view (&types)[N], const std::string& type)
{
    for (std::string_view t : types)
        if (EqualsNoCase(type, t)) return true;
    return false;
}

}  // namespace

// First match wins; a type not listed is a plain unit.
CBlockInfo::CBlockInfo(const ExtractionContext& context) : CBlockInfo(context, std::string()) {}

// level_ is bound to the object ownLevel_ holds, so ownLevel_ must be declared ahead of level_ in
// the class, whatever order is written here.
CBlockInfo::CBlockInfo(const ExtractionContext& context, const std::string& hierarchyPath)
    : context_(context), ownLevel_(std::make_unique<FlowsheetLevel>(context.tree, hierarchyPath)), level_(*ownLevel_)
{}

// Works on a level the caller owns, which must outlive this object; ExtractHierarchyBlock walks
// its inner level this way.
CBlockInfo::CBlockInfo(const ExtractionContext& context, FlowsheetLevel& level) : context_(context), level_(level) {}

// Defined here because destroying the unique_ptr needs the complete FlowsheetLevel type, which
// flowsheet_level.h supplies.
CBlockInfo::~CBlockInfo() = default;

ISimNode* CBlockInfo::blocksNode() const { return level_.blocks(); }
ISimNode* CBlockInfo::streamsNode() const { return level_.streams(); }

std::string CBlockInfo::BlockFullName(const std::string& blockId, const std::string& defaultName) const
{
    const BlockFacts* block = level_.Block(blockId);
    return block ? SimTree::FullName(block->fullName, defaultName) : defaultName;
}

std::string CBlockInfo::StreamFullName(const std::string& streamId) const
{
    StreamFacts* stream = level_.Stream(streamId);
    return stream ? SimTree::FullName(level_.FullName(*stream, streamId), streamId) : streamId;
}

void CBlockInfo::NoteUsedStream(const std::string& streamFullName)
{
    if (collectsUsedObjects()) context_.extraction.pendingStreams.Add(streamFullName);
}

void CBlockInfo::NoteUsedUtility(const std::string& utilityId)
{
    if (collectsUsedObjects()) context_.extraction.usedUtilities.Add(utilityId);
}

// ExtractBlocks skips names found in extractedBlocks, so a block noted here is left out of a later
// walk over the same extraction state.
void CBlockInfo::NoteSentBlock(const std::string& blockFullName)
{
    if (collectsUsedObjects()) context_.extraction.extractedBlocks.Add(blockFullName);
}

// The exchanger design list replaces the refresh list instead of adding to it: with isFromTubewise
// set, GASMACHN passes even on a refresh, and PUMP is refused even without one.
bool CBlockInfo::PassesFilters(const std::string& blockType, bool refresh) const
{
    if (context_.mode.isFromTubewise) return Listed(kExchangerRelatedTypes, blockType);
    return !refresh || !Listed(kRefreshSkippedTypes, blockType);
}

// Named mode returns 1 once the single block has been handed to its handler, and 0 when it is
// absent, filtered out or already extracted; the handler's own result is dropped. A walk of the
// whole level returns 1 however many blocks were sent.
int CBlockInfo::ExtractBlocks(bool refresh)
{
    const SimTree& tree = context_.tree;
    if (namedMode()) {
        if (!level_.blocks()) return 0;
        const HeldNodes held(tree);
        ComPtr<ISimNode> block = tree.Child(level_.blocks(), singleBlockId_);
        const BlockFacts* facts = level_.Block(singleBlockId_, block.Get());
        const std::string type = facts ? facts->type.value_or(std::string()) : std::string();
        if (!PassesFilters(type, refresh) || !block) return 0;
        if (context_.extraction.extractedBlocks.Contains(SimTree::FullName(facts->fullName, singleBlockId_))) return 0;
        // The bypass test of the level walk is not made on this path, so a hierarchy asked for by
        // name is opened even with bypassHier set.
        ExtractLoadedBlock(std::move(block), type, singleBlockId_);
        return 1;
    }
    tree.ForEachChild(level_.blocks(), [&](TreeChild& child) {
        sys::PumpMessages();
        const HeldNodes held(tree);
        ISimNode* block = child.node();
        if (!block) return;
        const BlockFacts& facts = *level_.Block(child.name(), block);
        const std::string type = SimTree::OwnRecordType(facts.type);
        if (!PassesFilters(type, refresh)) return;
        const std::string fullName = SimTree::FullName(facts.fullName, child.name());
        if (context_.extraction.extractedBlocks.Contains(fullName)) return;
        // A bypassed hierarchy is opened only when listed, and then once per listing.
        if (context_.mode.bypassHier && EqualsNoCase(type, "HIERARCHY") &&
            !context_.extraction.hierList.Erase(fullName))
            return;
        // Erasing the hierList entry is the last test before this call, so a hierarchy dropped by
        // an earlier filter keeps its listing.
        ExtractLoadedBlock(ComPtr<ISimNode>::Share(block), type, child.name());
    });
    return 1;
}

void CBlockInfo::ExtractLoadedBlock(ComPtr<ISimNode> block, const std::string& blockType, const std::string& blockId)
{
    // The nodes must be loaded before dispatch, since column handlers copy the raw Input and
    // Output pointers on construction, and may be released only after the handler returns.
    blockNode_ = std::move(block);
    inputNode_ = context_.tree.FindNode(blockNode_.Get(), "Input");
    outputNode_ = context_.tree.FindNode(blockNode_.Get(), "Output");
    DispatchBlock(ToUpper(blockType), blockId);
    inputNode_.Reset();
    outputNode_.Reset();
    blockNode_.Reset();
}

int CBlockInfo::DispatchBlock(const std::string& blockType, const std::string& blockId)
{
    if (extract::BlockTypeHandler handler = extract::HandlerOf(blockType)) return handler(*this, blockId, blockType);
    std::string fullName;
    return ExtractGeneralBlock(blockId, fullName, blockType, false, {});
}

int CBlockInfo::ExtractHierarchyBlock(const std::string& blockId)
{
    // Uses the node ExtractLoadedBlock left loaded; a call made outside that path finds the block
    // by its id.
    const ComPtr<ISimNode> block =
        blockNode_ ? ComPtr<ISimNode>::Share(blockNode_.Get()) : context_.tree.Child(level_.blocks(), blockId);
    if (!block) return 0;
    if (!context_.mode.isFromTubewise) RegisterHierarchyPorts(context_.tree, context_.extraction, block.Get());
    const std::string fullName = SimTree::FullName(level_.Block(blockId, block.Get())->fullName, blockId);
    // The contents are walked by a separate CBlockInfo over this inner level, so loading a block
    // there does not replace blockNode_ here. Nested hierarchies come back through this same
    // method, one level deeper each time.
    FlowsheetLevel inner(level_, block.Get(), blockId, fullName);
    if (!context_.mode.isFromTubewise) CStreamInfo(context_.tree, context_.extraction, context_.sink, inner).Extract();
    // The refresh skip list never applies inside a hierarchy.
    CBlockInfo(context_, inner).ExtractBlocks(false);
    // Added directly and not through NoteSentBlock, so the hierarchy is marked as extracted even
    // when used objects are not being collected.
    context_.extraction.extractedBlocks.Add(fullName);
    return 1;
}

}  // namespace qv
