#include <cstdio>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "progress.h"
#include "session.h"

namespace qvclient {

int RunSession(const std::vector<std::string>& args)
{
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, {{"registry", true}, {"target-program", true}}, line, error) ||
        !line.positional.empty()) {
        std::cerr << "qvarnex session: " << (error.empty() ? "no positional arguments expected" : error) << "\n";
        return 2;
    }
    UseRegistry(line.Value("registry"));
    Progress progress("receiving");
    Session session(line.Value("target-program"));
    if (progress.active()) session.sink().SetObserver([&](const Json& r) { progress.Count(r); });
    for (std::string request; std::getline(std::cin, request);) {
        if (request.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << JsonLine(session.HandleLine(request)) << std::endl;
    }
    return 0;
}

}  // namespace qvclient
