#include "shorthand_run.h"

#include <filesystem>
#include <iostream>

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

bool ShorthandRun::Succeeded(const Json& response) { return !response.contains("error") && ResultOf(response) == S_OK; }

ShorthandRun::ShorthandRun(std::string command, const CommandLine& line)
    : CaseRun(line), command_(std::move(command)), json_(line.Has("json"))
{}

void ShorthandRun::Report(const std::string& call, const Json& response)
{
    for (const Json& message : response.value("messages", Json::array()))
        std::cerr << "qvarnex " << command_ << ": message box: " << message.value("text", "") << "\n";
    for (const Json& line : response.value("log", Json::array()))
        std::cerr << "qvarnex " << command_ << ": log: " << line.get<std::string>() << "\n";
    if (response.contains("error"))
        std::cerr << "qvarnex " << command_ << ": " << call << ": " << response["error"].get<std::string>() << "\n";
    else if (ResultOf(response) != S_OK)
        std::cerr << "qvarnex " << command_ << ": " << call << " returned " << response.value("hr_hex", "") << "\n";
}

bool ShorthandRun::Open()
{
    // The server places the files it writes beside the case (the problem
    // definition, curve files) by the folder of the path it is given; a bare
    // file name would put them at the root.
    failed_ = !CaseReadable(OpenCase(std::filesystem::absolute(line().positional[0]).string()));
    return !failed_;
}

Json ShorthandRun::Call(const std::string& method, Json args, bool required)
{
    Json response = Request(method, std::move(args));
    if (required && !Succeeded(response)) failed_ = true;
    responses_.push_back(response);
    return response;
}

int ShorthandRun::Finish()
{
    CloseCase();
    if (json_)
        for (const Json& response : responses_) std::cout << JsonLine(response) << "\n";
    return failed_ ? kExitFailed : kExitOk;
}

int RunCalculation(const std::string& command, const CommandLine& line, const std::string& method, const Json& args,
                   const std::function<void(const Json& out)>& print)
{
    ShorthandRun run(command, line);
    if (run.Open()) {
        const Json response = run.Call(method, args);
        if (ShorthandRun::Succeeded(response) && run.Tables()) print(response["out"]);
    }
    return run.Finish();
}

int UsageError(const std::string& command, const std::string& message)
{
    std::cerr << "qvarnex " << command << ": " << message << " (qvarnex " << command << " --help lists the flags)\n";
    return kExitUsage;
}

}  // namespace qvclient
