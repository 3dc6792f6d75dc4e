#include <fstream>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "flowsheet_json.h"
#include "progress.h"
#include "session.h"

namespace qvclient {
namespace {

const std::vector<FlagSpec> kExtractFlags = {
    {"calls", true},         {"blocks", true},      {"hier", true},        {"from-tubewise", false},
    {"from-tarsel", false},  {"refresh", false},    {"bypass-hier", false}, {"attach", false},
    {"answer", true},        {"working-folder", true}, {"registry", true}, {"target-program", true},
};

// The session settings each flag turns on, set before the case is opened.
struct FlagSetter {
    const char* flag;
    const char* method;
};
constexpr FlagSetter kFlagSetters[] = {
    {"from-tarsel", "setFromTarsel"}, {"refresh", "setRefreshPass"}, {"bypass-hier", "setBypassHier"}};

// Runs the requests of one extraction in order and keeps what they report.
class ExtractRun {
public:
    ExtractRun(Session& session, std::vector<std::string> answers) : session_(session), answers_(std::move(answers)) {}

    // One request; the unused answers go with it.
    Json Call(const std::string& call, Json args, Json folders = Json::array())
    {
        Json request{{"call", call}, {"args", std::move(args)}, {"answers", answers_}, {"folders", std::move(folders)}};
        Json response = session_.Handle(request);
        const std::size_t shown = response.value("messages", Json::array()).size();
        answers_.erase(answers_.begin(), answers_.begin() + std::min(shown, answers_.size()));
        for (const Json& record : response.value("sink", Json::array())) {
            calls_.push_back(record);
            flowsheet_.Add(record);
        }
        for (const char* channel : {"messages", "log"})
            for (const Json& item : response.value(channel, Json::array())) report_[channel].push_back(item);
        if (response.contains("hr")) report_["results"][call] = response["hr_hex"];
        if (response.contains("error")) {
            report_["errors"].push_back(call + ": " + response["error"].get<std::string>());
            std::cerr << "qvarnex extract: " << call << ": " << response["error"].get<std::string>() << "\n";
        }
        return response;
    }

    Json Flowsheet() const
    {
        Json result = flowsheet_.Result();
        for (const auto& item : report_.items()) result[item.key()] = item.value();
        return result;
    }
    const std::vector<Json>& calls() const { return calls_; }

private:
    Session& session_;
    std::vector<std::string> answers_;
    FlowsheetBuilder flowsheet_;
    std::vector<Json> calls_;
    Json report_{{"results", Json::object()}, {"messages", Json::array()}, {"log", Json::array()}};
};

HRESULT Hr(const Json& response) { return response.value("hr", static_cast<HRESULT>(E_FAIL)); }

// The open results after which the case can still be read.
bool CaseReadable(HRESULT hr) { return hr == S_OK || hr == -105 || hr == -106; }

}  // namespace

int RunExtract(const std::vector<std::string>& args)
{
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kExtractFlags, line, error) || line.positional.size() != 1) {
        std::cerr << "qvarnex extract: " << (error.empty() ? "give one case file" : error) << "\n";
        return 2;
    }
    UseRegistry(line.Value("registry"));
    const std::string casePath = line.positional[0];
    const bool attach = line.Has("attach");
    const int fromTubewise = line.Has("from-tubewise") ? 1 : 0;

    Progress progress("starting");
    Session session(line.Value("target-program"));
    if (progress.active()) session.sink().SetObserver([&](const Json& r) { progress.Count(r); });
    ExtractRun run(session, line.List("answer"));

    for (const FlagSetter& setter : kFlagSetters)
        if (line.Has(setter.flag)) run.Call(setter.method, {{"Value", 1}});
    if (line.Has("hier")) run.Call("setHierList", {{"vHierList", line.List("hier")}});
    if (line.Has("blocks")) run.Call("setExtractedBlock", {{"vBlkID", line.List("blocks")}});

    progress.Stage("opening " + casePath);
    Json folders = Json::array();
    if (line.Has("working-folder")) folders.push_back(line.Value("working-folder"));
    HRESULT opened = E_FAIL;
    if (attach) {
        if (Hr(run.Call("$simulator.start", {{"path", casePath}})) == S_OK)
            opened = Hr(run.Call("InitQueryVireoSimhostContext",
                                 {{"lpSimhostContext", "$simulator"}, {"vxName", casePath}, {"isFromTubewise", fromTubewise}},
                                 folders));
    } else {
        opened = Hr(run.Call("InitQueryVireo", {{"bFileName", casePath}, {"isFromTubewise", fromTubewise}}, folders));
    }
    HRESULT extracted = E_FAIL;
    if (CaseReadable(opened)) {
        progress.Stage("extracting");
        extracted = Hr(run.Call("GetFlowSheetData", Json::object()));
    }
    progress.Stage("closing");
    run.Call("EndVXCase", {{"isStartedByVarnex", attach ? 1 : 0}});
    run.Call("$release", Json::object());

    if (line.Has("calls")) {
        std::ofstream calls(line.Value("calls"));
        for (const Json& record : run.calls()) calls << JsonLine(record) << "\n";
        if (!calls) std::cerr << "qvarnex extract: cannot write " << line.Value("calls") << "\n";
    }
    std::cout << JsonPretty(run.Flowsheet());
    return extracted == S_OK ? 0 : 1;
}

}  // namespace qvclient
