// Reading helpers shared by the column and exchanger handlers: walking a node's
// children once through its child list, and picking a child by name without
// regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qv/platform/com_ptr.h"
#include "qv/tree/session.h"

namespace qv {

// Calls visit(position, name, child) for every child of `node` in order; a
// null node or a node without children visits nothing.
template <class Visit>
void ForEachChild(const CQueryVireo& session, ISimNode* node, Visit&& visit)
{
    ComPtr<ISimNodeList> list = CQueryVireo::Children(node);
    const std::int32_t count = session.ChildCount(list.Get());
    for (std::int32_t i = 0; i < count; ++i) {
        ComPtr<ISimNode> child = session.NodeItem(list.Get(), i);
        if (!child) continue;
        visit(i, session.SimNodeRecordName(child.Get(), -1), child.Get());
    }
}

// The first child of `node` whose name equals `name` without regard to case.
ComPtr<ISimNode> ChildNamedNoCase(const CQueryVireo& session, ISimNode* node, std::string_view name);

}  // namespace qv
