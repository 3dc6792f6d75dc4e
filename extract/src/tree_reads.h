// Small reads shared by the extractors, on top of the tree:
// letter-case handling of type codes, dotted names, kept full names, a
// stream's composition node and the utilities of a usage node.
#pragma once

#include <string>
#include <utility>

#include "qv/platform/ascii.h"
#include "qv/platform/com_ptr.h"
#include "qv/tree/session.h"

namespace qv::extract {

using qv::EqualsNoCase;

// "H1.H2.B3" -> {"H1.H2", "B3"}; a name without a full stop has no hierarchy path.
struct DottedName {
    std::string hierarchyPath;
    std::string id;
};
DottedName SplitAtLastDot(const std::string& name);

// A kept full name of an object node: the text when it is one, else `id`;
// logs `warning` when the read itself failed.
std::string FullNameAttribute(const FullNameRead& read, const std::string& id, const char* warning);

// The first composition node of a stream that exists, tried in the order
// MOLEFLOW, MOLEFRAC, MASSFLOW, MASSFRAC, VLSTD, VLSTDFR (MIXED substream
// under Output\STR_MAIN); null when it has none.
ComPtr<ISimNode> FindCompositionNode(const SimTree& tree, ISimNode* stream);

// Walks the utilities listed under a usage node (children named by utility
// id), skipping empty names and, for the exchanger design client, utilities
// whose usage is not a mass flow (unit category 10). visit(utility, id)
// returns true to end the walk.
template <class Visit>
void ForEachUsageUtility(const SimTree& tree, const ClientMode& mode, ISimNode* usageNode, Visit&& visit)
{
    tree.ForEachChild(usageNode, [&](TreeChild& utility) {
        if (utility.name().empty()) return true;
        if (mode.isFromTubewise && tree.NodeUnitCategory(utility.node()) != kMassFlowCategory) return true;
        return !visit(utility.node(), utility.name());
    });
}

}  // namespace qv::extract
