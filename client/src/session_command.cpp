/*
 * Keeps one Session alive over a loop on stdin, so state left by one request, such as the server
 * object, is there for the next. Each line read goes through HandleLine, and its result is written
 * as one line. A failed request is told in its response and does not end the loop; end of input
 * does, with kExitOk. SessionCommand hands RunSession to the program as the function to run.
 */
#include <cstdio>
#include <iostream>

#include "case_run.h"
#include "command_line.h"
#include "commands.h"
#include "method_reference.h"
#include "progress.h"
#include "run_folder.h"
#include "session.h"

namespace qvclient {

namespace {

int RunSession(const CommandLine& line)
{
    if (line.Has("methods")) {
        std::cout << MethodReference();
        return kExitOk;
    }
    RunFolder folder(line.Value("log-folder"));
    // A log folder problem goes to stderr and the session carries on, which keeps stdout to
    // response lines.
    if (!folder.error().empty()) std::cerr << "qvarnex session: " << folder.error() << "\n";
    UseRegistry(line.Value("registry"));
    Progress progress("receiving");
    Session session(line.Value("target-program"));
    // The observer holds progress by reference; progress is declared before session and so
    // outlives it.
    if (progress.active()) session.sink().SetObserver([&](const Json& r) { progress.Count(r); });
    for (std::string request; std::getline(std::cin, request);) {
        // Blank lines, including a lone carriage return, get no response line.
        if (request.find_first_not_of(" \t\r") == std::string::npos) continue;
        // std::endl flushes, so a caller that waits for each answer before its next request is not
        // left hanging.
        std::cout << JsonLine(session.HandleLine(request)) << std::endl;
    }
    return kExitOk;
}

}  // namespace

CommandSpec SessionCommand()
{
    return {"session",
            "JSON Lines requests on stdin, one response line each on stdout",
            "Reads one request per line on stdin (a method of the interface, with its arguments by name, or a "
            "program request such as $release) and writes one response line per request on stdout, flushed after "
            "each. docs/session.md describes the requests and responses; --methods lists every method with its "
            "arguments.",
            "",
            "",
            {{"registry", "FILE",
              "the registry file in use (default: $QVARNEX_REGISTRY, else $HOME/.qvarnex/registry.reg)"},
             {"target-program", "TEXT", "what the client answers when the server asks for its target program"},
             kLogFolderFlag,
             {"methods", nullptr,
              "prints every method with its arguments as the requests give them and exits (docs/session-methods.md)"}},
            {"printf '%s\\n' '{\"call\": \"InitQueryVireo\", \"args\": {\"bFileName\": \"examples/plant.vxw\", "
             "\"isFromTubewise\": 0}}' '{\"call\": \"GetFlowSheetData\"}' | qvarnex session"},
            RunSession};
}

}  // namespace qvclient
