// qvarnex: the command-line client of the QVarnex server (see docs/client.md).
#include <string>
#include <vector>

#include "program.h"
#include "program_commands.h"
#include "qv/platform/com.h"

int main(int argc, char** argv)
{
    OleInitialize(nullptr);
    const int status =
        qvclient::RunProgram(std::vector<std::string>(argv + 1, argv + argc), qvclient::ProgramCommands());
    OleUninitialize();
    return status;
}
