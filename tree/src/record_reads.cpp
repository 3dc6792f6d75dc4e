// Record reads: a node's record type (attribute 6), its name and its text
// value, for the node itself or for one of its children.
#include <optional>

#include "qv/tree/error_log.h"
#include "qv/tree/session.h"
#include "sim_values.h"

namespace qv {

using tree_detail::ChildOf;

namespace {

constexpr int kOwnRecord = -1;

// Attribute 6 as text (empty when it is no text); nothing when the node is null
// or the read fails.
std::optional<std::string> ReadRecordType(ISimNode* node)
{
    Variant type;
    if (!node || !tree_detail::ReadAttribute(node, kAttrRecordType, type)) return std::nullopt;
    return type.Text();
}

std::string QuietRecordType(ISimNode* node) { return ReadRecordType(node).value_or(std::string()); }

// The node's own type, the one read whose failure is worth a warning.
std::string OwnRecordType(const CQueryVireo* session, ISimNode* node)
{
    std::optional<std::string> type = ReadRecordType(node);
    if (!type) {
        WriteErrorLog(session, kLogWarning, "Error in CQueryVireo::SimNodeRecordType");
        return {};
    }
    return *type;
}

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

// The text value of a child by name or position; warns when the node has no child list.
template <class Locator>
std::string ChildTextValue(const CQueryVireo* session, ISimNode* node, const Locator& locator)
{
    const ComPtr<ISimNodeList> children = CQueryVireo::Children(node);
    if (!children) {
        WriteErrorLog(session, kLogWarning, "Error in CQueryVireo::SimNodeRecordValue");
        return {};
    }
    return TextValueOf(ChildOf(children.Get(), locator).Get());
}

}  // namespace

std::string CQueryVireo::SimNodeRecordType(ISimNode* node, int index) const
{
    if (index == kOwnRecord) return OwnRecordType(this, node);
    return QuietRecordType(ChildOf(node, index).Get());
}

std::string CQueryVireo::SimNodeRecordType(ISimNode* node, const std::string& childName) const
{
    if (childName.empty()) return OwnRecordType(this, node);
    return QuietRecordType(ChildOf(node, childName).Get());
}

std::string CQueryVireo::SimNodeRecordType(ISimNodeList* list, const std::string& name) const
{
    return QuietRecordType(ChildOf(list, name).Get());
}

std::string CQueryVireo::BlockTypeOf(const std::string& id) const
{
    const ComPtr<ISimNode> block = FindObjectNode(id, kBlock);
    return block ? OwnRecordType(this, block.Get()) : std::string();
}

std::string CQueryVireo::SimNodeRecordName(ISimNode* node, int index) const
{
    if (index == kOwnRecord) return NameOf(node);
    const ComPtr<ISimNodeList> children = Children(node);
    if (!children) {
        WriteErrorLog(this, kLogWarning, "Error in CQueryVireo::SimNodeRecordName");
        return {};
    }
    return NameOf(ChildOf(children.Get(), index).Get());
}

std::string CQueryVireo::SimNodeRecordValue(ISimNode* node, const std::string& childName) const
{
    return ChildTextValue(this, node, childName);
}

std::string CQueryVireo::SimNodeRecordValue(ISimNodeList* list, const std::string& name) const
{
    return TextValueOf(ChildOf(list, name).Get());
}

std::string CQueryVireo::SimNodeRecordValue(ISimNode* node, int index) const
{
    if (index == kOwnRecord) return TextValueOf(node);
    return ChildTextValue(this, node, index);
}

std::string CQueryVireo::SimNodeRecordValue(ISimNode* node) const { return TextValueOf(node); }

}  // namespace qv
