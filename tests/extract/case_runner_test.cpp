// Golden cases: each cases/NAME.vxw is loaded into the simulator stand-in and
// extracted through GetFlowSheetData into a recording data-extraction object;
// what the client saw is compared line by line with cases/NAME.calls.jsonl
// (the request and settings syntax is described in case_files.h).
// Output per request: {"request": ..., "hr": ...}, then the sink calls, then
// {"simulator": ...} for state-changing simulator calls, {"message": ...} for
// message boxes and, with "# show: log", {"log": ...} for new error-log lines.
//
// QV_UPDATE_EXPECTED=1 rewrites the expectation files from the actual output.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "case_files.h"
#include "qv/extract/flowsheet.h"
#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"
#include "recording_sink.h"
#include "support/fixture_lines.h"
#include "support/log_folder.h"
#include "support/text_files.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Runs the requests of one case, in order, against one simulator and one session. Whatever a
// request sets in the session, the sink or noSimulator_ is still there for the next one, so the
// order of the Run calls matters.
class CaseRunner {
public:
    explicit CaseRunner(const fs::path& caseFile) : showLog_(ShowsLog(caseFile))
    {
        ResetRunStatusChecked();
        // The handler answers at once, so a message box does not hold up the run. It captures
        // this, so the destructor has to remove it before output_ is gone.
        sys::SetMessageBoxHandler([this](const sys::MessageBoxRequest& request) {
            output_.push_back("{\"message\": " + JsonString(request.text) + "}");
            return sys::MessageAnswer::Ok;
        });
        if (FAILED(sim::CreateSimulator(simhost_.Receive()))) {
            ADD_FAILURE() << "no simulator";
            return;
        }
        standIn_ = simhost_.As<sim::IVxwnStandIn>(sim::IID_IVxwnStandIn);
        Bstr errors;
        const HRESULT loaded = standIn_->LoadCase(Bstr(caseFile.string()).Get(), errors.Receive());
        EXPECT_EQ(loaded, S_OK) << errors.Text();
        simhost_->GetRootNode(session_.connection.rootNode.Receive());
        session_.extractSink.Attach(&sink_, false);
    }

    // The simulator pointers are released here, while the message box handler is still in place,
    // and the handler is removed before the members it writes to are destroyed.
    ~CaseRunner()
    {
        session_.connection.rootNode.Reset();
        session_.connection.simhost.Reset();
        standIn_.Reset();
        simhost_.Reset();
        sys::SetMessageBoxHandler({});
        ResetRunStatusChecked();
    }

    void Run(const RequestSettings& settings)
    {
        for (const auto& [key, value] : settings) Apply(key, value);
        // Set anew for each request: simhost_ itself is kept, so a later "no-simulator=0" gives
        // the session its simulator back.
        session_.connection.simhost = noSimulator_ ? nullptr : simhost_;
        const std::size_t logBefore = log_.LogLines().size();
        const HRESULT hr = GetFlowSheetData(session_);

        std::vector<std::string> messages;
        // Messages land in output_ while the extraction runs, before the request line can be
        // written. They are moved aside so that the request line comes first and they follow the
        // simulator calls. A message raised while the case was loading shows up with the first
        // request.
        messages.swap(output_);
        // The result is written as a signed decimal: S_OK gives 0 and a failure code a negative
        // number.
        output_.push_back("{\"request\": \"GetFlowSheetData\", \"hr\": " + std::to_string(hr) + "}");
        for (std::string& line : FixtureLines(sink_.TakeRecords())) output_.push_back(std::move(line));
        Bstr calls;
        standIn_->TakeRecordedCalls(calls.Receive());
        for (const std::string& call : SplitList(calls.Text(), '\n'))
            output_.push_back("{\"simulator\": " + call + "}");
        for (std::string& message : messages) output_.push_back(std::move(message));
        const std::vector<std::string> log = log_.LogLines();
        // Starts at the line count taken before the extraction, so lines from loading or from
        // earlier requests are not repeated. Without showLog_ the loop ends at once.
        for (std::size_t i = logBefore; showLog_ && i < log.size(); ++i)
            output_.push_back("{\"log\": " + JsonString(log[i]) + "}");
        lines_.insert(lines_.end(), output_.begin(), output_.end());
        output_.clear();
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    // A flag is set by "1" and cleared by any other value, so "refresh=0" undoes an earlier
    // "refresh=1". The two lists only grow. An unknown key fails the test, but the request still
    // runs.
    void Apply(const std::string& key, const std::string& value)
    {
        const bool flag = value == "1";
        if (key == "tubewise") session_.mode.isFromTubewise = flag;
        else if (key == "refresh") session_.mode.refreshPass = flag;
        else if (key == "bypass-hier") session_.mode.bypassHier = flag;
        else if (key == "attached") session_.mode.attachedToSession = flag;
        else if (key == "from-tarsel") session_.mode.fromTarsel = flag;
        else if (key == "no-simulator") noSimulator_ = flag;
        else if (key == "fail-sink") sink_.SetFailingCall(value);
        else if (key == "blocks")
            for (const std::string& b : SplitList(value, ',')) session_.extraction.extractBlockList.Add(b);
        else if (key == "hier")
            for (const std::string& h : SplitList(value, ',')) session_.extraction.hierList.Add(h);
        else ADD_FAILURE() << "unknown request setting " << key;
    }

    bool showLog_;
    LogFolder log_;
    qvclient::RecordingSink sink_{{}, qvclient::ArgumentForms::Checked};
    ComPtr<ISimhost> simhost_;
    ComPtr<sim::IVxwnStandIn> standIn_;
    // Declared after sink_ and therefore destroyed before it, so the sink outlives the session
    // that was given its address.
    CQueryVireo session_;
    bool noSimulator_ = false;
    std::vector<std::string> output_;
    std::vector<std::string> lines_;
};

class ExtractionCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ExtractionCase, SendsTheExpectedCalls)
{
    const fs::path base = fs::path(QV_EXTRACT_CASES) / GetParam();
    std::vector<std::string> actual;
    {
        // The runner lives in its own block because its destructor must have released the
        // simulator before the live references are counted below.
        CaseRunner runner(base.string() + ".vxw");
        for (const auto& request : Requests(base.string() + ".vxw")) runner.Run(request);
        actual = runner.lines();
    }
    EXPECT_EQ(sim::LiveReferences(), 0) << "simulator references left alive";

    const fs::path expectedFile = base.string() + ".calls.jsonl";
    // Only the presence of the variable counts, so even "0" rewrites the file. The comparison is
    // then skipped, but failures recorded during the run still fail the test.
    if (std::getenv("QV_UPDATE_EXPECTED")) {
        std::ofstream out(expectedFile);
        for (const std::string& line : actual) out << line << "\n";
        return;
    }
    const std::vector<std::string> expected = ReadLines(expectedFile.string());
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

INSTANTIATE_TEST_SUITE_P(Cases, ExtractionCase, ::testing::ValuesIn(CaseNames(QV_EXTRACT_CASES)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // Googletest takes only letters, digits and underscores in a
                             // parameter name and wants each name once, so two cases must differ
                             // in more than punctuation: "a-b" and "a_b" would both become "a_b".
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
}  // namespace qv::test
