// The reads every tree helper shares. Internal to qv_tree.
#pragma once

#include <string>

#include "qv/contracts/sim_api.h"
#include "qv/platform/bstr.h"
#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/variant.h"

namespace qv::tree_detail {

// The always-empty VARIANT argument of the node reads.
inline VARIANT NoArgument()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

// GetNodeAttribute into `out`; a negative result is a failed read.
inline bool ReadAttribute(ISimNode* node, int attribute, Variant& out)
{
    return SUCCEEDED(node->GetNodeAttribute(attribute, NoArgument(), out.Receive()));
}

inline bool ReadValue(ISimNode* node, Variant& out)
{
    return SUCCEEDED(node->GetNodeValue(NoArgument(), out.Receive()));
}

// A VT_I4 attribute, or `fallback` when the read fails or has another type.
inline std::int32_t IntAttribute(ISimNode* node, int attribute, std::int32_t fallback)
{
    Variant v;
    return ReadAttribute(node, attribute, v) && v.IsI4() ? v.I4() : fallback;
}

// LookupPath below `from`: false when the call fails (any result but S_OK);
// `node` is then null, and it may be null after a call that succeeded too.
inline bool LookupPath(ISimNode* from, const std::string& path, ComPtr<ISimNode>& node)
{
    const Bstr bstrPath(path);
    const bool called = from->LookupPath(bstrPath.Get(), node.Receive()) == S_OK;
    if (!called) node.Reset();
    return called;
}

// ListItem with one or two locators and the others empty: the child, or null
// when the list is null or has no such child. Logs nothing.
inline ComPtr<ISimNode> ListItemAt(ISimNodeList* list, const VARIANT& loc1, const VARIANT& loc2)
{
    ComPtr<ISimNode> child;
    if (!list) return child;
    const VARIANT none = NoArgument();
    if (FAILED(list->ListItem(loc1, loc2, none, none, none, child.Receive()))) child.Reset();
    return child;
}

// A locator of ListItem: a name (VT_BSTR) or a zero-based position (VT_I4).
inline Variant Locator(const std::string& name) { return Variant::FromText(name); }
inline Variant Locator(int index) { return Variant::FromI4(index); }

// A child by name (text) or zero-based position (int); null, silently, when
// there is none.
template <class Locator>
ComPtr<ISimNode> ChildOf(ISimNodeList* list, const Locator& locator)
{
    return ListItemAt(list, tree_detail::Locator(locator).Get(), NoArgument());
}
// GetChildren: the node's child list, or null.
inline ComPtr<ISimNodeList> ChildListOf(ISimNode* node)
{
    ComPtr<ISimNodeList> list;
    if (node && FAILED(node->GetChildren(list.Receive()))) list.Reset();
    return list;
}

// ListCount, 0 when there is no list or the call fails.
inline std::int32_t ListCountOf(ISimNodeList* list)
{
    int count = 0;
    return list && SUCCEEDED(list->ListCount(&count)) ? count : 0;
}

}  // namespace qv::tree_detail
