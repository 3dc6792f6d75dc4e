// Small reads shared by the extractors, on top of the session's tree helpers:
// letter-case handling of type codes, dotted names, the level nodes of a
// hierarchy, first-child port names and a child walk over a list fetched once.
#pragma once

#include "qv/platform/ascii.h"

#include <string>
#include <string_view>

#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qv/tree/session.h"

namespace qv::extract {

std::string Upper(std::string text);
using qv::EqualsNoCase;

// "H1.H2.B3" -> {"H1.H2", "B3"}; a name without a full stop has no hierarchy path.
struct DottedName {
    std::string hierarchyPath;
    std::string id;
};
DottedName SplitAtLastDot(const std::string& name);

// Attribute 65 of an object node: the text when it is one, else `id`; logs
// `warning` when the read itself fails.
std::string FullNameAttribute(const CQueryVireo& session, ISimNode* node, const std::string& id, const char* warning);

// Name of the first child of the node at `path` below `node`; empty when absent.
std::string FirstChildName(const CQueryVireo& session, ISimNode* node, const std::string& path);

// The Data node of a flowsheet level: Data for the top level (empty path),
// <block path of the hierarchy>\Data inside a hierarchy block; null when absent
// or when the hierarchy path is malformed.
ComPtr<ISimNode> LevelDataNode(const CQueryVireo& session, const std::string& hierarchyPath);

// Calls visit(child, name) for every child of `list` in order, skipping
// positions that yield no node. The list is fetched once by the caller.
template <class Visit>
void ForEachChild(const CQueryVireo& session, ISimNodeList* list, Visit&& visit)
{
    const std::int32_t count = session.ChildCount(list);
    for (std::int32_t i = 0; i < count; ++i) {
        ComPtr<ISimNode> child = session.NodeItem(list, i);
        if (child) visit(child.Get(), session.SimNodeRecordName(child.Get(), -1));
    }
}

// The walks over all objects of a level: takes and dispatches the thread's
// pending window messages before each of the first `count` children of `list`,
// then calls visit(child, name).
template <class Visit>
void ForEachObject(const CQueryVireo& session, ISimNodeList* list, std::int32_t count, Visit&& visit)
{
    for (std::int32_t i = 0; i < count; ++i) {
        sys::PumpMessages();
        ComPtr<ISimNode> child = session.NodeItem(list, i);
        if (child) visit(child.Get(), session.SimNodeRecordName(child.Get(), -1));
    }
}

// The same over the children of the node at `path` below `node`.
template <class Visit>
void ForEachChildAt(const CQueryVireo& session, ISimNode* node, const std::string& path, Visit&& visit)
{
    ComPtr<ISimNode> parent = node ? session.FindNode(path, node) : nullptr;
    if (!parent) return;
    ComPtr<ISimNodeList> list = CQueryVireo::Children(parent.Get());
    ForEachChild(session, list.Get(), visit);
}

}  // namespace qv::extract

namespace qv::extract {

// The named child of `node`; null, without a log line, when node is null.
inline ComPtr<ISimNode> ChildNamed(const CQueryVireo& session, ISimNode* node, const std::string& name)
{
    return node ? session.NodeItem(node, name) : nullptr;
}

}  // namespace qv::extract

namespace qv::extract {

// The first composition node of a stream that exists, tried in the order
// MOLEFLOW, MOLEFRAC, MASSFLOW, MASSFRAC, VLSTD, VLSTDFR (MIXED substream
// under Output\STR_MAIN); null when it has none.
ComPtr<ISimNode> FindCompositionNode(const CQueryVireo& session, ISimNode* stream);

// Walks the utilities listed under a usage node (children named by utility
// id), skipping empty names and, for the exchanger design client, utilities
// whose usage is not a mass flow (unit category 10). visit(utility, id)
// returns true to end the walk.
template <class Visit>
void ForEachUsageUtility(const CQueryVireo& session, ISimNode* usageNode, Visit&& visit)
{
    constexpr std::int32_t kMassFlowCategory = 10;
    ComPtr<ISimNodeList> utilities = CQueryVireo::Children(usageNode);
    const std::int32_t count = session.ChildCount(utilities.Get());
    for (std::int32_t i = 0; i < count; ++i) {
        ComPtr<ISimNode> utility = session.NodeItem(utilities.Get(), i);
        const std::string id = utility ? session.SimNodeRecordName(utility.Get(), -1) : std::string();
        if (id.empty()) continue;
        if (session.mode.isFromTubewise && session.ChildUnitCategory(usageNode, i) != kMassFlowCategory) continue;
        if (visit(utility.Get(), id)) return;
    }
}

// The child `inner` of the child `outer` of a list; null when either is absent.
ComPtr<ISimNode> GrandChild(const CQueryVireo& session, ISimNodeList* list, const std::string& outer,
                            const std::string& inner);

}  // namespace qv::extract
