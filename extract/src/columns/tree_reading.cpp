/*
 * Reads values in two steps: Find or ChildAt locates a node, and a session conversion turns it
 * into text or a number. The located pointer goes on unchecked, so for a null one the conversion
 * supplies the default. NumberLogged differs: it hands the path itself to the session and picks
 * kMissing for a null start.
 */
#include "columns/tree_reading.h"

#include "qv/platform/ascii.h"

namespace qv {

ComPtr<ISimNode> ChildNamedNoCase(const CQueryVireo& session, ISimNode* node, std::string_view name)
{
    ComPtr<ISimNode> found;
    ForEachChild(session, node, [&](std::int32_t, const std::string& childName, ISimNode* child) {
        // The visit has no early exit, so without the !found test the last duplicate would win.
        // The loop in ForEachChild owns child for one pass only, hence the shared reference.
        if (!found && EqualsNoCase(childName, name)) found = ComPtr<ISimNode>::Share(child);
    });
    return found;
}

ComPtr<ISimNode> TreeReader::Find(ISimNode* start, const std::string& path) const
{
    // An empty path gives null, not start itself.
    return start && !path.empty() ? session_.FindNode(path, start) : nullptr;
}

ComPtr<ISimNode> TreeReader::ChildAt(ISimNode* node, std::int32_t index) const
{
    if (!node || index < 0) return nullptr;
    ComPtr<ISimNodeList> list = CQueryVireo::Children(node);
    return list ? session_.NodeItem(list.Get(), index) : nullptr;
}

std::string TreeReader::Text(ISimNode* start, const std::string& path) const
{
    return session_.SimNodeRecordValue(Find(start, path).Get());
}

double TreeReader::Number(ISimNode* start, const std::string& path) const
{
    return session_.NodeNumber(Find(start, path).Get());
}

std::int32_t TreeReader::Integer(ISimNode* start, const std::string& path) const
{
    return session_.NodeInteger(Find(start, path).Get());
}

std::int32_t TreeReader::Count(ISimNode* start, const std::string& path) const
{
    return session_.ChildCount(Find(start, path).Get());
}

double TreeReader::NumberLogged(ISimNode* start, const std::string& path) const
{
    return start ? session_.NodeNumberAt(path, start) : kMissing;
}

double TreeReader::NumberAt(ISimNode* node, std::int32_t index) const
{
    return session_.NodeNumber(ChildAt(node, index).Get());
}

std::int32_t TreeReader::IntegerAt(ISimNode* node, std::int32_t index) const
{
    return session_.NodeInteger(ChildAt(node, index).Get());
}

std::string TreeReader::TextAt(ISimNode* node, std::int32_t index) const
{
    return session_.SimNodeRecordValue(ChildAt(node, index).Get());
}

}  // namespace qv
