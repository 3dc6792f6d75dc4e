/*
 * Carries one case through a client session. The constructor prepares the run folder and registry;
 * OpenCase then picks the way to open, and its requests, like a command's own, go through Request,
 * which spends the queued answers, prints what the response reports and passes it to Keep.
 * CloseCase acts on openTried_, which OpenCase sets. WholeFlowsheet opens the case again by
 * casePath_, so it needs an earlier OpenCase and sends its calls through Quietly.
 */
#include "case_run.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "commands.h"
#include "flowsheet_json.h"
#include "output_file.h"
#include "progress.h"

namespace qvclient {

const FlagSpec kLogFolderFlag = {
    "log-folder", "DIR",
    "the temporary folder of the run, which holds the server's error log QVERROR.LOG and the property "
    "library's run files, kept after the run (default: a fresh folder of the run's own, removed at its end)"};

std::vector<FlagSpec> CaseFlags()
{
    return {
        {"registry", "FILE", "the registry file in use (default: $QVARNEX_REGISTRY, else $HOME/.qvarnex/registry.reg)"},
        {"answer", "ANSWER",
         "how a message box that asks is answered: ok or cancel, one answer per box in turn over the run "
         "(repeatable; default ok)",
         "ok|cancel"},
        {"working-folder", "DIR",
         "the folder the open is given when it asks for a working folder; a calculation on a case in a folder "
         "that cannot be written works on a copy of the case there"},
        {"attach", nullptr,
         "starts a simulator holding the case and hands it over (InitQueryVireoSimhostContext); the simulator "
         "is left open at the end"},
        {"from-tubewise", nullptr,
         "opens as the exchanger design client does (isFromTubewise 1): a case in a folder that cannot be "
         "written is copied into a working folder"},
        {"target-program", "TEXT", "what the client answers when the server asks for its target program"},
        kLogFolderFlag,
    };
}

HRESULT ResultOf(const Json& response) { return response.value("hr", static_cast<HRESULT>(E_FAIL)); }

bool CaseReadable(HRESULT opened) { return opened == S_OK || opened == -105 || opened == -106; }

std::string OneLine(std::string text)
{
    // Each line-end character becomes its own blank, so "a\r\nb" comes out with two blanks between
    // a and b.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// `line` is kept as a reference, so the parsed command line must outlive the run. A folder error
// is told here but does not end the construction.
CaseRun::CaseRun(std::string command, const CommandLine& line)
    : command_(std::move(command)), line_(line), folder_(line.Value("log-folder")),
      session_(line.Value("target-program")), answers_(line.List("answer"))
{
    if (!folder_.error().empty()) Tell(folder_.error());
    UseRegistry(line.Value("registry"));
}

void CaseRun::Tell(const std::string& text) const
{
    ClearProgressLine();
    std::cerr << "qvarnex " << command_ << ": " << text << "\n";
}

void CaseRun::Keep(const std::string&, const Json&) {}

void CaseRun::Report(const std::string& call, const Json& response) const
{
    // The simulator's own reason for a call it refused (a case it cannot
    // read, a file it cannot write), once even when asked twice.
    std::string last;
    for (const Json& record : response.value("simulator", Json::array()))
        if (record.contains("error") && record["error"] != last) {
            last = record["error"].get<std::string>();
            Tell("simulator: " + OneLine(last));
        }
    for (const Json& message : response.value("messages", Json::array()))
        Tell("message box: " + OneLine(message.value("text", "")));
    for (const Json& line : response.value("log", Json::array())) Tell("log: " + line.get<std::string>());
    // An error text stands in for the result code, so a refused request gives one line, not two.
    // Without it every result other than S_OK is told, including the -105 and -106 that
    // CaseReadable accepts.
    if (response.contains("error")) Tell(call + ": " + response["error"].get<std::string>());
    else if (ResultOf(response) != S_OK) Tell(call + " returned " + response.value("hr_hex", ""));
}

Json CaseRun::Request(const std::string& call, Json args, Json folders)
{
    Json request{{"call", call}, {"args", std::move(args)}, {"answers", answers_}, {"folders", std::move(folders)}};
    Json response = session_.Handle(request);
    // Each recorded message box has used up one answer. With three answers queued and two boxes
    // shown, one stays for the next request; with one answer and two boxes, the minimum keeps the
    // erase inside the list.
    const std::size_t shown = response.value("messages", Json::array()).size();
    answers_.erase(answers_.begin(), answers_.begin() + std::min(shown, answers_.size()));
    Report(call, response);
    Keep(call, response);
    return response;
}

Json CaseRun::Quietly(const std::string& call, Json args)
{
    // The empty answer list leaves answers_ untouched, so a quiet request cannot use up an answer
    // meant for a later box.
    return session_.Handle(Json{{"call", call}, {"args", std::move(args)}, {"answers", Json::array()}});
}

HRESULT CaseRun::OpenCase(const std::string& casePath, bool writesBesideCase)
{
    std::error_code ignored;
    // Normalising works on the text alone: from /work, "runs/../a.vxw" becomes /work/a.vxw. The
    // absolute path also gives the folder check below a parent folder to test.
    casePath_ = std::filesystem::absolute(casePath, ignored).lexically_normal().string();
    int fromTubewise = line_.Has("from-tubewise") ? 1 : 0;
    Json folders = Json::array();
    if (line_.Has("working-folder")) folders.push_back(line_.Value("working-folder"));
    if (writesBesideCase && fromTubewise == 0) {
        const std::string folder = std::filesystem::path(casePath_).parent_path().string();
        const std::string problem = CannotWriteInto(folder);
        // A working folder helps only when the server opens the file itself; under --attach an
        // unwritable case folder fails even if --working-folder is given. Returning here leaves
        // openTried_ false, so CloseCase sends nothing.
        if (!problem.empty() && (line_.Has("attach") || !line_.Has("working-folder"))) {
            Tell(problem + "; the calculations write their files beside the case: give --working-folder DIR to "
                           "work on a copy of the case there");
            return E_FAIL;
        }
        // The server copies the case into the working folder it is given.
        if (!problem.empty()) fromTubewise = 1;
    }
    Json opened;
    if (!line_.Has("attach")) {
        opened = Request("InitQueryVireo", {{"bFileName", casePath_}, {"isFromTubewise", fromTubewise}}, folders);
    } else {
        if (ResultOf(Request("$simulator.start", {{"path", casePath_}})) != S_OK) return E_FAIL;
        opened = Request("InitQueryVireoSimhostContext",
                         {{"lpSimhostContext", "$simulator"}, {"vxName", casePath_}, {"isFromTubewise", fromTubewise}},
                         folders);
    }
    // A refused request (no object could be made) leaves nothing to close.
    openTried_ = !opened.contains("error");
    // An open that came back with a failing code still counts as tried, so CloseCase ends and
    // releases it too.
    return ResultOf(opened);
}

void CaseRun::CloseCase()
{
    if (!openTried_) return;
    Request("EndVXCase", {{"isStartedByVarnex", line_.Has("attach") ? 1 : 0}});
    Request("$release", Json::object());
}

}  // namespace qvclient

namespace qvclient {

Json CaseRun::WholeFlowsheet()
{
    FlowsheetBuilder flowsheet;
    // Drops the object held so far, so that the records gathered below come from a new one.
    Quietly("$release", Json::object());
    // The calls must run in this order: open, extract, end, release. The first element spells out
    // the pair type because the bare braces after it give the compiler nothing to deduce it from.
    // Results are not checked, so a failed call just adds whatever records it delivered.
    for (const auto& [call, args] :
         {std::pair<const char*, Json>{"InitQueryVireo", {{"bFileName", casePath_}, {"isFromTubewise", 0}}},
          {"GetFlowSheetData", Json::object()},
          {"EndVXCase", {{"isStartedByVarnex", 0}}},
          {"$release", Json::object()}})
        for (const Json& record : Quietly(call, args).value("sink", Json::array())) flowsheet.Add(record);
    return flowsheet.Result();
}

}  // namespace qvclient
