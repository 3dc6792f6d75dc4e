#include "shorthand_run.h"

#include <filesystem>
#include <iostream>

namespace qvclient {
namespace {

const FlagSpec kCommonFlags[] = {
    {"registry", true},       {"answer", true},         {"working-folder", true}, {"attach", false},
    {"from-tubewise", false}, {"target-program", true}, {"json", false},
};

}  // namespace

std::vector<FlagSpec> ShorthandFlags(std::vector<FlagSpec> own)
{
    own.insert(own.end(), std::begin(kCommonFlags), std::end(kCommonFlags));
    return own;
}

bool ParseShorthand(const char* command, const std::vector<std::string>& args, const std::vector<FlagSpec>& own,
                    CommandLine& line)
{
    std::string error;
    if (!ParseCommandLine(args, ShorthandFlags(own), line, error) || line.positional.size() != 1) {
        UsageError(command, error.empty() ? "give one case file" : error);
        return false;
    }
    return true;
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
    return failed_ ? 1 : 0;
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
    std::cerr << "qvarnex " << command << ": " << message << "\n";
    return 2;
}

}  // namespace qvclient
