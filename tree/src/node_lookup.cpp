// Finding nodes: paths from a start node or the root, object ids to tree paths,
// and children by name, position or two labels.
#include "held_nodes.h"
#include "qv/platform/ascii.h"
#include "qv/tree/error_log.h"
#include "sim_values.h"

namespace qv {

using tree_detail::ChildOf;

namespace {

// Every form of NodeItem warns when it is handed a null node or list.
bool NothingGiven(const void* nodeOrList)
{
    if (nodeOrList) return false;
    WriteErrorLog(nullptr, kLogWarning, "Error in CQueryVireo::NodeItem");
    return true;
}

}  // namespace

ComPtr<ISimNode> SimTree::FindNode(const std::string& path) const { return FindNode(root_.Get(), path); }

ComPtr<ISimNode> SimTree::FindNode(ISimNode* start, const std::string& path) const { return Found(start, path, false); }

ComPtr<ISimNode> SimTree::FindNode(ISimNode* start, const std::string& path, bool& called) const
{
    return Found(start, path, false, &called);
}

// Each dotted segment becomes one level, and only the last may be a stream: "A.B" with kStream
// gives Data\Blocks\A\Data\Streams\B. An empty id, "A..B" and "A." all give an empty path, which
// FindObjectNode turns into null.
std::string SimTree::ObjectPath(const std::string& id, int kind)
{
    std::string path;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t dot = id.find('.', begin);
        const bool last = dot == std::string::npos;
        const std::size_t end = last ? id.size() : dot;
        if (end == begin) return {};  // empty segment: refused
        path += path.empty() ? "Data\\" : "\\Data\\";
        path += last && kind == kStream ? "Streams\\" : "Blocks\\";
        path.append(id, begin, end - begin);
        if (last) return path;
        begin = dot + 1;
    }
}

ComPtr<ISimNode> SimTree::FindObjectNode(const std::string& id, int kind) const
{
    const std::string path = ObjectPath(id, kind);
    return path.empty() ? nullptr : FindNode(path);
}

ComPtr<ISimNodeList> SimTree::Children(ISimNode* node) const
{
    // An entry is made even for a node that no lookup found, so that its list is held and
    // HeldForList can later lead from the list back to the node.
    Held* held = HeldFor(node, true);
    if (!held) return tree_detail::ChildListOf(node);
    if (!held->listFetched) {
        held->list = tree_detail::ChildListOf(node);
        // Set even when the list came back null, so a failed fetch is not repeated within the
        // scope.
        held->listFetched = true;
    }
    return held->list;
}

ComPtr<ISimNode> SimTree::NodeItem(ISimNodeList* list, const std::string& name) const
{
    if (NothingGiven(list)) return nullptr;
    // A list that came from Children leads back to its node, and the name lookup then goes through
    // Found and is held. Any other list is asked directly, with nothing kept.
    const Held* owner = HeldForList(list);
    return owner ? Found(owner->node.Get(), name, true) : ChildOf(list, name);
}

ComPtr<ISimNode> SimTree::NodeItem(ISimNodeList* list, std::int32_t index) const
{
    return NothingGiven(list) ? nullptr : ChildOf(list, index);
}

ComPtr<ISimNode> SimTree::NodeItem(ISimNode* node, const std::string& name) const
{
    return NothingGiven(node) ? nullptr : Child(node, name);
}

ComPtr<ISimNode> SimTree::NodeItem(ISimNode* node, std::int32_t index) const
{
    return NothingGiven(node) ? nullptr : ChildAt(node, index);
}

ComPtr<ISimNode> SimTree::NodeItem(ISimNode* node, const std::string& name1, const std::string& name2) const
{
    if (NothingGiven(node)) return nullptr;
    const Variant label1 = Variant::FromText(name1), label2 = Variant::FromText(name2);
    // Both labels go into one ListItem call as its first and second locators. The child list may
    // be held, but the child found here is not entered.
    return tree_detail::ListItemAt(Children(node).Get(), label1.Get(), label2.Get());
}

ComPtr<ISimNode> SimTree::Child(ISimNode* node, const std::string& name) const { return Found(node, name, true); }

ComPtr<ISimNode> SimTree::ChildAt(ISimNode* node, std::int32_t index) const
{
    // A negative position gives null before the child list is even fetched.
    return node && index >= 0 ? ChildOf(Children(node).Get(), index) : nullptr;
}

ComPtr<ISimNode> SimTree::ChildNamedNoCase(ISimNode* node, const std::string& name) const
{
    ComPtr<ISimNode> found;
    // The callback returns true to go on and false to stop, so the first match in child order
    // wins. A child whose node cannot be read is skipped, even if its name would match.
    ForEachChild(node, [&](TreeChild& child) {
        if (!child.node() || !EqualsNoCase(child.name(), name)) return true;
        // TreeChild lends its node as a plain pointer, so the result needs a reference of its own
        // to outlive the child.
        found = ComPtr<ISimNode>::Share(child.node());
        return false;
    });
    return found;
}

ComPtr<ISimNode> SimTree::GrandChild(ISimNode* node, const std::string& outer, const std::string& inner) const
{
    // No check is needed between the steps: a missing outer child arrives as a null start, for
    // which Found returns null.
    return Child(Child(node, outer).Get(), inner);
}

std::int32_t SimTree::ChildCount(ISimNode* node) const { return ChildCount(Children(node).Get()); }

std::int32_t SimTree::ChildCount(ISimNodeList* list) const
{
    Held* held = HeldForList(list);
    if (!held) return tree_detail::ListCountOf(list);
    // The count is read once per held list and repeated until the scope ends, so children added
    // meanwhile do not show in it.
    if (!held->count) held->count = tree_detail::ListCountOf(list);
    return *held->count;
}

std::optional<std::string> SimTree::LabelAt(ISimNodeList* list, std::int32_t index)
{
    Bstr label;
    // A failed read gives nullopt, which keeps it apart from a label that is really empty.
    if (!list || FAILED(list->ListLabel(0, index, tree_detail::NoArgument(), label.Receive()))) return std::nullopt;
    return label.Text();
}

std::string SimTree::FirstChildName(ISimNode* start, const std::string& path) const
{
    const ComPtr<ISimNode> parent = FindNode(start, path);
    return parent ? LabelAt(Children(parent.Get()).Get(), 0).value_or(std::string()) : std::string();
}

const std::string& TreeChild::name()
{
    // A failed label read is stored as an empty name, so the simulator is asked at most once per
    // child.
    if (!name_) name_ = SimTree::LabelAt(list_, position_).value_or(std::string());
    return *name_;
}

ISimNode* TreeChild::node()
{
    // A separate flag is needed because null is a valid result of the fetch and must not trigger
    // another one.
    if (!fetched_) {
        node_ = tree_detail::ChildOf(list_, position_);
        fetched_ = true;
    }
    return node_.Get();
}

}  // namespace qv
