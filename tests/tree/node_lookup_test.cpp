/*
 * Checks the ways to find a node of the case tree: by path from the root or a start node, by
 * dotted id, by a child's name or position, and by two labels. The ObjectPath tests only compare
 * strings and need no simulator; the NodeLookup tests share one case. That case has a B1 and an S1
 * both at the top and under H1, with different types, so the type found tells which node a lookup
 * reached.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_case.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

struct PathCase {
    const char* id;
    int kind;
    const char* path;
};

TEST(ObjectPath, IdsToTreePaths)
{
    // The kind chooses the folder of the last segment only; those before it are blocks. H1.S1 as a
    // stream is therefore Data\Blocks\H1 followed by Data\Streams\S1. Only dots split an id, so
    // the parentheses and the blank in "F(IN) 2" stay.
    const PathCase cases[] = {
        {"B1", kBlock, "Data\\Blocks\\B1"},
        {"S1", kStream, "Data\\Streams\\S1"},
        {"H1.B1", kBlock, "Data\\Blocks\\H1\\Data\\Blocks\\B1"},
        {"H1.H2.B1", kBlock, "Data\\Blocks\\H1\\Data\\Blocks\\H2\\Data\\Blocks\\B1"},
        {"H1.S1", kStream, "Data\\Blocks\\H1\\Data\\Streams\\S1"},
        {"H1.H2.S3", kStream, "Data\\Blocks\\H1\\Data\\Blocks\\H2\\Data\\Streams\\S3"},
        {"B1", 0, "Data\\Blocks\\B1"},  // every kind but 1 is a block
        {"H1.B1", 7, "Data\\Blocks\\H1\\Data\\Blocks\\B1"},
        {"F(IN) 2", kStream, "Data\\Streams\\F(IN) 2"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(SimTree::ObjectPath(c.id, c.kind), c.path) << c.id;
}

TEST(ObjectPath, IdsWithAnEmptySegmentAreRefused)
{
    // The whole id is refused: H1..B1 must not be taken for H1.B1.
    for (const char* id : {"", ".", ".B1", "B1.", "H1..B1", "H1.B1.", "..S1"}) {
        EXPECT_EQ(SimTree::ObjectPath(id, kBlock), "") << id;
        EXPECT_EQ(SimTree::ObjectPath(id, kStream), "") << id;
    }
}

class NodeLookup : public test::SimCase {
protected:
    void SetUp() override
    {
        // The order under Input matters, as the tests by position expect TEMP at 0 and PRES at 1.
        // The bracketed names under C1 each carry two labels.
        Load("Data\\Streams\\S1 @type=MATERIAL\n"
             "Data\\Blocks\\B1 @type=HEATER\n"
             "Data\\Blocks\\B1\\Input\\TEMP = 300.0\n"
             "Data\\Blocks\\B1\\Input\\PRES = 101325.0\n"
             "Data\\Blocks\\H1 @type=HIERARCHY\n"
             "Data\\Blocks\\H1\\Data\\Blocks\\B1 @type=XCHG\n"
             "Data\\Blocks\\H1\\Data\\Streams\\S1 @type=RECYCLE\n"
             "Data\\Blocks\\C1\\Output\\Prop Data\\COND_HCU\\1\\[TEMP,1] = 351.2\n"
             "Data\\Blocks\\C1\\Output\\Prop Data\\COND_HCU\\1\\[TEMP,2] = 352.5\n"
             "Data\\Blocks\\C1\\Output\\Prop Data\\COND_HCU\\1\\[PRES,1] = 101325.0\n");
    }
    std::string TypeOf(const ComPtr<ISimNode>& node) const
    {
        // A lookup that found nothing gives "(none)", so it fails as a mismatch of types.
        return node ? session.connection.tree.SimNodeRecordType(node.Get(), -1) : "(none)";
    }
    double NumberOf(const ComPtr<ISimNode>& node) const { return session.connection.tree.NodeNumber(node.Get()); }
};

TEST_F(NodeLookup, FindNodeFromTheRootOrAStartNode)
{
    EXPECT_EQ(TypeOf(session.connection.tree.FindNode("Data\\Blocks\\B1")), "HEATER");
    const ComPtr<ISimNode> h1 = Node("Data\\Blocks\\H1");
    // The same path gives HEATER from the root and XCHG from H1, since it is followed from the
    // start node.
    EXPECT_EQ(TypeOf(session.connection.tree.FindNode(h1.Get(), "Data\\Blocks\\B1")), "XCHG");
    EXPECT_FALSE(session.connection.tree.FindNode("Data\\Blocks\\B9"));
    // This stream exists at the root but not below B1, and the lookup does not fall back to the
    // root.
    EXPECT_FALSE(session.connection.tree.FindNode(Node("Data\\Blocks\\B1").Get(), "Data\\Streams\\S1"));
    EXPECT_FALSE(CQueryVireo().connection.tree.FindNode("Data"));  // no rootNode
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(NodeLookup, FindObjectNodeByDottedId)
{
    EXPECT_EQ(TypeOf(session.connection.tree.FindObjectNode("S1", kStream)), "MATERIAL");
    EXPECT_EQ(TypeOf(session.connection.tree.FindObjectNode("H1.S1", kStream)), "RECYCLE");
    EXPECT_EQ(TypeOf(session.connection.tree.FindObjectNode("H1.B1", kBlock)), "XCHG");
    EXPECT_EQ(TypeOf(session.connection.tree.FindObjectNode("H1", kBlock)), "HIERARCHY");
    // S1 is there only as a stream, so asking for a block looks under Data\Blocks and finds
    // nothing.
    EXPECT_FALSE(session.connection.tree.FindObjectNode("S1", kBlock));
    EXPECT_FALSE(session.connection.tree.FindObjectNode("H1.S9", kStream));
    EXPECT_FALSE(session.connection.tree.FindObjectNode("H1..B1", kBlock));
    EXPECT_FALSE(session.connection.tree.FindObjectNode("", kStream));
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(NodeLookup, NodeItemByNameOrPosition)
{
    const ComPtr<ISimNode> input = Node("Data\\Blocks\\B1\\Input");
    const ComPtr<ISimNodeList> list = session.connection.tree.Children(input.Get());
    ASSERT_TRUE(list);
    EXPECT_EQ(NumberOf(session.connection.tree.NodeItem(input.Get(), "PRES")), 101325.0);
    EXPECT_EQ(NumberOf(session.connection.tree.NodeItem(input.Get(), 0)), 300.0);
    EXPECT_EQ(NumberOf(session.connection.tree.NodeItem(list.Get(), "TEMP")), 300.0);
    EXPECT_EQ(NumberOf(session.connection.tree.NodeItem(list.Get(), 1)), 101325.0);
    EXPECT_FALSE(session.connection.tree.NodeItem(input.Get(), "FLOW"));
    // The list has two items, at 0 and 1; 2 and -1 lie just outside on either side.
    EXPECT_FALSE(session.connection.tree.NodeItem(list.Get(), 2));
    EXPECT_FALSE(session.connection.tree.NodeItem(list.Get(), -1));
    EXPECT_FALSE(session.connection.tree.NodeItem(session.connection.tree.NodeItem(input.Get(), 0).Get(),
                                                  "CHILD"));  // a leaf: no child
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(NodeLookup, NodeItemByTwoLabels)
{
    const ComPtr<ISimNode> point = Node("Data\\Blocks\\C1\\Output\\Prop Data\\COND_HCU\\1");
    // The labels match in order: "TEMP" and "2" name the child [TEMP,2], which holds 352.5.
    EXPECT_EQ(NumberOf(session.connection.tree.NodeItem(point.Get(), "TEMP", "2")), 352.5);
    EXPECT_EQ(NumberOf(session.connection.tree.NodeItem(point.Get(), "PRES", "1")), 101325.0);
    // PRES exists only with the second label 1, and VFRAC not at all, so one matching label is not
    // enough.
    EXPECT_FALSE(session.connection.tree.NodeItem(point.Get(), "PRES", "2"));
    EXPECT_FALSE(session.connection.tree.NodeItem(point.Get(), "VFRAC", "1"));
}

TEST_F(NodeLookup, NodeItemOfNothingWarnsOncePerCall)
{
    // Typed null pointers select the node or the list overload, which a bare nullptr could not do.
    ISimNode* noNode = nullptr;
    ISimNodeList* noList = nullptr;
    EXPECT_FALSE(session.connection.tree.NodeItem(noNode, "TEMP"));
    EXPECT_FALSE(session.connection.tree.NodeItem(noNode, 0));
    EXPECT_FALSE(session.connection.tree.NodeItem(noList, "TEMP"));
    EXPECT_FALSE(session.connection.tree.NodeItem(noList, 0));
    EXPECT_FALSE(session.connection.tree.NodeItem(noNode, "TEMP", "1"));
    // Five calls give five equal lines: a repeated warning is not merged, and the two-label form
    // warns once, not once per label.
    EXPECT_EQ(log.LogLines(), Lines(5, "WARNING  : Error in CQueryVireo::NodeItem"));
}

}  // namespace
}  // namespace qv
