/*
 * Collects object names from an extracted flowsheet, tests whether an id is among them and words
 * the message when it is not.
 */
#include "case_names.h"

#include <algorithm>

#include "nearest_names.h"

namespace qvclient {
namespace {

std::vector<std::string> NamesIn(const Json& flowsheet, std::initializer_list<const char*> lists)
{
    std::vector<std::string> names;
    // A list absent from the flowsheet counts as empty, and items without a text name are skipped.
    for (const char* list : lists)
        for (const Json& item : flowsheet.value(list, Json::array()))
            if (item.contains("name") && item["name"].is_string()) names.push_back(item["name"]);
    return names;
}

}  // namespace

std::vector<std::string> StreamNames(const Json& flowsheet)
{
    return NamesIn(flowsheet, {"streams", "energy_streams"});
}

std::vector<std::string> BlockNames(const Json& flowsheet)
{
    return NamesIn(flowsheet, {"blocks", "exchangers", "columns", "connectors"});
}

bool NamesObject(const std::vector<std::string>& names, const std::string& id)
{
    // The added dot keeps the match to whole names: H1 matches H1.B2 but not H10.
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return name == id || name.starts_with(id + "."); });
}

std::string UnknownName(const std::string& kind, const std::string& id, const std::vector<std::string>& names)
{
    const std::string text = "no " + kind + " " + id + " in the case";
    const std::string nearest = DidYouMean(id, names);
    if (!nearest.empty()) return text + nearest;
    if (names.empty()) return text + " (it has none)";
    std::string listed;
    // Lists at most ten names; with eleven, the first ten are followed by ", ...".
    for (std::size_t i = 0; i < names.size() && i < 10; ++i) listed += (i ? ", " : "") + names[i];
    return text + " (it has " + listed + (names.size() > 10 ? ", ..." : "") + ")";
}

}  // namespace qvclient
