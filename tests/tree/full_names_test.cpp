/*
 * Checks two things read from the case tree: the full name of a node, with its fallback, and
 * whether the results are current. FullNames loads one case for all its tests, while CaseStatus
 * loads a new one for each row of its table. The name tests compare the log too, because a name
 * that is absent is silent and one that fails to be read warns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_case.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

class FullNames : public test::SimCase {
protected:
    void SetUp() override
    {
        // Below H1, S1 has a name, reading that of B1 fails, B2 has a number in @65 and B3 has
        // nothing set.
        Load("Data\\Streams\\S1 @full=S1\n"
             "Data\\Blocks\\H1\\Data\\Streams\\S1 @full=H1.S1\n"
             "Data\\Blocks\\H1\\Data\\Blocks\\B1 @full=!error\n"
             "Data\\Blocks\\H1\\Data\\Blocks\\B2 @65=7\n"
             "Data\\Blocks\\H1\\Data\\Blocks\\B3\n");
    }
};

TEST_F(FullNames, FullNameOrTheDefault)
{
    EXPECT_EQ(session.connection.tree.FullName(Node("Data\\Blocks\\H1\\Data\\Streams\\S1").Get(), "S1"), "H1.S1");
    EXPECT_EQ(session.connection.tree.FullName(Node("Data\\Blocks\\H1\\Data\\Blocks\\B2").Get(), "B2"),
              "B2");  // not text
    EXPECT_EQ(session.connection.tree.FullName(Node("Data\\Blocks\\H1\\Data\\Blocks\\B3").Get(), "B3"),
              "B3");  // not set
    EXPECT_EQ(session.connection.tree.FullName(nullptr, "S9"), "S9");
    // Checked before B1 is read, so the fallbacks above are shown to be silent.
    EXPECT_EQ(log.LogLines(), Lines{});
    EXPECT_EQ(session.connection.tree.FullName(Node("Data\\Blocks\\H1\\Data\\Blocks\\B1").Get(), "H1.B1"), "H1.B1");
    EXPECT_EQ(log.LogLines(), Lines{"WARNING  : Could not get the full name for H1.B1."});
}

TEST_F(FullNames, FullNameAtAPath)
{
    const ComPtr<ISimNode> h1 = Node("Data\\Blocks\\H1");
    EXPECT_EQ(session.connection.tree.FullNameAt(h1.Get(), "Data\\Streams\\S1"), "H1.S1");
    // No such node: the whole path comes back, not its last segment.
    EXPECT_EQ(session.connection.tree.FullNameAt(h1.Get(), "Data\\Streams\\S9"), "Data\\Streams\\S9");
    EXPECT_EQ(session.connection.tree.FullNameAt(h1.Get(), ""), "");
    EXPECT_EQ(log.LogLines(), Lines{});
    EXPECT_EQ(session.connection.tree.FullNameAt(h1.Get(), "Data\\Blocks\\B1"), "Data\\Blocks\\B1");
    EXPECT_EQ(log.LogLines(), Lines{"WARNING  : Could not get the full name for Data\\Blocks\\B1."});
}

TEST(FullNameAt, WithoutAStartNodeThePathIsTheName)
{
    const CQueryVireo unconnected;  // no simulator to ask
    EXPECT_EQ(unconnected.connection.tree.FullNameAt(nullptr, "S1"), "S1");
    EXPECT_EQ(unconnected.connection.tree.FullNameAt(nullptr, "H1.S1"), "H1.S1");
}

class CaseStatus : public test::SimCase {};

TEST_F(CaseStatus, ResultsCurrentUnlessDataNeedsARun)
{
    // 0x200000 is 2097152, the bit that makes results not current: 0x200004 contains it, 0x04 does
    // not. The same number given as the real 2097152.0 does not count.
    const struct {
        const char* caseText;
        bool current;
    } cases[] = {
        {"Data @status=0x200000\n", false},
        {"Data @status=0x200004\n", false},
        {"Data @status=0x04\n", true},
        {"Data\\Streams\n", true},                        // no status bits
        {"Data @12=2097152.0\n", true},                   // not an integer
        {"Settings\\servertype = \"Local PC\"\n", true},  // no Data at all
    };
    for (const auto& c : cases) {
        Load(c.caseText);
        EXPECT_EQ(session.connection.tree.ResultsCurrent(), c.current) << c.caseText;
    }
    EXPECT_TRUE(CQueryVireo().connection.tree.ResultsCurrent());
}

}  // namespace
}  // namespace qv
