#include "shorthand_run.h"

#include <filesystem>
#include <iostream>

#include "commands.h"

namespace qvclient {
namespace {

const FlagSpec kCommonFlags[] = {
    {"registry", true}, {"answer", true},         {"working-folder", true}, {"attach", false},
    {"from-tubewise", false}, {"target-program", true}, {"json", false},
};

// The open results after which the case can still be read.
bool CaseReadable(HRESULT hr) { return hr == S_OK || hr == -105 || hr == -106; }

HRESULT Hr(const Json& response) { return response.value("hr", static_cast<HRESULT>(E_FAIL)); }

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

bool ShorthandRun::Succeeded(const Json& response) { return !response.contains("error") && Hr(response) == S_OK; }

ShorthandRun::ShorthandRun(std::string command, const CommandLine& line)
    : command_(std::move(command)),
      line_(line),
      json_(line.Has("json")),
      session_(line.Value("target-program")),
      answers_(line.List("answer"))
{
    // The object is created at the first request, after the registry is set.
    UseRegistry(line.Value("registry"));
}

Json ShorthandRun::Request(const std::string& call, Json args, Json folders)
{
    Json request{{"call", call}, {"args", std::move(args)}, {"answers", answers_}, {"folders", std::move(folders)}};
    Json response = session_.Handle(request);
    // The answers are used in turn over the whole run.
    const std::size_t shown = response.value("messages", Json::array()).size();
    answers_.erase(answers_.begin(), answers_.begin() + std::min(shown, answers_.size()));
    for (const Json& message : response.value("messages", Json::array()))
        std::cerr << "qvarnex " << command_ << ": message box: " << message.value("text", "") << "\n";
    for (const Json& line : response.value("log", Json::array()))
        std::cerr << "qvarnex " << command_ << ": log: " << line.get<std::string>() << "\n";
    if (response.contains("error"))
        std::cerr << "qvarnex " << command_ << ": " << call << ": " << response["error"].get<std::string>() << "\n";
    else if (Hr(response) != S_OK)
        std::cerr << "qvarnex " << command_ << ": " << call << " returned " << response.value("hr_hex", "") << "\n";
    return response;
}

bool ShorthandRun::Open()
{
    // The server places the files it writes beside the case (the problem
    // definition, curve files) by the folder of the path it is given; a bare
    // file name would put them at the root.
    const std::string casePath = std::filesystem::absolute(line_.positional[0]).string();
    const int fromTubewise = line_.Has("from-tubewise") ? 1 : 0;
    Json folders = Json::array();
    if (line_.Has("working-folder")) folders.push_back(line_.Value("working-folder"));
    HRESULT opened = E_FAIL;
    if (line_.Has("attach")) {
        if (Hr(Request("$simulator.start", {{"path", casePath}})) == S_OK)
            opened = Hr(Request("InitQueryVireoSimhostContext",
                                {{"lpSimhostContext", "$simulator"}, {"vxName", casePath}, {"isFromTubewise", fromTubewise}},
                                folders));
    } else {
        opened = Hr(Request("InitQueryVireo", {{"bFileName", casePath}, {"isFromTubewise", fromTubewise}}, folders));
    }
    failed_ = !CaseReadable(opened);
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
    Request("EndVXCase", {{"isStartedByVarnex", line_.Has("attach") ? 1 : 0}});
    Request("$release", Json::object());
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
