#include "columns/tree_reading.h"

#include "columns/text_compare.h"

namespace qv {

ComPtr<ISimNode> ChildNamedNoCase(const CQueryVireo& session, ISimNode* node, std::string_view name)
{
    ComPtr<ISimNode> found;
    ForEachChild(session, node, [&](std::int32_t, const std::string& childName, ISimNode* child) {
        if (!found && EqualsNoCase(childName, name)) found = ComPtr<ISimNode>::Share(child);
    });
    return found;
}

}  // namespace qv
