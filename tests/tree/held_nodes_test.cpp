// What a HeldNodes scope saves: a repeated read inside it makes no further
// call on the simulator and gives the same answer (a failed lookup warns at
// every read, as without the scope); what it holds is released when it ends;
// the child walk fetches a name or a node only when the visitor asks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_case.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

// Loads one stream with three outputs and counts the simulator calls a step makes. Calls returns
// the number since it was last asked, so a test also calls it with the result unused, to leave its
// preparations out of the next count.
class HeldNodesTest : public test::SimCase {
protected:
    void SetUp() override
    {
        Load("Data\\Streams\\S1\\Output\\TEMP = 350.15 @unit @cat=22\n"
             "Data\\Streams\\S1\\Output\\PRES = 101325.0 @unit=0 @cat=20\n"
             "Data\\Streams\\S1\\Output\\LABEL = \"hot\"\n");
        stream = Node("Data\\Streams\\S1");
        // Leaves the calls made by Load and Node out of the first count.
        last = sim::Operations();
    }
    void TearDown() override
    {
        // SimCase::TearDown expects no live reference, and this member would otherwise be
        // destroyed only after that check.
        stream.Reset();
        SimCase::TearDown();
    }
    // Simulator calls since the last time asked.
    std::uint64_t Calls()
    {
        const std::uint64_t now = sim::Operations();
        // exchange returns the old value and stores the new one: with last at 10 and now at 18
        // this gives 8, and the next count starts from 18.
        return now - std::exchange(last, now);
    }
    // The reads an extractor repeats below one node.
    void ReadTwice(std::vector<double>& numbers)
    {
        for (int i = 0; i < 2; ++i) {
            numbers.push_back(session.connection.tree.NodeNumberAt(stream.Get(), "Output\\TEMP"));
            numbers.push_back(session.connection.tree.NodeUnitCategory(stream.Get(), "Output\\TEMP"));
            numbers.push_back(session.connection.tree.Count(stream.Get(), "Output"));
            numbers.push_back(session.connection.tree.NodeNumberAt(stream.Get(), "Output\\MISSING"));
        }
    }

    ComPtr<ISimNode> stream;
    std::uint64_t last = 0;
};

TEST_F(HeldNodesTest, ARepeatedReadInAScopeCallsNothingAndWarnsAgain)
{
    std::vector<double> unheld, held;
    ReadTwice(unheld);
    const std::uint64_t unheldCalls = Calls();
    const Lines unheldLog = log.LogLines();
    const LONG liveBefore = sim::LiveReferences();
    {
        const HeldNodes scope(session.connection.tree);
        ReadTwice(held);
        // Has to be checked inside the scope, whose end releases the nodes.
        EXPECT_GT(sim::LiveReferences(), liveBefore) << "the scope holds what it read";
    }
    EXPECT_EQ(sim::LiveReferences(), liveBefore) << "and lets go of it when it ends";
    EXPECT_EQ(held, unheld);
    // TEMP: lookup, attributes 3 and 2, value; Output: lookup, children, count;
    // MISSING: the failed lookup. Each once.
    EXPECT_EQ(Calls(), 8u);
    // One unheld round takes 4 calls for the number, 2 for the category, 3 for the count and 1 for
    // the failed lookup: 10, so 20 for both. The held 8 are one round without the category's 2, as
    // the number has already fetched that lookup and attribute.
    EXPECT_EQ(unheldCalls, 2 * (4u + 2u + 3u + 1u)) << "unheld, every read calls again, the category with its lookup";
    // The log holds the warnings of both halves, so the two unheld lines are skipped before
    // comparing.
    const Lines log2 = log.LogLines();
    EXPECT_EQ(Lines(log2.begin() + static_cast<long>(unheldLog.size()), log2.end()), unheldLog)
        << "each read of the missing node warns, held or not";
    EXPECT_EQ(unheldLog, (Lines(2, "WARNING  : Could not find node Output\\MISSING")));
}

TEST_F(HeldNodesTest, AnInnerScopeUsesWhatTheOuterHoldsAndReleasesOnlyItsOwn)
{
    const HeldNodes outer(session.connection.tree);
    const ComPtr<ISimNode> output = session.connection.tree.FindNode(stream.Get(), "Output");
    EXPECT_EQ(session.connection.tree.ChildCount(output.Get()), 3);
    Calls();
    // Includes what the outer scope holds, so finding the same count after the inner scope shows
    // that it released its own entries and nothing else.
    const LONG liveOuter = sim::LiveReferences();
    {
        const HeldNodes inner(session.connection.tree);
        EXPECT_EQ(session.connection.tree.FindNode(stream.Get(), "Output").Get(), output.Get())
            << "the same node object";
        EXPECT_EQ(session.connection.tree.ChildCount(output.Get()), 3);
        EXPECT_EQ(Calls(), 0u);
        EXPECT_EQ(session.connection.tree.Number(output.Get(), "PRES"), 101325.0);
        // The repeat adds no call: the count below is still 3 for both reads.
        EXPECT_EQ(session.connection.tree.Number(output.Get(), "PRES"), 101325.0);
        EXPECT_EQ(Calls(), 3u) << "lookup, attribute 3, value";
    }
    EXPECT_EQ(sim::LiveReferences(), liveOuter);
    EXPECT_EQ(session.connection.tree.Number(output.Get(), "PRES"), 101325.0);
    EXPECT_EQ(Calls(), 3u) << "read again: the inner scope's entries are gone";
}

TEST_F(HeldNodesTest, NoStartOrNoPathNamesNoNodeAndCallsNothing)
{
    EXPECT_FALSE(session.connection.tree.FindNode(nullptr, "Output"));
    EXPECT_FALSE(session.connection.tree.FindNode(stream.Get(), ""));
    EXPECT_FALSE(session.connection.tree.Child(stream.Get(), ""));
    // Unlike the failed lookup of Output\MISSING, a null start gives the fallback value without a
    // warning.
    EXPECT_EQ(session.connection.tree.NodeNumberAt(nullptr, "Output\\TEMP"), kMissing);
    EXPECT_EQ(session.connection.tree.NodeUnitCategory(nullptr, "Output\\TEMP"), -1);
    EXPECT_EQ(session.connection.tree.FullNameAt(nullptr, "S1"), "S1");
    EXPECT_EQ(Calls(), 0u);
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(HeldNodesTest, TheChildWalkFetchesNamesAndNodesOnlyWhenAsked)
{
    const ComPtr<ISimNode> output = session.connection.tree.FindNode(stream.Get(), "Output");
    Calls();
    std::vector<std::string> names;
    session.connection.tree.ForEachChild(output.Get(), [&](TreeChild& child) { names.push_back(child.name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"TEMP", "PRES", "LABEL"}));
    EXPECT_EQ(Calls(), 2u + 3u) << "the list, its count and one label per child";

    std::vector<double> numbers;
    // Returning false ends the walk: position 0 gives true and position 1 gives false, so LABEL is
    // never fetched. The visitor above returns nothing and sees every child.
    session.connection.tree.ForEachChild(output.Get(), [&](TreeChild& child) {
        numbers.push_back(session.connection.tree.NodeNumber(child.node()));
        return child.position() < 1;  // stops after the second child
    });
    EXPECT_EQ(numbers, (std::vector<double>{350.15, 101325.0}));
    // TEMP needs 3 reads and PRES 2, which with the list, its count and two nodes makes 9.
    EXPECT_EQ(Calls(), 2u + 2u + 3u + 2u) << "the list, its count, then each node and its reads; no labels";
}

}  // namespace
}  // namespace qv
