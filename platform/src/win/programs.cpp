// Running another program over Win32.
#include <windows.h>

#include <vector>

#include "qv/platform/system.h"

namespace qv::sys {

int RunProgram(const std::string& program, const std::string& arguments)
{
    // The quotes keep a path with spaces together as the first argument, as in "C:\My Tools\a.exe"
    // -x. The arguments are appended as given, so the caller quotes them.
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), writable.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process))
        return -1;
    // This blocks the calling thread without a time limit. The exit code is read only afterwards,
    // while the process handle is still open.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    const BOOL known = GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return known ? static_cast<int>(code) : -1;
}

}  // namespace qv::sys
