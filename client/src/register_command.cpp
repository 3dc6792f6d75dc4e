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
    qv::sys::SetEnv("QVARNEX_REGISTRY", std::filesystem::absolute(file).string());
    qv::sys::ReloadRegistry();
#endif
}

int RunRegister(const std::vector<std::string>& args, bool install)
{
    const char* command = install ? "register" : "unregister";
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, {{"registry", true}, {"prefix", true}}, line, error) || !line.positional.empty()) {
        std::cerr << "qvarnex " << command << ": " << (error.empty() ? "no positional arguments expected" : error)
                  << "\n";
        return 2;
    }
    UseRegistry(line.Value("registry"));
    Installation installation{
        std::filesystem::absolute(line.Value("prefix", StageDirOfProgram(qv::sys::ProgramPath())))
            .lexically_normal()
            .string()};
    while (installation.stageDir.size() > 1 && qv::sys::IsPathSeparator(installation.stageDir.back()))
        installation.stageDir.pop_back();
    std::vector<std::string> report;
    const bool ok = install ? Register(installation, report) : Unregister(installation, report);
    for (const std::string& text : report) std::cout << text << "\n";
#ifndef _WIN32
    std::cout << "registry: " << qv::sys::RegistryFilePath() << "\n";
#endif
    if (!ok) std::cerr << "qvarnex " << command << ": some steps failed\n";
    return ok ? 0 : 1;
}

}  // namespace qvclient
