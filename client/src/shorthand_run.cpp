/*
 * Carries a calculation command from opening the case to its exit status. Open must come first,
 * calls follow only if it returned true, and Finish is due in either case because it closes the
 * case and yields the status. In between, each response is stored and a required one that fails
 * marks the whole run as failed. Output waits on that state: tables are printed by the caller as
 * it goes, JSON lines only at the end.
 */
#include "shorthand_run.h"

#include <iostream>

#include "case_names.h"

namespace qvclient {
namespace {

constexpr FlagSpec kJsonFlag = {
    "json", nullptr,
    "instead of the tables: every calculation response, one JSON line each, in the session protocol's form"};

}  // namespace

CommandSpec ShorthandCommand(std::string name, std::string summary, std::string about, std::vector<FlagSpec> own,
                             std::vector<std::string> examples, std::function<int(const CommandLine&)> run)
{
    for (const FlagSpec& flag : CaseFlags()) own.push_back(flag);
    own.push_back(kJsonFlag);
    return {std::move(name), std::move(summary), std::move(about),    "CASE",
            kCaseHelp,       std::move(own),     std::move(examples), std::move(run)};
}

// The error test comes first, so a result code is read only from a response without one. Only S_OK
// passes here, while Open also accepts the codes CaseReadable allows.
bool ShorthandRun::Succeeded(const Json& response) { return !response.contains("error") && ResultOf(response) == S_OK; }

ShorthandRun::ShorthandRun(std::string command, const CommandLine& line)
    : CaseRun(std::move(command), line), json_(line.Has("json"))
{}

bool ShorthandRun::Open()
{
    opened_ = CaseReadable(OpenCase(line().positional[0], true));
    failed_ = !opened_;
    return opened_;
}

void ShorthandRun::TellUnknownNames()
{
    std::vector<std::pair<const char*, std::string>> named;
    for (const char* flag : {"stream", "streams"})
        for (const std::string& id : line().List(flag)) named.emplace_back("stream", id);
    for (const std::string& id : line().List("block")) named.emplace_back("block", id);
    // Without names on the command line there is nothing to compare, so the flowsheet is not
    // fetched.
    if (named.empty()) return;
    const Json flowsheet = WholeFlowsheet();
    const std::vector<std::string> streams = StreamNames(flowsheet), blocks = BlockNames(flowsheet);
    for (const auto& [kind, id] : named) {
        const std::vector<std::string>& known = std::string(kind) == "stream" ? streams : blocks;
        if (!NamesObject(known, id)) Tell(UnknownName(kind, id, known));
    }
}

Json ShorthandRun::Call(const std::string& method, Json args, bool required)
{
    Json response = Request(method, std::move(args));
    // The mark is never cleared by a later success, and a failed optional call is still stored for
    // --json.
    if (required && !Succeeded(response)) failed_ = true;
    responses_.push_back(response);
    return response;
}

int ShorthandRun::Finish()
{
    CloseCase();
    // A case that did not open has no flowsheet to check the names against.
    if (failed_ && opened_) TellUnknownNames();
    if (json_)
        for (const Json& response : responses_) std::cout << JsonLine(response) << "\n";
    return failed_ ? kExitFailed : kExitOk;
}

int RunCalculation(const std::string& command, const CommandLine& line, const std::string& method, const Json& args,
                   const std::function<void(const Json& out, ShorthandRun& run)>& print)
{
    ShorthandRun run(command, line);
    if (run.Open()) {
        const Json response = run.Call(method, args);
        if (ShorthandRun::Succeeded(response) && run.Tables()) print(response["out"], run);
    }
    return run.Finish();
}

int UsageError(const std::string& command, const std::string& message)
{
    std::cerr << "qvarnex " << command << ": " << message << " (qvarnex " << command << " --help lists the flags)\n";
    return kExitUsage;
}

}  // namespace qvclient
