#include "support/staged_program.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "support/file_safety.h"
#include "support/text_files.h"

namespace qv::test {
namespace {

const std::string kProgram = std::string(QV_STAGE_DIR) + "/bin/qvarnex";

}  // namespace

void StagedProgramTest::SetUp()
{
    if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "qvarnex is not built";
    TempFolderTest::SetUp();
    if (HasFatalFailure()) return;
    registry = folder + "/registry.reg";
    ASSERT_EQ(Run("register --registry " + registry), 0) << output << errors;
}

int StagedProgramTest::Run(const std::string& arguments, const std::string& input)
{
    WriteText(folder + "/input.jsonl", input);
    const std::string command = "cd " + folder + " && TMPDIR=" + folder + " QVARNEX_REGISTRY=" + registry + " " +
                                kProgram + " " + arguments + " < " + folder + "/input.jsonl 2>" + folder +
                                "/stderr.txt";
    output.clear();
    const FileSafety files(folder, arguments, input);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    errors = ReadText(folder + "/stderr.txt");
    for (const std::string& violation : files.Violations())
        ADD_FAILURE() << "qvarnex " << arguments << ": a file the documents do not let it touch: " << violation;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv::test
