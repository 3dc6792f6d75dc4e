// qvarnex: the command-line client of the QVarnex server (see docs/client.md).
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "qv/platform/com.h"
#include "shorthand_commands.h"

namespace {

constexpr const char* kUsage =
    "usage: qvarnex session [--registry FILE] [--target-program TEXT]\n"
    "       qvarnex extract CASE [--calls FILE] [--blocks IDS] [--hier NAMES] [--from-tubewise]\n"
    "                [--from-tarsel] [--refresh] [--bypass-hier] [--attach] [--answer ok|cancel]...\n"
    "                [--working-folder DIR] [--registry FILE] [--target-program TEXT]\n"
    "       qvarnex register [--registry FILE] [--prefix STAGEDIR]\n"
    "       qvarnex unregister [--registry FILE] [--prefix STAGEDIR]\n"
    "       qvarnex curve|flash|mix|critical|molefrac|options|hcurve|psf CASE [flags] (docs/shorthand.md)\n";

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 1 ? 2 : 1), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    OleInitialize(nullptr);
    int status = 2;
    if (command == "session") status = qvclient::RunSession(args);
    else if (command == "extract") status = qvclient::RunExtract(args);
    else if (command == "register") status = qvclient::RunRegister(args, true);
    else if (command == "unregister") status = qvclient::RunRegister(args, false);
    else if (command == "curve") status = qvclient::RunCurve(args);
    else if (command == "flash") status = qvclient::RunFlash(args);
    else if (command == "mix") status = qvclient::RunMix(args);
    else if (command == "critical") status = qvclient::RunCritical(args);
    else if (command == "molefrac") status = qvclient::RunMolefrac(args);
    else if (command == "options") status = qvclient::RunOptions(args);
    else if (command == "hcurve") status = qvclient::RunHcurve(args);
    else if (command == "psf") status = qvclient::RunPsf(args);
    else std::cerr << kUsage;
    OleUninitialize();
    return status;
}
