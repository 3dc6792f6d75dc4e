// Whether the case's results can be read as they stand, and the stamp of its last run.
#include "qv/tree/sim_tree.h"
#include "sim_values.h"

namespace qv {

namespace {

// Completion-status bit of Data: the case must be run before its results count.
constexpr std::int32_t kNeedsRun = 0x200000;

}  // namespace

bool SimTree::ResultsCurrent() const
{
    const ComPtr<ISimNode> data = FindNode("Data");
    if (!data) return true;
    return (tree_detail::IntAttribute(data.Get(), kAttrStatus, 0) & kNeedsRun) == 0;
}

bool SimTree::ReadRunTimeStamp(std::string& stamp) const
{
    ComPtr<ISimNode> node = FindNode("Data\\Results Summary\\Run-Status\\Output\\ITDATE");
    if (!node) return false;
    stamp = SimNodeRecordValue(node.Get());
    return true;
}

}  // namespace qv
