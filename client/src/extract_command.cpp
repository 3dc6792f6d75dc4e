#include <fstream>
#include <iostream>

#include "case_run.h"
#include "command_line.h"
#include "commands.h"
#include "flowsheet_json.h"
#include "progress.h"

namespace qvclient {
namespace {

const std::vector<FlagSpec> kExtractFlags = {
    {"calls", true},        {"blocks", true},         {"hier", true},         {"from-tubewise", false},
    {"from-tarsel", false}, {"refresh", false},       {"bypass-hier", false}, {"attach", false},
    {"answer", true},       {"working-folder", true}, {"registry", true},     {"target-program", true},
};

// The session settings each flag turns on, set before the case is opened.
struct FlagSetter {
    const char* flag;
    const char* method;
};
constexpr FlagSetter kFlagSetters[] = {
    {"from-tarsel", "setFromTarsel"}, {"refresh", "setRefreshPass"}, {"bypass-hier", "setBypassHier"}};

// Runs the requests of one extraction in order and keeps what they report.
class ExtractRun : public CaseRun {
public:
    using CaseRun::CaseRun;

    Json Flowsheet() const
    {
        Json result = flowsheet_.Result();
        for (const auto& item : report_.items()) result[item.key()] = item.value();
        return result;
    }
    const std::vector<Json>& calls() const { return calls_; }

protected:
    void Report(const std::string& call, const Json& response) override
    {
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
    }

private:
    FlowsheetBuilder flowsheet_;
    std::vector<Json> calls_;
    Json report_{{"results", Json::object()}, {"messages", Json::array()}, {"log", Json::array()}};
};

}  // namespace

int RunExtract(const std::vector<std::string>& args)
{
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kExtractFlags, line, error) || line.positional.size() != 1) {
        std::cerr << "qvarnex extract: " << (error.empty() ? "give one case file" : error) << "\n";
        return 2;
    }
    const std::string casePath = line.positional[0];

    Progress progress("starting");
    ExtractRun run(line);
    if (progress.active()) run.session().sink().SetObserver([&](const Json& r) { progress.Count(r); });

    for (const FlagSetter& setter : kFlagSetters)
        if (line.Has(setter.flag)) run.Request(setter.method, {{"Value", 1}});
    if (line.Has("hier")) run.Request("setHierList", {{"vHierList", line.List("hier")}});
    if (line.Has("blocks")) run.Request("setExtractedBlock", {{"vBlkID", line.List("blocks")}});

    progress.Stage("opening " + casePath);
    const HRESULT opened = run.OpenCase(casePath);
    HRESULT extracted = E_FAIL;
    if (CaseReadable(opened)) {
        progress.Stage("extracting");
        extracted = ResultOf(run.Request("GetFlowSheetData", Json::object()));
    }
    progress.Stage("closing");
    run.CloseCase();

    if (line.Has("calls")) {
        std::ofstream calls(line.Value("calls"));
        for (const Json& record : run.calls()) calls << JsonLine(record) << "\n";
        if (!calls) std::cerr << "qvarnex extract: cannot write " << line.Value("calls") << "\n";
    }
    std::cout << JsonPretty(run.Flowsheet());
    return extracted == S_OK ? 0 : 1;
}

}  // namespace qvclient
