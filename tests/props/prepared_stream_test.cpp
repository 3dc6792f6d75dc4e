// Repeated calculations on one stream: while the case is as it was, what
// gathering and the options left in the bridge serves the next calculation
// (the library sees the same fluid without the stream being read again); the
// stream is read again once the case has run, and on every calculation while
// its inputs have changed since the run or while preparing it logs anything.
#include "props_test_support.h"
#include "spy_simulator.h"
#include "support/case_lines.h"

namespace qv::test {
namespace {

std::string StreamIntoBlock(const std::string& dataStatus = "")
{
    return dataStatus + StreamS1() +
           "Data\\Streams\\S1\\Ports\\DEST\\B1\n"
           "Data\\Streams\\S1\\Input\\NPHASE\\MIXED = \"2\"\n"
           "Data\\Streams\\S1\\Input\\FREE_WATER\\MIXED = \"YES\"\n"
           "Data\\Streams\\S1\\Input\\MAXIT\\MIXED = 45\n" +
           BlockPropertyOptionLines("B1") + "Data\\Blocks\\B1\\Input\\BLKOPFREWAT = \"YES\"\n";
}

class PreparedStream : public PropsTest {
protected:
    HRESULT Flash()
    {
        double t = 300.0, p = 1e5, v = 0.0, h = 0.0;
        return object->FlashStream(Bstr("S1").Get(), &t, &p, &v, &h, 0.0, 2);
    }
    // Gathering asks the library for the molecular weights every time it reads the stream.
    int StreamReads() { return fake->calls["GETPARAMETER"]; }
};

TEST_F(PreparedStream, TheNextCalculationGivesTheLibraryTheSameFluidWithoutReadingTheStream)
{
    OpenCase(StreamIntoBlock());
    ASSERT_EQ(Flash(), S_OK);
    ASSERT_EQ(StreamCurve("S1", {0, 0, 0, 0, 0}, 10), S_OK);
    const int reads = StreamReads();
    const FakeLibraryScript::Fluid first = fake->flashCalls.back().fluid;
    const FakeLibraryScript::Options firstOptions = fake->options.back();
    ASSERT_EQ(Flash(), S_OK);
    ASSERT_EQ(StreamCurve("S1", {0, 0, 0, 0, 0}, 10), S_OK);
    EXPECT_EQ(StreamReads(), reads);
    const FakeLibraryScript::Fluid& again = fake->flashCalls.back().fluid;
    EXPECT_EQ(again.moleFlows, first.moleFlows);
    EXPECT_EQ(again.phaseCode, 12);  // two phases and free water, from the stream and its block
    EXPECT_EQ(again.phaseCode, first.phaseCode);
    EXPECT_EQ(again.singlePhase, first.singlePhase);
    EXPECT_EQ(again.maxIterations, 45);
    EXPECT_EQ(again.tolerance, first.tolerance);
    EXPECT_EQ(again.optionIndex, first.optionIndex);
    EXPECT_EQ(fake->options.back().optionSet, firstOptions.optionSet);
    EXPECT_TRUE(NewLogLines().empty());
}

TEST_F(PreparedStream, TheStreamIsReadAgainOnceTheCaseHasRun)
{
    OpenCase(StreamIntoBlock());
    ComPtr<ISimhost> simulator = SpySimulator::Get().TakeLastCreated();
    ASSERT_TRUE(simulator);
    ASSERT_EQ(Flash(), S_OK);
    const int reads = StreamReads();
    ASSERT_EQ(simulator->RunCase(), S_OK);  // a new run time stamp
    ASSERT_EQ(Flash(), S_OK);
    EXPECT_EQ(StreamReads(), reads + 1);
}

TEST_F(PreparedStream, AnotherCaseWithTheSameRunTimeStampHasItsStreamReadAgain)
{
    OpenCase(StreamIntoBlock());
    ASSERT_EQ(Flash(), S_OK);
    std::string other = StreamIntoBlock();
    other.replace(other.find("CH4 = 0.01"), 10, "CH4 = 0.02");
    OpenCase(other, "other.vxw");
    ASSERT_EQ(Flash(), S_OK);
    EXPECT_EQ(fake->flashCalls.back().fluid.moleFlows[0], 0.02);
}

TEST_F(PreparedStream, AStreamIsReadOnEveryCalculationWhileTheCaseMustRunOrItLogs)
{
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"inputs changed since the run", StreamIntoBlock("Data @status=2097152\n")},
        {"a stream that meets no block", StreamS1()},  // "Using global property options" every time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenCase(c.text);
        ASSERT_EQ(Flash(), S_OK);
        const std::vector<std::string> logged = NewLogLines();
        const int reads = StreamReads();
        ASSERT_EQ(Flash(), S_OK);
        EXPECT_EQ(StreamReads(), reads + 1);
        EXPECT_EQ(NewLogLines(), logged);
    }
}

}  // namespace
}  // namespace qv::test
