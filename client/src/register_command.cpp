/*
 * Implements the register and unregister commands. Both factories return a CommandSpec whose
 * callback ends in RunRegister, with a flag for the direction. RunRegister selects the registry,
 * settles the stage folder, runs the matching step and turns its outcome into report lines and an
 * exit code.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "registration.h"

namespace qvclient {

void UseRegistry(const std::string& file)
{
    if (file.empty()) return;
#ifdef _WIN32
    // The registry is the system's: a file given for it would be ignored, and
    // a registration meant for that file would land in the system's registry.
    std::cerr << "qvarnex: --registry names a registry file, which only the POSIX build uses; on Windows the "
                 "system registry holds the registration\n";
    std::exit(2);
#else
    // Made absolute so that the name still holds if the working directory changes; the variable
    // must be set before the reload, or the reload would go by the old one.
    qv::sys::SetEnv("QVARNEX_REGISTRY", std::filesystem::absolute(file).string());
    qv::sys::ReloadRegistry();
#endif
}

namespace {

int RunRegister(const CommandLine& line, bool install)
{
    const char* command = install ? "register" : "unregister";
    // Comes before Register or Unregister, whose registry writes must go to the chosen file.
    UseRegistry(line.Value("registry"));
    // lexically_normal resolves dots by text alone, without following links: from /home/u,
    // "x/../stage/" becomes "/home/u/stage/".
    Installation installation{std::filesystem::absolute(line.Value("prefix", StageDirOfProgram(qv::sys::ProgramPath())))
                                  .lexically_normal()
                                  .string()};
    // Normalising keeps a trailing separator, so "/opt/q/" is cut to "/opt/q" here, before Join
    // adds a separator of its own; the size test keeps a lone "/".
    while (installation.stageDir.size() > 1 && qv::sys::IsPathSeparator(installation.stageDir.back()))
        installation.stageDir.pop_back();
    std::vector<std::string> report;
    const bool ok = install ? Register(installation, report) : Unregister(installation, report);
    // Printed on failure too, since the report names the step that failed.
    for (const std::string& text : report) std::cout << text << "\n";
#ifndef _WIN32
    std::cout << "registry: " << qv::sys::RegistryFilePath() << "\n";
#endif
    if (!ok) std::cerr << "qvarnex " << command << ": some steps failed\n";
    return ok ? kExitOk : kExitFailed;
}

const std::vector<FlagSpec> kRegisterFlags = {
    {"registry", "FILE", "the registry file written (default: $QVARNEX_REGISTRY, else $HOME/.qvarnex/registry.reg)"},
    {"prefix", "STAGEDIR",
     "the installation folder holding bin/, sim/ and xeq/ (default: the folder above the "
     "program's own bin/)"},
};

}  // namespace

CommandSpec RegisterCommand()
{
    return {"register",
            "the install step: registers the server and the simulator stand-in",
            "Registers the server module and the simulator stand-in of the installation folder and writes the "
            "simulator's installation values (vxtop, mmtop, mmcommontop). Reports each step on stdout and the "
            "registry file written last.",
            "",
            "",
            kRegisterFlags,
            {"qvarnex register", "qvarnex register --registry \"$PWD/build/registry.reg\""},
            [](const CommandLine& line) { return RunRegister(line, true); }};
}

CommandSpec UnregisterCommand()
{
    return {"unregister",
            "undoes the install step",
            "Unregisters the server module and the simulator stand-in of the installation folder and deletes the "
            "simulator's installation values.",
            "",
            "",
            kRegisterFlags,
            {"qvarnex unregister"},
            [](const CommandLine& line) { return RunRegister(line, false); }};
}

}  // namespace qvclient
