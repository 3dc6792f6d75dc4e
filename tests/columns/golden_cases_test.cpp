// Every cases/NAME.vxw is extracted and the calls the client receives, followed
// by the error log lines, are compared with cases/NAME.calls.jsonl. A fixture
// may steer the session with comment lines:
//   # qv-test: tubewise        the exchanger design client
//   # qv-test: named=ID        extract only block ID (named mode)
// Set QV_UPDATE_GOLDEN=1 to rewrite the expectations from the actual calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "harness/case_harness.h"
#include "support/fixture_lines.h"
#include "support/text_files.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::string OptionValue(const std::string& caseText, const std::string& option)
{
    for (const std::string& line : SplitLines(caseText)) {
        const std::string prefix = "# qv-test: " + option;
        if (line.rfind(prefix, 0) == 0) return line.size() > prefix.size() ? line.substr(prefix.size() + 1) : "1";
    }
    return {};
}

class GoldenCase : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, SendsTheExpectedCalls)
{
    const fs::path folder = QV_COLUMNS_CASES;
    const std::string caseText = ReadText((folder / (GetParam() + ".vxw")).string());
    std::vector<std::string> actual;
    {
        CaseHarness harness(caseText);
        ASSERT_EQ(harness.loadErrors(), "");
        harness.session().mode.isFromTubewise = !OptionValue(caseText, "tubewise").empty();
        actual = harness.Extract(OptionValue(caseText, "named"));
        for (const std::string& line : harness.LogLines()) actual.push_back("{\"log\": " + JsonString(line) + "}");
    }
    EXPECT_EQ(LiveSimulatorReferences(), 0);

    const fs::path expectedPath = folder / (GetParam() + ".calls.jsonl");
    if (std::getenv("QV_UPDATE_GOLDEN")) {
        std::ofstream out(expectedPath, std::ios::binary);
        for (const std::string& line : actual) out << line << '\n';
        return;
    }
    const std::vector<std::string> expected = ReadLines(expectedPath.string());
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        EXPECT_EQ(i < actual.size() ? actual[i] : "<none>", i < expected.size() ? expected[i] : "<none>")
            << GetParam() << " call " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCase, ::testing::ValuesIn(CaseNames(QV_COLUMNS_CASES)),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qv::test
