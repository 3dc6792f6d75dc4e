// qvarnex: the command-line client of the QVarnex server (see docs/client.md).
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "qv/platform/com.h"

namespace {

constexpr const char* kUsage =
    "usage: qvarnex session [--registry FILE] [--target-program TEXT]\n"
    "       qvarnex extract CASE [--calls FILE] [--blocks IDS] [--hier NAMES] [--from-tubewise]\n"
    "                [--from-tarsel] [--refresh] [--bypass-hier] [--attach] [--answer ok|cancel]...\n"
    "                [--working-folder DIR] [--registry FILE] [--target-program TEXT]\n"
    "       qvarnex register [--registry FILE] [--prefix STAGEDIR]\n"
    "       qvarnex unregister [--registry FILE] [--prefix STAGEDIR]\n";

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
    else std::cerr << kUsage;
    OleUninitialize();
    return status;
}
