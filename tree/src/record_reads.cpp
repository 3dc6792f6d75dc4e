// Record reads: a node's record type (attribute 6), its name and its text
// value, for the node itself or for one of its children; full names
// (attribute 65); the silent text reads below a start node.
#include <optional>

#include "held_nodes.h"
#include "qv/tree/error_log.h"
#include "sim_values.h"

namespace qv {

namespace {

// Child positions start at 0, so -1 is free to mean the node itself in the reads that take an
// index.
constexpr std::int32_t kOwnRecord = -1;

// For children an absent node or type is an ordinary answer, so it becomes empty text without a
// warning.
std::string QuietRecordType(ISimNode* node) { return SimTree::ReadRecordType(node).value_or(std::string()); }

// The node's own type, the one read whose failure is worth a warning.
std::string OwnTypeOf(ISimNode* node) { return SimTree::OwnRecordType(SimTree::ReadRecordType(node)); }

std::string NameOf(ISimNode* node)
{
    Bstr name;
    if (!node || FAILED(node->GetNodeName(tree_detail::NoArgument(), name.Receive()))) return {};
    return name.Text();
}

// GetNodeValue when it is text; empty otherwise.
std::string TextValueOf(ISimNode* node)
{
    Variant value;
    if (!node || !tree_detail::ReadValue(node, value)) return {};
    return value.Text();
}

}  // namespace

std::optional<std::string> SimTree::ReadRecordType(ISimNode* node)
{
    Variant type;
    // Only a null node or a failed call gives nullopt, which is what OwnRecordType warns about. An
    // empty type that was read successfully stays an empty string.
    if (!node || !tree_detail::ReadAttribute(node, kAttrRecordType, type)) return std::nullopt;
    return type.Text();
}

std::string SimTree::OwnRecordType(const std::optional<std::string>& read)
{
    if (read) return *read;
    WriteErrorLog(nullptr, kLogWarning, "Error in CQueryVireo::SimNodeRecordType");
    return {};
}

FullNameRead SimTree::ReadFullName(ISimNode* node)
{
    Variant name;
    FullNameRead read;
    // There are three outcomes: failed, read as text, or read as something else. The last leaves
    // failed false and text unset, so FullName uses the default name without a warning.
    read.failed = !node || !tree_detail::ReadAttribute(node, kAttrFullName, name);
    if (!read.failed && name.IsText()) read.text = name.Text();
    return read;
}

std::string SimTree::FullName(const FullNameRead& read, const std::string& defaultName)
{
    if (read.failed) WriteErrorLog(nullptr, kLogWarning, "Could not get the full name for %s.", defaultName.c_str());
    return read.text.value_or(defaultName);
}

std::string SimTree::SimNodeRecordType(ISimNode* node, std::int32_t index) const
{
    if (index == kOwnRecord) return OwnTypeOf(node);
    // A position with no child, including negatives other than -1, gives empty text silently.
    return QuietRecordType(ChildAt(node, index).Get());
}

std::string SimTree::SimNodeRecordType(ISimNode* node, const std::string& childName) const
{
    // An empty child name selects the node itself, as -1 does in the indexed form.
    if (childName.empty()) return OwnTypeOf(node);
    return QuietRecordType(Child(node, childName).Get());
}

std::string SimTree::SimNodeRecordType(ISimNodeList* list, const std::string& name) const
{
    // The null list is caught here because NodeItem would log a warning for it.
    return list ? QuietRecordType(NodeItem(list, name).Get()) : std::string();
}

std::string SimTree::BlockTypeOf(const std::string& id) const
{
    const ComPtr<ISimNode> block = FindObjectNode(id, kBlock);
    // An unknown block id gives empty text silently; a block that is found but whose type cannot
    // be read is logged.
    return block ? OwnTypeOf(block.Get()) : std::string();
}

std::string SimTree::SimNodeRecordName(ISimNode* node, std::int32_t index) const
{
    if (index == kOwnRecord) return NameOf(node);
    const ComPtr<ISimNodeList> children = Children(node);
    // The warning is for a node without a child list, which includes a null node. When the list
    // exists but the child does not, the result is empty with no log entry.
    if (!children) {
        WriteErrorLog(nullptr, kLogWarning, "Error in CQueryVireo::SimNodeRecordName");
        return {};
    }
    return NameOf(tree_detail::ChildOf(children.Get(), index).Get());
}

std::string SimTree::SimNodeRecordValue(ISimNode* node, const std::string& childName) const
{
    const ComPtr<ISimNodeList> children = Children(node);
    if (!children) {
        WriteErrorLog(nullptr, kLogWarning, "Error in CQueryVireo::SimNodeRecordValue");
        return {};
    }
    // NodeItem finds the owner of this list again, so within an open scope the child lookup is
    // held and a second read of the same name skips it. The value itself is read each time.
    return TextValueOf(NodeItem(children.Get(), childName).Get());
}

std::string SimTree::SimNodeRecordValue(ISimNodeList* list, const std::string& name) const
{
    return list ? TextValueOf(NodeItem(list, name).Get()) : std::string();
}

std::string SimTree::SimNodeRecordValue(ISimNode* node, std::int32_t index) const
{
    // Must come before the child list is fetched: a node without children can still have a value
    // of its own and should not cause the warning below.
    if (index == kOwnRecord) return TextValueOf(node);
    const ComPtr<ISimNodeList> children = Children(node);
    if (!children) {
        WriteErrorLog(nullptr, kLogWarning, "Error in CQueryVireo::SimNodeRecordValue");
        return {};
    }
    return TextValueOf(tree_detail::ChildOf(children.Get(), index).Get());
}

std::string SimTree::SimNodeRecordValue(ISimNode* node) const { return TextValueOf(node); }

std::string SimTree::FullName(ISimNode* node, const std::string& defaultName) const
{
    // The null check keeps this silent, since ReadFullName reports a null node as failed and that
    // would be logged.
    return node ? FullName(ReadFullName(node), defaultName) : defaultName;
}

std::string SimTree::FullNameAt(ISimNode* start, const std::string& path) const
{
    if (!start || path.empty()) return path;
    // The path doubles as the default name, so a node that is not found yields the path unchanged.
    return FullName(FindNode(start, path).Get(), path);
}

std::string SimTree::Text(ISimNode* start, const std::string& path) const
{
    // A missing node, a failed read and a value that is not text all come back as empty text,
    // without a warning.
    return TextValueOf(FindNode(start, path).Get());
}

std::string SimTree::TextAt(ISimNode* node, std::int32_t index) const
{
    // ChildAt turns a negative position into null, so -1 does not mean the node itself here, as it
    // does in SimNodeRecordValue.
    return TextValueOf(ChildAt(node, index).Get());
}

}  // namespace qv
