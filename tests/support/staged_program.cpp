/*
 * Installs and runs the built qvarnex program in a test's own folder and hands back its exit
 * status, standard output and standard error. SetUp makes the folder and then registers through
 * Run, so a test body starts with the program registered. Run writes the input file first, starts
 * the program with that folder as its working and temporary folder, then collects what it wrote
 * and reports what FileSafety found. Windows starts it with CreateProcessA, other platforms with a
 * shell command line.
 */
#include "support/staged_program.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <cstdio>
#include <filesystem>
#include <vector>

#include "support/file_safety.h"
#include "support/text_files.h"

namespace qv::test {
namespace {

#ifdef _WIN32
const std::string kProgram = std::string(QV_STAGE_DIR) + "/bin/qvarnex.exe";

// An inheritable handle on `path`, for reading or (created anew) for writing.
HANDLE Inheritable(const std::string& path, bool write)
{
    // The TRUE makes the handle inheritable; without it the child could not use its standard
    // streams.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the program in `folder` with its temporary folder there too, the
// standard streams from and into files; the exit code, -1 when it did not run.
int RunProgram(const std::string& folder, const std::string& arguments)
{
    std::string commandLine = "\"" + kProgram + "\" " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    // The program inherits its temporary folder.
    const EnvironmentOverride tmp("TMP", folder), temp("TEMP", folder);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Without this flag the three handles set below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(folder + "/input.jsonl", false);
    startup.hStdOutput = Inheritable(folder + "/stdout.txt", true);
    startup.hStdError = Inheritable(folder + "/stderr.txt", true);
    PROCESS_INFORMATION process = {};
    // Stays as it is when CreateProcessA fails, and the cast at the end turns it back into -1.
    DWORD code = static_cast<DWORD>(-1);
    if (CreateProcessA(nullptr, writable.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                       &startup, &process)) {
        // Before the process has ended, GetExitCodeProcess would give STILL_ACTIVE instead of its
        // exit code.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(h);
    return static_cast<int>(code);
}
#else
const std::string kProgram = std::string(QV_STAGE_DIR) + "/bin/qvarnex";
#endif

}  // namespace

void StagedProgramTest::SetUp()
{
    if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "qvarnex is not built";
    TempFolderTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so registering without a
    // folder has to be prevented here.
    if (HasFatalFailure()) return;
#ifndef _WIN32
    registry = folder + "/registry.reg";
    registryOption = "--registry " + registry;
#endif
    ASSERT_EQ(Run("register " + registryOption), 0) << output << errors;
}

int StagedProgramTest::Run(const std::string& arguments, const std::string& input)
{
    WriteText(folder + "/input.jsonl", input);
    const FileSafety files(folder, arguments, input);
#ifdef _WIN32
    const int status = RunProgram(folder, arguments);
    output = ReadText(folder + "/stdout.txt");
#else
    // The shell gives the variables to the first word after them, so a launcher receives TMPDIR
    // and QVARNEX_REGISTRY and must pass them on.
    const std::string command = "cd " + folder + " && TMPDIR=" + folder + " QVARNEX_REGISTRY=" + registry + " " +
                                launcher + (launcher.empty() ? "" : " ") + kProgram + " " + arguments + " < " + folder +
                                "/input.jsonl 2>" + folder + "/stderr.txt";
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int exit = pclose(pipe);
    // pclose gives a wait status: WEXITSTATUS has a meaning only where WIFEXITED holds.
    const int status = WIFEXITED(exit) ? WEXITSTATUS(exit) : -1;
#endif
    errors = ReadText(folder + "/stderr.txt");
    for (const std::string& violation : files.Violations())
        ADD_FAILURE() << "qvarnex " << arguments << ": a file the documents do not let it touch: " << violation;
    return status;
}

}  // namespace qv::test
