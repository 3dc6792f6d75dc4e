#include "staged_program.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qv::examples {
namespace {

const std::string kProgram = std::string(QV_STAGE_DIR) + "/bin/qvarnex";

}  // namespace

std::string ExampleCase(const std::string& name) { return std::string(QV_EXAMPLE_CASES) + "/" + name + ".vxw"; }

const Json* Named(const Json& list, const std::string& name)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const Json& o) { return o.value("name", "") == name; });
    return found == list.end() ? nullptr : &*found;
}

std::vector<std::string> Names(const Json& list)
{
    std::vector<std::string> names;
    for (const Json& object : list) names.push_back(object.value("name", ""));
    return names;
}

void StagedProgramTest::SetUp()
{
    if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "qvarnex is not built";
    std::string pattern = (std::filesystem::temp_directory_path() / "qvexamples-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    registry = folder + "/registry.reg";
    ASSERT_EQ(Run("register --registry " + registry), 0) << output;
}

void StagedProgramTest::TearDown()
{
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

int StagedProgramTest::Run(const std::string& arguments, const std::string& input)
{
    std::ofstream(folder + "/input.jsonl") << input;
    const std::string command = "TMPDIR=" + folder + " " + kProgram + " " + arguments + " < " + folder +
                                "/input.jsonl 2>" + folder + "/stderr.txt";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    output.clear();
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void StagedProgramTest::Extract(const std::string& name, Json& flowsheet)
{
    ASSERT_EQ(Run("extract " + ExampleCase(name) + " --registry " + registry), 0) << output;
    flowsheet = Json::parse(output);
}

}  // namespace qv::examples
