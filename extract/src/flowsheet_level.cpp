/*
 * Reads facts about the streams and blocks of one flowsheet level and caches them by id. The
 * constructors locate the Data node and, below it, Streams and Blocks, where later lookups by id
 * start. Stream comes first for a stream: it creates the StreamFacts that FullName, Ends and Value
 * then fill on first use. Callers already holding a node can pass it to most of these to save the
 * lookup.
 */
#include "flowsheet_level.h"

#include "qv/tree/error_log.h"

namespace qv {

namespace {

// Tree path of the Data node of a level: Data at the top, <block path>\Data
// inside a hierarchy block; empty for a malformed hierarchy path.
std::string DataPath(const std::string& hierarchyPath)
{
    if (hierarchyPath.empty()) return "Data";
    const std::string blockPath = SimTree::ObjectPath(hierarchyPath, kBlock);
    return blockPath.empty() ? std::string() : blockPath + "\\Data";
}

}  // namespace

FlowsheetLevel::FlowsheetLevel(const SimTree& tree, std::string dataPath, ComPtr<ISimNode> data)
    : tree_(tree), held_(tree), dataPath_(std::move(dataPath)), data_(std::move(data))
{
    streams_ = tree_.FindNode(data_.Get(), "Streams");
    blocks_ = tree_.FindNode(data_.Get(), "Blocks");
}

FlowsheetLevel::FlowsheetLevel(const SimTree& tree, const std::string& hierarchyPath)
    : FlowsheetLevel(tree, DataPath(hierarchyPath), tree.FindNode(DataPath(hierarchyPath)))
{}

FlowsheetLevel::FlowsheetLevel(const FlowsheetLevel& outer, ISimNode* block, const std::string& blockId,
                               const std::string& fullName)
    : tree_(outer.tree_), held_(outer.tree_), dataPath_(DataPath(fullName))
{
    // The block's own node can be used only if the path built from fullName lies directly below
    // the outer level. With outer path Data and block B1 it must be Data\Blocks\B1\Data; otherwise
    // the whole path is looked up.
    const bool below = !dataPath_.empty() && dataPath_ == outer.dataPath_ + "\\Blocks\\" + blockId + "\\Data";
    data_ = below ? tree_.FindNode(block, "Data") : tree_.FindNode(dataPath_);
    streams_ = tree_.FindNode(data_.Get(), "Streams");
    blocks_ = tree_.FindNode(data_.Get(), "Blocks");
}

ComPtr<ISimNode> FlowsheetLevel::StreamNode(const std::string& id, ISimNode* node) const
{
    // A node passed in wins and is not checked against id, so the two must belong together.
    return node ? ComPtr<ISimNode>::Share(node) : tree_.Child(streams_.Get(), id);
}

StreamFacts* FlowsheetLevel::Stream(const std::string& id, ISimNode* node)
{
    // A missing stream leaves an empty entry, so later calls return null without searching again,
    // even if they pass a node.
    auto [entry, added] = streamFacts_.try_emplace(id);
    if (added) {
        const ComPtr<ISimNode> stream = StreamNode(id, node);
        if (stream) entry->second.emplace().type = SimTree::ReadRecordType(stream.Get());
    }
    return entry->second ? &*entry->second : nullptr;
}

const FullNameRead& FlowsheetLevel::FullName(StreamFacts& stream, const std::string& id, ISimNode* node)
{
    if (!stream.fullName) stream.fullName = SimTree::ReadFullName(StreamNode(id, node).Get());
    return *stream.fullName;
}

const StreamFacts& FlowsheetLevel::Ends(StreamFacts& stream, const std::string& id, ISimNode* node)
{
    // A flag is needed because an empty name can be a valid result for an unconnected end.
    if (stream.endsRead) return stream;
    const ComPtr<ISimNode> held = StreamNode(id, node);
    stream.dest = tree_.FirstChildName(held.Get(), "Ports\\DEST");
    stream.source = tree_.FirstChildName(held.Get(), "Ports\\SOURCE");
    stream.endsRead = true;
    return stream;
}

double FlowsheetLevel::Value(StreamFacts& stream, const std::string& id, const std::string& path)
{
    // One value is kept per stream, without its path: the first call's path decides what later
    // calls return.
    if (!stream.valueRead) {
        const ComPtr<ISimNode> value = tree_.FindNode(StreamNode(id, nullptr).Get(), path, stream.valueFound);
        stream.value = tree_.NodeNumber(value.Get());
        stream.valueRead = true;
    }
    // This stands outside the cached part, so each call for a value that was not found logs again.
    if (!stream.valueFound) WriteErrorLog(nullptr, kLogWarning, "Could not find node %s", path.c_str());
    return stream.value;
}

const BlockFacts* FlowsheetLevel::Block(const std::string& id, ISimNode* node)
{
    auto [entry, added] = blockFacts_.try_emplace(id);
    if (added) {
        const ComPtr<ISimNode> block = node ? ComPtr<ISimNode>::Share(node) : tree_.Child(blocks_.Get(), id);
        // Type and full name are read together here, unlike the full name of a stream, which waits
        // until it is asked for.
        if (block) entry->second = BlockFacts{SimTree::ReadRecordType(block.Get()), SimTree::ReadFullName(block.Get())};
    }
    return entry->second ? &*entry->second : nullptr;
}

}  // namespace qv
