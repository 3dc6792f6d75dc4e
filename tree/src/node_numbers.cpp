// Numbers read from the tree: reals in unit 1 of their unit category, integers,
// unit categories and the silent number reads below a start node.
#include <cstdint>

#include "held_nodes.h"
#include "qv/tree/error_log.h"
#include "sim_values.h"

namespace qv {

using tree_detail::IntAttribute;

namespace {

// Unit 1 of every category is the one extraction works in.
constexpr int kBaseUnit = 1;

}  // namespace

std::int32_t SimTree::NodeUnitCategory(ISimNode* node) const
{
    if (!node) return kNoUnitCategory;
    // Looks for an entry without making one, so a category is kept only for nodes the scope
    // already holds. The fallback of a failed read is kept too.
    Held* held = HeldFor(node, false);
    if (held && held->category) return *held->category;
    const std::int32_t category = IntAttribute(node, kAttrUnitCategory, kNoUnitCategory);
    if (held) held->category = category;
    return category;
}

double SimTree::NodeNumber(ISimNode* node) const
{
    if (!node) return kMissing;
    // No entry is added here or in the category read below, so this pointer stays good until the
    // number is stored at the end.
    Held* held = HeldFor(node, false);
    if (held && held->number) return *held->number;
    Variant value;
    bool read = false;
    // A missing or non-integer attribute counts as 0, which means no unit, and the plain value is
    // read instead.
    if (IntAttribute(node, kAttrHasUnit, 0) != 0) {
        // A missing category (-1) is passed on as 65535, as the simulator expects.
        const auto category = static_cast<std::uint16_t>(NodeUnitCategory(node));
        read = SUCCEEDED(node->GetValueInUnits(category, kBaseUnit, value.Receive()));
    } else {
        read = tree_detail::ReadValue(node, value);
    }
    // Only a real is accepted: an integer value gives kMissing, just as a failed read does. That
    // kMissing is held like any other number.
    const double number = read && value.IsR8() ? value.R8() : kMissing;
    if (held) held->number = number;
    return number;
}

double SimTree::NodeNumberAt(ISimNode* start, const std::string& path, const std::string& shown) const
{
    if (!start) return kMissing;
    bool called = false;
    const ComPtr<ISimNode> node = FindNode(start, path, called);
    // The warning depends on the lookup call, not on the node: a call that succeeds with a null
    // node gives kMissing silently. An empty path makes no call and is warned about.
    if (!called) WriteErrorLog(nullptr, kLogWarning, "Could not find node %s", (shown.empty() ? path : shown).c_str());
    return NodeNumber(node.Get());
}

std::int32_t SimTree::NodeInteger(ISimNode* node) const
{
    Variant value;
    // Null, a failed read and a value of another type all give 0, so callers cannot tell them from
    // a stored 0. Integers are not held; each call reads again.
    return node && tree_detail::ReadValue(node, value) && value.IsI4() ? value.I4() : 0;
}

std::int32_t SimTree::NodeUnitCategory(ISimNode* start, const std::string& path) const
{
    if (!start) return kNoUnitCategory;
    bool called = false;
    const ComPtr<ISimNode> node = FindNode(start, path, called);
    if (!called) WriteErrorLog(nullptr, kLogWarning, "Could not find node %s", path.c_str());
    return NodeUnitCategory(node.Get());
}

std::int32_t SimTree::ChildUnitCategory(ISimNode* node, std::int32_t index) const
{
    return NodeUnitCategory(ChildAt(node, index).Get());
}

double SimTree::Number(ISimNode* start, const std::string& path) const
{
    // Unlike NodeNumberAt this logs nothing: a node that is not found is passed on as null and
    // becomes kMissing.
    return NodeNumber(FindNode(start, path).Get());
}

std::int32_t SimTree::Integer(ISimNode* start, const std::string& path) const
{
    return NodeInteger(FindNode(start, path).Get());
}

std::int32_t SimTree::Count(ISimNode* start, const std::string& path) const
{
    // A missing node has no child list, and a null list counts as 0.
    return ChildCount(FindNode(start, path).Get());
}

double SimTree::NumberAt(ISimNode* node, std::int32_t index) const { return NodeNumber(ChildAt(node, index).Get()); }

std::int32_t SimTree::IntegerAt(ISimNode* node, std::int32_t index) const
{
    return NodeInteger(ChildAt(node, index).Get());
}

}  // namespace qv
