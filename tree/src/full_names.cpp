// Full names: the simulator's own dotted name of an object (attribute 65),
// which for an object inside hierarchy blocks differs from its plain id.
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"
#include "sim_values.h"

namespace qv {

std::string CQueryVireo::FullName(ISimNode* node, const std::string& defaultName) const
{
    if (!node) return defaultName;
    Variant name;
    if (!tree_detail::ReadAttribute(node, kAttrFullName, name)) {
        WriteErrorLog(this, kLogWarning, "Could not get the full name for %s.", defaultName.c_str());
        return defaultName;
    }
    return name.IsText() ? name.Text() : defaultName;
}

std::string CQueryVireo::FullNameAt(ISimNode* start, const std::string& path) const
{
    if (!start || path.empty()) return path;
    return FullName(FindNode(path, start).Get(), path);
}

}  // namespace qv
