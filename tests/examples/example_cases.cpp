/*
 * Helpers the example tests share: they build case paths and test names, find objects in the
 * extracted JSON and run the extraction itself. The lookups return pointers into the JSON they are
 * given, so that document must outlive them, and null means not found.
 */
#include "example_cases.h"

#include <algorithm>
#include <cctype>

namespace qv::examples {

std::string ExampleCase(const std::string& name) { return std::string(QV_EXAMPLES_ROOT) + "/" + name + ".vxw"; }

std::string TestNameOf(std::string name)
{
    // Test names allow no slashes: "columns/exchangers" becomes "columns_exchangers". The cast
    // keeps isalnum defined for negative chars.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

const Json* Named(const Json& list, const std::string& name)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Json& o) { return o.value("name", "") == name; });
    return found == list.end() ? nullptr : &*found;
}

std::vector<std::string> Names(const Json& list)
{
    std::vector<std::string> names;
    for (const Json& object : list) names.push_back(object.value("name", ""));
    return names;
}

const Json* ColumnOf(const Json& block, int number)
{
    // Indexing a const object with a missing key is undefined, so the key is checked first.
    if (!block.contains("columns")) return nullptr;
    for (const Json& column : block["columns"])
        if (column.value("column", 0) == number) return &column;
    return nullptr;
}

std::vector<std::string> StageStreams(const Json& block)
{
    // Entries read like "F1 FEED 1/6": stream, role, column and stage, in document order.
    std::vector<std::string> placed;
    for (const Json& column : block.value("columns", Json::array()))
        for (const Json& s : column.value("stage_streams", Json::array()))
            placed.push_back(s.value("stream", "") + " " + s.value("role", "") + " " +
                             std::to_string(column.value("column", 0)) + "/" + std::to_string(s.value("stage", 0)));
    return placed;
}

// ASSERT macros need a void function, so the result comes back by reference; a failed run returns
// before parsing.
void ExampleProgramTest::Extract(const std::string& name, Json& flowsheet)
{
    ASSERT_EQ(Run("extract " + ExampleCase(name) + " --registry " + registry), 0) << output;
    flowsheet = Json::parse(output);
}

}  // namespace qv::examples
