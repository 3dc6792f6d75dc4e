/*
 * Checks how a record's type, name and text value are read, where the record is a node itself or a
 * child picked by index or name. Missing and failing reads both give empty text, so the tests also
 * compare the log to fix which of them warn. The fixture's tree mixes typed, untyped and failing
 * nodes, and holds two blocks named B1 at different levels.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_case.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

class RecordReads : public test::SimCase {
protected:
    void SetUp() override
    {
        // Order matters for the index reads: under Blocks, B1 is 0 and BAD is 1; under B1\Input,
        // DESCRIPTION is 0, TEMP is 1 and NAME is 2. Parents without a line of their own, such as
        // Data\Blocks, can be looked up too.
        Load("Data\\Blocks\\B1 @type=HEATER\n"
             "Data\\Blocks\\B1\\Input\\DESCRIPTION = \"Feed heater\"\n"
             "Data\\Blocks\\B1\\Input\\TEMP = 300.0 @type=REAL\n"
             "Data\\Blocks\\B1\\Input\\NAME = !error\n"
             "Data\\Blocks\\BAD @type=!error\n"
             "Data\\Blocks\\BAD\\Input @type=!error\n"
             "Data\\Blocks\\H1 @type=HIERARCHY\n"
             "Data\\Blocks\\H1\\Data\\Blocks\\B1 @type=XCHG\n");
    }
};

TEST_F(RecordReads, RecordTypeOfANodeOrItsChild)
{
    const ComPtr<ISimNode> b1 = Node("Data\\Blocks\\B1");
    const ComPtr<ISimNode> blocks = Node("Data\\Blocks");
    const ComPtr<ISimNodeList> list = session.connection.tree.Children(blocks.Get());
    const ComPtr<ISimNode> input = Node("Data\\Blocks\\B1\\Input");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(b1.Get(), -1), "HEATER");
    // An empty name selects the node itself, just as index -1 does.
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(b1.Get(), ""), "HEATER");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(blocks.Get(), 0), "HEATER");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(blocks.Get(), "H1"), "HIERARCHY");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(list.Get(), "B1"), "HEATER");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(input.Get(), "TEMP"), "REAL");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(input.Get(), "DESCRIPTION"), "");  // no type set
    // An unknown child gives the same silent empty text as a child without a type.
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(blocks.Get(), "B9"), "");
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(RecordReads, BlockTypeOfAnId)
{
    EXPECT_EQ(session.connection.tree.BlockTypeOf("B1"), "HEATER");
    // A dot steps into a hierarchy: H1.B1 leads to Data\Blocks\H1\Data\Blocks\B1, an XCHG, and not
    // to the HEATER named B1 at the top.
    EXPECT_EQ(session.connection.tree.BlockTypeOf("H1.B1"), "XCHG");
    EXPECT_EQ(session.connection.tree.BlockTypeOf("B9"), "");
    // The empty step between the dots is not skipped; skipping it would find H1.B1 and return
    // XCHG.
    EXPECT_EQ(session.connection.tree.BlockTypeOf("H1..B1"), "");
    EXPECT_EQ(log.LogLines(), Lines{});
    // BAD exists but the read of its type fails, which warns, whereas the unknown B9 above stays
    // silent.
    EXPECT_EQ(session.connection.tree.BlockTypeOf("BAD"), "");
    EXPECT_EQ(log.LogLines(), Lines{"WARNING  : Error in CQueryVireo::SimNodeRecordType"});
}

TEST_F(RecordReads, FailedReadOfTheOwnTypeWarnsOnce)
{
    const ComPtr<ISimNode> bad = Node("Data\\Blocks\\BAD");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(bad.Get(), -1), "");
    EXPECT_EQ(log.LogLines(), Lines{"WARNING  : Error in CQueryVireo::SimNodeRecordType"});
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(bad.Get(), ""), "");
    // Lines(2, text) builds two equal lines: the log accumulates, and the second call added one
    // warning of its own.
    EXPECT_EQ(log.LogLines(), Lines(2, "WARNING  : Error in CQueryVireo::SimNodeRecordType"));
}

TEST_F(RecordReads, FailedReadOfAChildTypeIsSilent)
{
    const ComPtr<ISimNode> blocks = Node("Data\\Blocks");
    const ComPtr<ISimNode> bad = Node("Data\\Blocks\\BAD");
    const ComPtr<ISimNodeList> list = session.connection.tree.Children(blocks.Get());
    // Index 1 is BAD, the same node whose type read warns when it is asked for as the node itself.
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(blocks.Get(), 1), "");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(blocks.Get(), "BAD"), "");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(list.Get(), "BAD"), "");
    // Child 0 of BAD is its Input, whose type read fails as well.
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(bad.Get(), 0), "");
    EXPECT_EQ(session.connection.tree.SimNodeRecordType(static_cast<ISimNodeList*>(nullptr), "BAD"), "");
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(RecordReads, RecordNames)
{
    const ComPtr<ISimNode> input = Node("Data\\Blocks\\B1\\Input");
    EXPECT_EQ(session.connection.tree.SimNodeRecordName(input.Get(), -1), "Input");
    EXPECT_EQ(session.connection.tree.SimNodeRecordName(input.Get(), 1), "TEMP");
    // Input has three children, 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(session.connection.tree.SimNodeRecordName(input.Get(), 3), "");
    EXPECT_EQ(session.connection.tree.SimNodeRecordName(nullptr, -1), "");
    EXPECT_EQ(log.LogLines(), Lines{});
    // A null node warns when a child of it is asked for, but not above, where -1 asks for the node
    // itself.
    EXPECT_EQ(session.connection.tree.SimNodeRecordName(nullptr, 0), "");
    EXPECT_EQ(log.LogLines(), Lines{"WARNING  : Error in CQueryVireo::SimNodeRecordName"});
}

TEST_F(RecordReads, TextValuesOnly)
{
    const ComPtr<ISimNode> input = Node("Data\\Blocks\\B1\\Input");
    const ComPtr<ISimNodeList> list = session.connection.tree.Children(input.Get());
    const ComPtr<ISimNode> description = Node("Data\\Blocks\\B1\\Input\\DESCRIPTION");
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(input.Get(), "DESCRIPTION"), "Feed heater");
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(list.Get(), "DESCRIPTION"), "Feed heater");
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(input.Get(), 0), "Feed heater");
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(description.Get(), -1), "Feed heater");
    // Leaving out the selector means the node itself, like -1.
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(description.Get()), "Feed heater");
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(input.Get(), "TEMP"), "");  // a real
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(input.Get(), "NAME"), "");  // the read fails
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(input.Get(), "MISSING"), "");
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(input.Get()), "");  // no value
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(nullptr), "");
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(RecordReads, TextValueOfAChildOfNothingWarns)
{
    // The typed pointer picks the node overload, since a bare nullptr would fit the list overload
    // too. Asking for a child of null warns, while the plain read of null in the test above is
    // silent.
    ISimNode* const noNode = nullptr;
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(noNode, "DESCRIPTION"), "");
    EXPECT_EQ(session.connection.tree.SimNodeRecordValue(noNode, 0), "");
    EXPECT_EQ(log.LogLines(), Lines(2, "WARNING  : Error in CQueryVireo::SimNodeRecordValue"));
}

}  // namespace
}  // namespace qv
