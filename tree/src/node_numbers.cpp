// Numbers read from the tree: reals in unit 1 of their unit category, integers,
// child counts and unit categories, each with its missing-value marker.
#include <cstdint>

#include "qv/tree/error_log.h"
#include "qv/tree/session.h"
#include "sim_values.h"

namespace qv {

using tree_detail::ChildOf;
using tree_detail::IntAttribute;

namespace {

// Unit 1 of every category is the one extraction works in.
constexpr int kBaseUnit = 1;
constexpr std::int32_t kNoCategory = -1;

// LookupPath for readers that report a missing path: a failed lookup logs
// "Could not find node %s"; one that succeeds without a node is silent.
ComPtr<ISimNode> LookupReported(const CQueryVireo* session, const std::string& path, ISimNode* start)
{
    ISimNode* from = start ? start : session->connection.rootNode.Get();
    ComPtr<ISimNode> node;
    if (!from || !tree_detail::LookupPath(from, path, node))
        WriteErrorLog(session, kLogWarning, "Could not find node %s", path.c_str());
    return node;
}

std::int32_t UnitCategoryOf(ISimNode* node)
{
    return node ? IntAttribute(node, kAttrUnitCategory, kNoCategory) : kNoCategory;
}

}  // namespace

double CQueryVireo::NodeNumber(ISimNode* node) const
{
    if (!node) return kMissing;
    Variant value;
    bool read = false;
    if (IntAttribute(node, kAttrHasUnit, 0) != 0) {
        // A missing category (-1) is passed on as 65535, as the simulator expects.
        const auto category = static_cast<std::uint16_t>(IntAttribute(node, kAttrUnitCategory, kNoCategory));
        read = SUCCEEDED(node->GetValueInUnits(category, kBaseUnit, value.Receive()));
    } else {
        read = tree_detail::ReadValue(node, value);
    }
    return read && value.IsR8() ? value.R8() : kMissing;
}

double CQueryVireo::NodeNumberAt(const std::string& path, ISimNode* start) const
{
    const ComPtr<ISimNode> node = LookupReported(this, path, start);
    return node ? NodeNumber(node.Get()) : kMissing;
}

std::int32_t CQueryVireo::NodeInteger(ISimNode* node) const
{
    Variant value;
    return node && tree_detail::ReadValue(node, value) && value.IsI4() ? value.I4() : 0;
}

std::int32_t CQueryVireo::ChildCount(ISimNode* node) const { return ChildCount(Children(node).Get()); }

std::int32_t CQueryVireo::ChildCount(ISimNodeList* list) const
{
    int count = 0;
    return list && SUCCEEDED(list->ListCount(&count)) ? count : 0;
}

std::int32_t CQueryVireo::NodeUnitCategory(const std::string& path, ISimNode* start) const
{
    return UnitCategoryOf(LookupReported(this, path, start).Get());
}

std::int32_t CQueryVireo::ChildUnitCategory(ISimNode* node, int index) const
{
    return UnitCategoryOf(ChildOf(node, index).Get());
}

}  // namespace qv
