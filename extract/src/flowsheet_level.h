// One level of the flowsheet (the top, or the inside of one hierarchy block)
// as its stream and block extractors share it: the level's Data, Streams and
// Blocks nodes, held with their child lists while the level is extracted, and
// what has been read of its streams and blocks by id. A stream's kind, full
// name and ends and a block's type and full name are read once, by whichever
// extractor needs them first, and reused by the other; a use of a read that
// failed logs what the read itself would have logged there.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "qv/platform/com_ptr.h"
#include "qv/tree/sim_tree.h"

namespace qv {

struct StreamFacts {
    std::optional<std::string> type;  // attribute 6; nothing when the read failed
    std::optional<FullNameRead> fullName;
    // First child names of Ports\DEST and Ports\SOURCE, once read.
    bool endsRead = false;
    std::string dest, source;
    // The heat or work carried (Output\QCALC or Output\POWER_OUT), once read.
    bool valueRead = false;
    bool valueFound = false;  // the lookup of its node succeeded
    double value = kMissing;
};

struct BlockFacts {
    std::optional<std::string> type;  // attribute 6; nothing when the read failed
    FullNameRead fullName;
};

class FlowsheetLevel {
public:
    // The top level (empty path) or the inside of the hierarchy block with this
    // dotted id, found from the root; a level that is not there (or whose path
    // is malformed) has no streams or blocks.
    FlowsheetLevel(const SimTree& tree, const std::string& hierarchyPath);
    // The inside of the hierarchy block `block` (child `blockId` of the blocks
    // of `outer`) that goes by `fullName`. The level is the one at the path of
    // that name, as for the constructor above; it is found below the block
    // when that path leads to the block, as it does unless the full name is
    // not the block's dotted id.
    FlowsheetLevel(const FlowsheetLevel& outer, ISimNode* block, const std::string& blockId,
                   const std::string& fullName);
    FlowsheetLevel(const FlowsheetLevel&) = delete;
    FlowsheetLevel& operator=(const FlowsheetLevel&) = delete;

    const SimTree& tree() const { return tree_; }
    ISimNode* data() const { return data_.Get(); }
    ISimNode* streams() const { return streams_.Get(); }
    ISimNode* blocks() const { return blocks_.Get(); }

    // The stream `id` of the level (a child of Streams by name), its kind read;
    // null when there is none. `node` is the stream when the caller holds it.
    StreamFacts* Stream(const std::string& id, ISimNode* node = nullptr);
    // The stream's full name, and its ends, each read when first asked for.
    const FullNameRead& FullName(StreamFacts& stream, const std::string& id, ISimNode* node = nullptr);
    const StreamFacts& Ends(StreamFacts& stream, const std::string& id, ISimNode* node = nullptr);
    // The heat or work the stream carries at `path` (below the stream): a failed
    // lookup logs "Could not find node <path>", now and at every later use.
    double Value(StreamFacts& stream, const std::string& id, const std::string& path);
    // The block `id` of the level (a child of Blocks by name), its type and full
    // name read; null when there is none. `node` is the block when held.
    const BlockFacts* Block(const std::string& id, ISimNode* node = nullptr);

private:
    FlowsheetLevel(const SimTree& tree, std::string dataPath, ComPtr<ISimNode> data);
    ComPtr<ISimNode> StreamNode(const std::string& id, ISimNode* node) const;

    const SimTree& tree_;
    HeldNodes held_;
    std::string dataPath_;  // tree path of the Data node from the root
    ComPtr<ISimNode> data_, streams_, blocks_;
    std::unordered_map<std::string, std::optional<StreamFacts>> streamFacts_;
    std::unordered_map<std::string, std::optional<BlockFacts>> blockFacts_;
};

}  // namespace qv
