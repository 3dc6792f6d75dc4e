// Named mode and the exchanger design client remember the utilities a column
// reports and the streams a shortcut column attaches, so that the driver sends
// exactly those afterwards.
#include <gtest/gtest.h>

#include "harness/case_harness.h"

namespace qv::test {
namespace {

constexpr const char* kCase = R"case(% qvcase 1
Data\Streams\F @type=MATERIAL @full=F
Data\Streams\F\Output\DESTINATION = "S1"
Data\Blocks\C1 @type=TRAYCOL @full=C1
Data\Blocks\C1\Input\NSTAGE = 2
Data\Blocks\C1\Output\UTL_STGUSG\CW\1 = 2.0
Data\Blocks\C1\Output\UTL_STGUSG\IDLE\2 = 2.0
Data\Blocks\C1\Output\DUTY\1 = -10.0
Data\Blocks\C1\Output\DUTY\2 = 0.0
Data\Blocks\S1 @type=SIMPCOL @full=S1
Data\Blocks\S1\Connections\F = "F(IN)"
Data\Blocks\S1\Input\NSTAGE = 3
Data\Blocks\S1\Output\TOP_TEMP = 300.0
)case";

TEST(SelectiveExtraction, NamedColumnRecordsOnlyTheUtilitiesItReports)
{
    CaseHarness harness(kCase);
    ASSERT_EQ(harness.loadErrors(), "");
    harness.Extract("C1");
    EXPECT_TRUE(harness.session().extraction.usedUtilities.Contains("CW"));
    EXPECT_FALSE(harness.session().extraction.usedUtilities.Contains("IDLE"));  // its stage has no duty
    EXPECT_TRUE(harness.session().extraction.extractedBlocks.Contains("C1"));
}

TEST(SelectiveExtraction, NamedShortcutColumnRecordsItsStreamsAndItself)
{
    CaseHarness harness(kCase);
    harness.Extract("S1");
    EXPECT_TRUE(harness.session().extraction.pendingStreams.Contains("F"));
    EXPECT_TRUE(harness.session().extraction.extractedBlocks.Contains("S1"));
    EXPECT_EQ(harness.Extract("S1"), std::vector<std::string>{});  // not sent twice
}

TEST(SelectiveExtraction, FullExtractionRecordsNothing)
{
    {
        CaseHarness harness(kCase);
        harness.Extract();
        EXPECT_TRUE(harness.session().extraction.usedUtilities.Empty());
        EXPECT_TRUE(harness.session().extraction.pendingStreams.Empty());
    }
    EXPECT_EQ(LiveSimulatorReferences(), 0);
}

}  // namespace
}  // namespace qv::test
