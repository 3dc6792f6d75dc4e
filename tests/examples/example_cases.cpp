#include "example_cases.h"

#include <algorithm>

namespace qv::examples {

std::string ExampleCase(const std::string& name) { return std::string(QV_EXAMPLE_CASES) + "/" + name + ".vxw"; }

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

void ExampleProgramTest::Extract(const std::string& name, Json& flowsheet)
{
    ASSERT_EQ(Run("extract " + ExampleCase(name) + " --registry " + registry), 0) << output;
    flowsheet = Json::parse(output);
}

}  // namespace qv::examples
