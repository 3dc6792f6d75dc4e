#include "case_run.h"

#include <algorithm>

#include "commands.h"

namespace qvclient {

std::vector<FlagSpec> CaseFlags()
{
    return {
        {"registry", "FILE", "the registry file in use (default: $QVARNEX_REGISTRY, else $HOME/.qvarnex/registry.reg)"},
        {"answer", "ANSWER",
         "how a message box that asks is answered: ok or cancel, one answer per box in turn over the run "
         "(repeatable; default ok)",
         "ok|cancel"},
        {"working-folder", "DIR", "the folder the open is given when it asks for a working folder"},
        {"attach", nullptr,
         "starts a simulator holding the case and hands it over (InitQueryVireoSimhostContext); the simulator "
         "is left open at the end"},
        {"from-tubewise", nullptr,
         "opens as the exchanger design client does (isFromTubewise 1): a case in a folder that cannot be "
         "written is copied into a working folder"},
        {"target-program", "TEXT", "what the client answers when the server asks for its target program"},
    };
}

HRESULT ResultOf(const Json& response) { return response.value("hr", static_cast<HRESULT>(E_FAIL)); }

bool CaseReadable(HRESULT opened) { return opened == S_OK || opened == -105 || opened == -106; }

CaseRun::CaseRun(const CommandLine& line)
    : line_(line), session_(line.Value("target-program")), answers_(line.List("answer"))
{
    UseRegistry(line.Value("registry"));
}

Json CaseRun::Request(const std::string& call, Json args, Json folders)
{
    Json request{{"call", call}, {"args", std::move(args)}, {"answers", answers_}, {"folders", std::move(folders)}};
    Json response = session_.Handle(request);
    const std::size_t shown = response.value("messages", Json::array()).size();
    answers_.erase(answers_.begin(), answers_.begin() + std::min(shown, answers_.size()));
    Report(call, response);
    return response;
}

HRESULT CaseRun::OpenCase(const std::string& casePath)
{
    const int fromTubewise = line_.Has("from-tubewise") ? 1 : 0;
    Json folders = Json::array();
    if (line_.Has("working-folder")) folders.push_back(line_.Value("working-folder"));
    if (!line_.Has("attach"))
        return ResultOf(
            Request("InitQueryVireo", {{"bFileName", casePath}, {"isFromTubewise", fromTubewise}}, folders));
    if (ResultOf(Request("$simulator.start", {{"path", casePath}})) != S_OK) return E_FAIL;
    return ResultOf(
        Request("InitQueryVireoSimhostContext",
                {{"lpSimhostContext", "$simulator"}, {"vxName", casePath}, {"isFromTubewise", fromTubewise}}, folders));
}

void CaseRun::CloseCase()
{
    Request("EndVXCase", {{"isStartedByVarnex", line_.Has("attach") ? 1 : 0}});
    Request("$release", Json::object());
}

}  // namespace qvclient
