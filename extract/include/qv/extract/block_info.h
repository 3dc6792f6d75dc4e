// CBlockInfo: the block extractor of one flowsheet level (the top level or the
// inside of one hierarchy block). It walks the level's blocks, or one named
// block, filters them, and routes each by its type to the handler of that type
// (extract/src/block_types.h): hierarchy blocks are opened recursively, columns
// and exchangers go to their model handlers, every other type to the general
// block routine.
//
// Before a handler runs, blockNode, inputNode and outputNode hold the block
// being extracted (input/output may be null), and the tree keeps
// every node and list read for the block until the handler returns. The level's
// nodes, and what has been read of its streams and blocks, live as long as the
// level (FlowsheetLevel, shared with the stream extractor of the level).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qv/extract/context.h"
#include "qv/platform/com_ptr.h"

namespace qv {

class FlowsheetLevel;

class CBlockInfo {
public:
    // Top level: Data\Blocks and Data\Streams.
    explicit CBlockInfo(const ExtractionContext& context);
    // Inside the hierarchy block with this dotted full name (e.g. "H1.H2").
    CBlockInfo(const ExtractionContext& context, const std::string& hierarchyPath);
    // A level the stream extractor of the same level shares.
    CBlockInfo(const ExtractionContext& context, FlowsheetLevel& level);
    ~CBlockInfo();
    CBlockInfo(const CBlockInfo&) = delete;
    CBlockInfo& operator=(const CBlockInfo&) = delete;

    // Named mode: extract only this block of the level.
    void SetSingleBlockId(const std::string& blockId) { singleBlockId_ = blockId; }

    // Named mode: 1 when the block was handed to its handler, 0 when it was not
    // found, filtered out or already extracted. All-blocks mode: always 1.
    int ExtractBlocks(bool refresh);

    // The general block routine. Plain-unit mode (staged false) registers the
    // block with AddBlock and sends its streams, counts, duty and utility;
    // staged mode sends the description and the column/stage streams of a block
    // a column handler registered with AddColumnBlock, stageCounts[c-1] being the
    // number of stages of column c. Returns 1, or 0 after a warning; fullName
    // receives the block's full name.
    int ExtractGeneralBlock(const std::string& blockId, std::string& fullName, const std::string& blockType,
                            bool staged, const std::vector<int>& stageCounts);
    int ExtractHierarchyBlock(const std::string& blockId);
    bool IsPureWaterStream(const std::string& streamId);
    bool ExtractGasMachineStages(const std::string& blockId, const std::string& blockType);

    // ---- For the handlers ----------------------------------------------------
    const ExtractionContext& context() const { return context_; }
    const SimTree& tree() const { return context_.tree; }
    ISimNode* blocksNode() const;
    ISimNode* streamsNode() const;
    ISimNode* blockNode() const { return blockNode_.Get(); }
    ISimNode* inputNode() const { return inputNode_.Get(); }
    ISimNode* outputNode() const { return outputNode_.Get(); }
    // Whether the block's Input / Output node has children.
    bool HasInputs() const { return tree().ChildCount(inputNode()) > 0; }
    bool HasOutputs() const { return tree().ChildCount(outputNode()) > 0; }
    // The full names of a block and of a stream of the level by id, read once
    // for the level: `defaultName` for a block, the id for a stream, when the
    // level has no such object or its name is no text.
    std::string BlockFullName(const std::string& blockId, const std::string& defaultName) const;
    std::string StreamFullName(const std::string& streamId) const;
    const std::string& singleBlockId() const { return singleBlockId_; }
    bool namedMode() const { return !singleBlockId_.empty(); }
    // Selective extraction (exchanger design client, or named mode) remembers the
    // streams and utilities a block uses so that the driver sends them after it.
    // It also remembers the blocks it sent, so that none is sent twice.
    bool collectsUsedObjects() const { return context_.mode.isFromTubewise || namedMode(); }
    void NoteUsedStream(const std::string& streamFullName);
    void NoteUsedUtility(const std::string& utilityId);
    void NoteSentBlock(const std::string& blockFullName);

private:
    // Calls the handler of the (upper-cased) block type and returns its result.
    int DispatchBlock(const std::string& blockType, const std::string& blockId);
    bool PassesFilters(const std::string& blockType, bool refresh) const;
    // Loads blockNode and its Input/Output nodes and lists, dispatches, releases them.
    void ExtractLoadedBlock(ComPtr<ISimNode> block, const std::string& blockType, const std::string& blockId);
    void ReleaseBlock();

    // Parts of the general block routine.
    void SendPlainConnections(const std::string& blockId, const std::string& fullName, std::int32_t& feeds,
                              std::int32_t& products);
    void SendDutyAndUtility(const std::string& blockId, const std::string& fullName, const std::string& blockType);
    void SendStagedConnections(const std::string& blockId, const std::string& fullName,
                               const std::vector<int>& stageCounts);
    void SendCrudeColumnStreams(const std::string& fullName, const std::vector<int>& stageCounts);
    void SendSideStripper(const std::string& fullName, const std::string& stripperId, std::int32_t stageCount);
    std::string StripperUtility(const std::string& stripperId, double& usage);
    void MarkPseudoProducts();

    ExtractionContext context_;
    std::unique_ptr<FlowsheetLevel> ownLevel_;
    FlowsheetLevel& level_;
    ComPtr<ISimNode> blockNode_;
    ComPtr<ISimNode> inputNode_, outputNode_;
    std::string singleBlockId_;
};

}  // namespace qv
