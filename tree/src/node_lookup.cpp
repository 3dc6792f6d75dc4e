// Finding nodes: paths from a start node or the root, object ids to tree paths,
// and children by name, position or two labels.
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"
#include "sim_values.h"

namespace qv {

using tree_detail::ChildOf;

namespace {

// Every form of NodeItem warns when it is handed a null node or list.
bool NothingGiven(const CQueryVireo* session, const void* nodeOrList)
{
    if (nodeOrList) return false;
    WriteErrorLog(session, kLogWarning, "Error in CQueryVireo::NodeItem");
    return true;
}

}  // namespace

ComPtr<ISimNode> CQueryVireo::FindNode(const std::string& path, ISimNode* start) const
{
    ISimNode* from = start ? start : connection.rootNode.Get();
    ComPtr<ISimNode> node;
    if (from) tree_detail::LookupPath(from, path, node);
    return node;
}

std::string CQueryVireo::ObjectPath(const std::string& id, int kind)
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

ComPtr<ISimNode> CQueryVireo::FindObjectNode(const std::string& id, int kind) const
{
    const std::string path = ObjectPath(id, kind);
    return path.empty() ? nullptr : FindNode(path);
}

ComPtr<ISimNodeList> CQueryVireo::Children(ISimNode* node)
{
    ComPtr<ISimNodeList> list;
    if (node && FAILED(node->GetChildren(list.Receive()))) list.Reset();
    return list;
}

ComPtr<ISimNode> CQueryVireo::NodeItem(ISimNodeList* list, const std::string& name) const
{
    return NothingGiven(this, list) ? nullptr : ChildOf(list, name);
}

ComPtr<ISimNode> CQueryVireo::NodeItem(ISimNodeList* list, int index) const
{
    return NothingGiven(this, list) ? nullptr : ChildOf(list, index);
}

ComPtr<ISimNode> CQueryVireo::NodeItem(ISimNode* node, const std::string& name) const
{
    return NothingGiven(this, node) ? nullptr : ChildOf(node, name);
}

ComPtr<ISimNode> CQueryVireo::NodeItem(ISimNode* node, int index) const
{
    return NothingGiven(this, node) ? nullptr : ChildOf(node, index);
}

ComPtr<ISimNode> CQueryVireo::NodeItem(ISimNode* node, const std::string& name1, const std::string& name2) const
{
    if (NothingGiven(this, node)) return nullptr;
    const Variant label1 = Variant::FromText(name1), label2 = Variant::FromText(name2);
    return tree_detail::ListItemAt(Children(node).Get(), label1.Get(), label2.Get());
}

}  // namespace qv
