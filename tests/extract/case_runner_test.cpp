// Golden cases: each cases/NAME.vxw is loaded into the simulator stand-in and
// extracted through GetFlowSheetData into a recording data-extraction object;
// what the client saw is compared line by line with cases/NAME.calls.jsonl.
//
// Requests are comment lines of the case, run in order (one plain request when
// there are none); settings stay for the later requests, lists add entries:
//   # request: GetFlowSheetData tubewise=1 refresh=1 bypass-hier=1 hier=H1,H2
//              blocks=B1,H1.B2 attached=1 from-tarsel=1 fail-sink=AddStream no-simulator=1
// Output per request: {"request": ..., "hr": ...}, then the sink calls, then
// {"simulator": ...} for state-changing simulator calls, {"message": ...} for
// message boxes and, when the case has the comment line "# show: log", {"log": ...}
// for new error-log lines (most cases leave the missing-value warnings out).
//
// QV_UPDATE_EXPECTED=1 rewrites the expectation files from the actual output.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "log_folder.h"
#include "qv/extract/flowsheet.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"
#include "recording_sink.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty()) items.push_back(item);
    return items;
}

// The requests written in the case's comment lines.
std::vector<std::vector<std::string>> Requests(const fs::path& caseFile)
{
    std::vector<std::vector<std::string>> requests;
    const std::string marker = "# request:";
    for (const std::string& line : ReadLines(caseFile))
        if (line.rfind(marker, 0) == 0) requests.push_back(SplitList(line.substr(marker.size()), ' '));
    if (requests.empty()) requests.push_back({"GetFlowSheetData"});
    return requests;
}

bool ShowsLog(const fs::path& caseFile)
{
    const std::vector<std::string> lines = ReadLines(caseFile);
    return std::find(lines.begin(), lines.end(), "# show: log") != lines.end();
}

class CaseRunner {
public:
    explicit CaseRunner(const fs::path& caseFile) : showLog_(ShowsLog(caseFile))
    {
        ResetRunStatusChecked();
        sys::SetMessageBoxHandler([this](const sys::MessageBoxRequest& request) {
            output_.push_back("{\"message\": " + JsonString(request.text) + "}");
            return sys::MessageAnswer::Ok;
        });
        if (FAILED(sim::CreateSimulator(simhost_.Receive()))) {
            ADD_FAILURE() << "no simulator";
            return;
        }
        standIn_ = simhost_.As<sim::IVxwnStandIn>(sim::IID_IVxwnStandIn);
        BSTR path = sys::ToBstr(caseFile.string());
        BSTR errors = nullptr;
        const HRESULT loaded = standIn_->LoadCase(path, &errors);
        EXPECT_EQ(loaded, S_OK) << sys::FromBstr(errors);
        SysFreeString(path);
        SysFreeString(errors);
        simhost_->GetRootNode(session_.rootNode.Receive());
        session_.extractSink.Attach(&sink_, false);
    }

    ~CaseRunner()
    {
        session_.rootNode.Reset();
        session_.simhost.Reset();
        standIn_.Reset();
        simhost_.Reset();
        sys::SetMessageBoxHandler({});
        ResetRunStatusChecked();
    }

    void Run(const std::vector<std::string>& request)
    {
        for (std::size_t i = 1; i < request.size(); ++i) Apply(request[i]);
        session_.simhost = noSimulator_ ? nullptr : simhost_;
        const std::size_t logBefore = log_.LogLines().size();
        const HRESULT hr = GetFlowSheetData(session_);

        std::vector<std::string> messages;
        messages.swap(output_);
        output_.push_back("{\"request\": \"GetFlowSheetData\", \"hr\": " + std::to_string(hr) + "}");
        for (std::string& line : sink_.Take()) output_.push_back(std::move(line));
        BSTR calls = nullptr;
        standIn_->TakeRecordedCalls(&calls);
        for (const std::string& call : SplitList(sys::FromBstr(calls), '\n'))
            output_.push_back("{\"simulator\": " + call + "}");
        SysFreeString(calls);
        for (std::string& message : messages) output_.push_back(std::move(message));
        const std::vector<std::string> log = log_.LogLines();
        for (std::size_t i = logBefore; showLog_ && i < log.size(); ++i) output_.push_back("{\"log\": " + JsonString(log[i]) + "}");
        lines_.insert(lines_.end(), output_.begin(), output_.end());
        output_.clear();
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void Apply(const std::string& setting)
    {
        const std::size_t eq = setting.find('=');
        const std::string key = setting.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : setting.substr(eq + 1);
        const std::int32_t flag = value == "1" ? 1 : 0;
        if (key == "tubewise") session_.isFromTubewise = flag;
        else if (key == "refresh") session_.refreshPass = flag;
        else if (key == "bypass-hier") session_.bypassHier = flag;
        else if (key == "attached") session_.attachedToSession = flag;
        else if (key == "from-tarsel") session_.fromTarsel = flag;
        else if (key == "no-simulator") noSimulator_ = flag != 0;
        else if (key == "fail-sink") sink_.SetFailingCall(value);
        else if (key == "blocks") for (const std::string& b : SplitList(value, ',')) session_.extractBlockList.Add(b);
        else if (key == "hier") for (const std::string& h : SplitList(value, ',')) session_.hierList.Add(h);
        else ADD_FAILURE() << "unknown request setting " << setting;
    }

    bool showLog_;
    LogFolder log_;
    RecordingSink sink_;
    ComPtr<ISimhost> simhost_;
    ComPtr<sim::IVxwnStandIn> standIn_;
    CQueryVireo session_;
    bool noSimulator_ = false;
    std::vector<std::string> output_;
    std::vector<std::string> lines_;
};

std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(QV_EXTRACT_CASES))
        if (entry.path().extension() == ".vxw") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ExtractionCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ExtractionCase, SendsTheExpectedCalls)
{
    const fs::path base = fs::path(QV_EXTRACT_CASES) / GetParam();
    std::vector<std::string> actual;
    {
        CaseRunner runner(base.string() + ".vxw");
        for (const auto& request : Requests(base.string() + ".vxw")) runner.Run(request);
        actual = runner.lines();
    }
    EXPECT_EQ(sim::LiveReferences(), 0) << "simulator references left alive";

    const fs::path expectedFile = base.string() + ".calls.jsonl";
    if (std::getenv("QV_UPDATE_EXPECTED")) {
        std::ofstream out(expectedFile);
        for (const std::string& line : actual) out << line << "\n";
        return;
    }
    const std::vector<std::string> expected = ReadLines(expectedFile);
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string a = i < actual.size() ? actual[i] : "<nothing>";
        const std::string e = i < expected.size() ? expected[i] : "<nothing>";
        if (a != e) {
            ADD_FAILURE() << expectedFile.filename() << " line " << i + 1 << "\n  expected: " << e
                          << "\n  actual:   " << a;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractionCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace qv::test
