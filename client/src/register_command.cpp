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
    qv::sys::SetEnv("QVARNEX_REGISTRY", std::filesystem::absolute(file).string());
    qv::sys::ReloadRegistry();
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
    std::error_code ignored;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    Installation installation{
        std::filesystem::absolute(line.Value("prefix", StageDirOfProgram(program))).lexically_normal().string()};
    while (installation.stageDir.size() > 1 && qv::sys::IsPathSeparator(installation.stageDir.back()))
        installation.stageDir.pop_back();
    std::vector<std::string> report;
    const bool ok = install ? Register(installation, report) : Unregister(installation, report);
    for (const std::string& text : report) std::cout << text << "\n";
    std::cout << "registry: " << qv::sys::RegistryFilePath() << "\n";
    if (!ok) std::cerr << "qvarnex " << command << ": some steps failed\n";
    return ok ? 0 : 1;
}

}  // namespace qvclient
