/*
 * Runs one extraction from the command line and prints the flowsheet as JSON. RunExtract turns
 * flags into session settings, opens the case, requests the flowsheet data, closes the case and
 * only then writes output. Responses reach ExtractRun::Keep, which stores the raw records and
 * feeds the same records to a FlowsheetBuilder, so the call list and the flowsheet come from one
 * pass. Settings must be requested before the open. The exit code reports success only when the
 * extraction returned S_OK, the chosen blocks were sent and any calls file was written.
 */
#include <iostream>
#include <optional>

#include "case_names.h"
#include "case_run.h"
#include "command_line.h"
#include "commands.h"
#include "flowsheet_json.h"
#include "output_file.h"
#include "progress.h"

namespace qvclient {
namespace {

std::vector<FlagSpec> ExtractFlags()
{
    std::vector<FlagSpec> flags = {
        {"calls", "FILE",
         "also writes every data-extraction call, one JSON line each, in the session protocol's form (- for stdout, "
         "before the flowsheet)"},
        {"blocks", "IDS",
         "extracts only these blocks with their streams and utilities: comma-separated ids (repeatable); dotted "
         "ids such as H1.B1 reach into hierarchy blocks"},
        {"hier", "NAMES", "the hierarchy blocks whose insides are extracted: comma-separated names (repeatable)"},
        {"from-tarsel", nullptr, "as the heat-integration client asks: setFromTarsel(1) before the open"},
        {"refresh", nullptr, "a refresh of a case extracted before: setRefreshPass(1)"},
        {"bypass-hier", nullptr, "hierarchy blocks are not looked into: setBypassHier(1)"},
        {"compact", nullptr, "writes the flowsheet JSON on one line instead of indented"},
    };
    for (FlagSpec& flag : CaseFlags()) flags.push_back(flag);
    return flags;
}

// The session settings each flag turns on, set before the case is opened.
struct FlagSetter {
    // Looked up with CommandLine::Has, so it must equal the name in ExtractFlags, without dashes.
    const char* flag;
    const char* method;
};
constexpr FlagSetter kFlagSetters[] = {
    {"from-tarsel", "setFromTarsel"}, {"refresh", "setRefreshPass"}, {"bypass-hier", "setBypassHier"}};

// Runs the requests of one extraction in order and keeps what they report.
class ExtractRun : public CaseRun {
public:
    explicit ExtractRun(const CommandLine& line) : CaseRun("extract", line) {}

    Json Flowsheet() const
    {
        // The report members go after the builder's lists. Their keys (results, messages, log,
        // errors) differ from the builder's, so the copy overwrites nothing.
        Json result = flowsheet_.Result();
        for (const auto& item : report_.items()) result[item.key()] = item.value();
        return result;
    }
    const std::vector<Json>& calls() const { return calls_; }

protected:
    void Keep(const std::string& call, const Json& response) override
    {
        // A response without a "sink" member yields the empty default and adds nothing.
        for (const Json& record : response.value("sink", Json::array())) {
            calls_.push_back(record);
            flowsheet_.Add(record);
        }
        for (const char* channel : {"messages", "log"})
            for (const Json& item : response.value(channel, Json::array())) report_[channel].push_back(item);
        // Keyed by method name, so a repeated call replaces its earlier result. The lookup is on a
        // const object and cannot create a member: a response with "hr" must carry "hr_hex" too.
        if (response.contains("hr")) report_["results"][call] = response["hr_hex"];
        if (response.contains("error")) report_["errors"].push_back(call + ": " + response["error"].get<std::string>());
    }

private:
    FlowsheetBuilder flowsheet_;
    std::vector<Json> calls_;
    // "errors" is left out here on purpose of the output: Keep creates it at the first error,
    // while the other three appear even when empty.
    Json report_{{"results", Json::object()}, {"messages", Json::array()}, {"log", Json::array()}};
};

// The chosen blocks the extraction did not send (a hierarchy block counts as
// sent when one of its blocks was), each told with the nearest names the case has.
bool AllChosenBlocksSent(ExtractRun& run, const Json& flowsheet)
{
    const std::vector<std::string> sent = BlockNames(flowsheet);
    std::vector<std::string> missing;
    for (const std::string& id : run.line().List("blocks"))
        if (!NamesObject(sent, id)) missing.push_back(id);
    if (missing.empty()) return true;
    // Names from the whole case are fetched only once something is missing, because the restricted
    // extraction holds just the blocks that were sent and could not suggest others.
    const std::vector<std::string> names = BlockNames(run.WholeFlowsheet());
    for (const std::string& id : missing) run.Tell(UnknownName("block", id, names));
    return false;
}

int RunExtract(const CommandLine& line)
{
    // Prepared before the session exists, so an unusable path ends the command without opening the
    // case. For "-" the optional stays empty and the calls go to standard output further down.
    std::optional<OutputFile> calls;
    if (line.Has("calls") && line.Value("calls") != "-") {
        calls.emplace(line.Value("calls"));
        if (!calls->problem().empty()) {
            std::cerr << "qvarnex extract: " << calls->problem() << "\n";
            return kExitFailed;
        }
    }
    // Relies on the CASE argument being present, as the command's spec declares it.
    const std::string casePath = line.positional[0];

    Progress progress("starting");
    ExtractRun run(line);
    // The observer holds a reference to progress, which is declared before run and therefore
    // destroyed after it.
    if (progress.active()) run.session().sink().SetObserver([&](const Json& r) { progress.Count(r); });

    for (const FlagSetter& setter : kFlagSetters)
        if (line.Has(setter.flag)) run.Request(setter.method, {{"Value", 1}});
    if (line.Has("hier")) run.Request("setHierList", {{"vHierList", line.List("hier")}});
    if (line.Has("blocks")) run.Request("setExtractedBlock", {{"vBlkID", line.List("blocks")}});

    progress.Stage("opening " + casePath);
    const HRESULT opened = run.OpenCase(casePath);
    // Starts as a failure, so a case that cannot be read ends with the failing exit code although
    // no extraction was requested.
    HRESULT extracted = E_FAIL;
    if (CaseReadable(opened)) {
        progress.Stage("extracting");
        extracted = ResultOf(run.Request("GetFlowSheetData", Json::object()));
    }
    progress.Stage("closing");
    // Reached whether or not the open succeeded.
    run.CloseCase();
    progress.Done();

    // A copy taken now, so requests made by the block check below cannot change what is printed.
    const Json flowsheet = run.Flowsheet();
    // The block check runs only after S_OK; otherwise every chosen block might be reported as
    // unknown when the extraction itself had failed. Other success codes, such as S_FALSE, count
    // as failure here.
    bool ok = extracted == S_OK && AllChosenBlocksSent(run, flowsheet);
    if (calls) {
        std::string lines;
        for (const Json& record : run.calls()) lines += JsonLine(record) + "\n";
        // A failed write changes the exit code but does not hold back the flowsheet.
        if (!calls->Write(lines)) {
            run.Tell(calls->problem());
            ok = false;
        }
    } else if (line.Value("calls") == "-") {
        // "-" is standard output (the calls come before the flowsheet), as for most tools.
        for (const Json& record : run.calls()) std::cout << JsonLine(record) << "\n";
    }
    // JsonPretty ends with its own line break and JsonLine does not.
    std::cout << (line.Has("compact") ? JsonLine(flowsheet) + "\n" : JsonPretty(flowsheet));
    return ok ? kExitOk : kExitFailed;
}

}  // namespace

CommandSpec ExtractCommand()
{
    return {"extract",
            "extracts a case as flowsheet JSON on stdout",
            "Opens the case, runs GetFlowSheetData and writes the streams, blocks, connections and utilities the "
            "server sent as flowsheet JSON (docs/flowsheet-json.md) on stdout. The server's messages and the "
            "warnings and errors of its log are written to stderr.",
            "CASE",
            kCaseHelp,
            ExtractFlags(),
            {"qvarnex extract examples/plant.vxw > plant.json",
             "qvarnex extract examples/plant.vxw --blocks E1,PREHEAT",
             "qvarnex extract examples/flowsheet/two_level_hierarchy.vxw --calls calls.jsonl"},
            RunExtract};
}

}  // namespace qvclient
