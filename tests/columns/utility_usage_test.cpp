/*
 * Checks the utility usage collection of the columns: numbering from 0 in insertion order, first
 * match on each kind of lookup, and a fixed set of values when nothing matches. The fixture's
 * records are chosen to collide or nearly match, so a lookup that ignores one of its criteria
 * returns the wrong utility. A last test pins the text of each location.
 */
#include "qv/extract/columns/utility_usage.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// A miss must be recognisable from the record alone: empty strings, -1 for each number and 1e35
// for the usage, not zeros that could pass for real data.
void ExpectNoMatch(const UsageLookup& found)
{
    EXPECT_FALSE(found.Found());
    EXPECT_EQ(found.position, -1);
    EXPECT_EQ(found.record.utilityId, "");
    EXPECT_EQ(found.record.blockName, "");
    EXPECT_EQ(found.record.pumparoundId, "");
    EXPECT_EQ(found.record.columnNo, -1);
    EXPECT_EQ(found.record.stage, -1);
    EXPECT_EQ(found.record.connectIndex, -1);
    EXPECT_EQ(found.record.location, -1);
    EXPECT_EQ(found.record.usage, 1e35);
}

TEST(ColumnUtilityUsageCollection, EmptyCollectionFindsNothing)
{
    CColumnUtilityUsageCollection usages;
    EXPECT_EQ(usages.Count(), 0);
    ExpectNoMatch(usages.FindByStage(1, 1));
    ExpectNoMatch(usages.FindByStageAndLocation(1, 1, kCondenser));
    ExpectNoMatch(usages.FindByPumparound(1, "P1"));
    ExpectNoMatch(usages.FindByConnectStream(1));
}

// The number after each record is the position a lookup must report. Tests rely on this order, so
// new records belong at the end, and the expected count of 8 must follow.
class FilledCollection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // utility, block, location, column, stage, interconnecting stream, pumparound, usage
        usages.Add({"CW", "C1", kCondenser, 1, 1, -1, "", 4.0});        // 0
        usages.Add({"LP", "C1", kInterHeater, 1, 5, -1, "", -5.0});     // 1
        usages.Add({"HP", "C1", kReboiler, 1, 5, -1, "", 7.0});         // 2: same place as 1
        usages.Add({"CW2", "C1", kPumparound, 1, 8, -1, "Pa-1", 2.5});  // 3
        usages.Add({"X", "C1", kCondenser, 2, -1, -1, "", 1.0});        // 4: empty pumparound id
        usages.Add({"Y", "C1", kReboiler, 2, 9, 3, "", 1.0});           // 5: index 3, wrong location
        usages.Add({"IC", "C1", kConnectStream, -1, -1, 3, "", 9.0});   // 6
        usages.Add({"IC2", "C1", kConnectStream, -1, -1, 3, "", 9.5});  // 7: second for stream 3
    }
    CColumnUtilityUsageCollection usages;
};

TEST_F(FilledCollection, RecordsAreNumberedInInsertionOrder)
{
    EXPECT_EQ(usages.Count(), 8);
    UsageLookup found = usages.FindByStage(1, 8);
    EXPECT_EQ(found.position, 3);
    EXPECT_EQ(found.record.utilityId, "CW2");
    EXPECT_EQ(found.record.blockName, "C1");
    EXPECT_EQ(found.record.location, kPumparound);
    EXPECT_EQ(found.record.pumparoundId, "Pa-1");
    EXPECT_EQ(found.record.usage, 2.5);
}

TEST_F(FilledCollection, LookupsReturnTheFirstMatch)
{
    // Records 1 and 2 share column 1, stage 5. By stage alone the earlier one, LP, wins; adding
    // the reboiler location passes over it and gives HP at position 2.
    EXPECT_EQ(usages.FindByStage(1, 5).record.utilityId, "LP");
    EXPECT_EQ(usages.FindByStageAndLocation(1, 5, kReboiler).record.utilityId, "HP");
    EXPECT_EQ(usages.FindByStageAndLocation(1, 5, kReboiler).position, 2);
    EXPECT_EQ(usages.FindByConnectStream(3).record.utilityId, "IC");
    EXPECT_EQ(usages.FindByConnectStream(3).position, 6);  // record 5 has index 3 but is no ICSTREAM
    // Column 1, stage 1 holds only a condenser, so a matching place with another location is still
    // a miss.
    ExpectNoMatch(usages.FindByStageAndLocation(1, 1, kReboiler));
    // Stage 5 exists in column 1 only, so the column must be compared too.
    ExpectNoMatch(usages.FindByStage(2, 5));
}

TEST_F(FilledCollection, PumparoundIdsIgnoreCaseAndEmptyIdsNeverMatch)
{
    // The stored id is "Pa-1".
    EXPECT_EQ(usages.FindByPumparound(1, "PA-1").record.utilityId, "CW2");
    ExpectNoMatch(usages.FindByPumparound(2, "PA-1"));  // other column
    ExpectNoMatch(usages.FindByPumparound(2, ""));      // record 4 has an empty id
    // A leading part of an id is not enough; the whole id must agree.
    ExpectNoMatch(usages.FindByPumparound(1, "PA-"));
}

TEST(UsageLocationText, NamesEveryLocation)
{
    EXPECT_EQ(UsageLocationText(kPumparound), "PUMPAROUND");
    EXPECT_EQ(UsageLocationText(kCondenser), "CONDENSER");
    EXPECT_EQ(UsageLocationText(kReboiler), "REBOILER");
    EXPECT_EQ(UsageLocationText(kInterHeater), "INTERHTRCLR");
    EXPECT_EQ(UsageLocationText(kConnectStream), "ICSTREAM");
    EXPECT_EQ(UsageLocationText(kDecanter), "DECANTER");
    // Numbers that are no location, on either side of the range, give an empty text.
    EXPECT_EQ(UsageLocationText(0), "");
    EXPECT_EQ(UsageLocationText(7), "");
    EXPECT_EQ(UsageLocationText(-1), "");
}

}  // namespace
}  // namespace qv
