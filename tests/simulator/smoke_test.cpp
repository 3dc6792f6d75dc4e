/*
 * Loads a small case, reads a real value back through its node and checks that no counted
 * reference outlives the handles.
 */
#include "sim_test_support.h"

namespace qv::sim::testing {
namespace {

TEST(Smoke, FactoryLoadsAndReads)
{
    Simulator sim;
    EXPECT_EQ(sim.Load("Data\\Blocks\\B1 @type=HEATER\nData\\Blocks\\B1\\Output\\QCALC = 125000.0 @unit @cat=13\n"), "");
    {
        ComPtr<ISimNode> q = sim.Find("Data\\Blocks\\B1\\Output\\QCALC");
        ASSERT_TRUE(q);
        Var v;
        EXPECT_EQ(q->GetNodeValue(Empty(), &v.v), S_OK);
        EXPECT_EQ(v.v.vt, VT_R8);
        EXPECT_EQ(v.v.dblVal, 125000.0);
        EXPECT_GT(Live(), 0);
    }
    // The block above has released the node and value, while sim itself still exists.
    EXPECT_EQ(Live(), 0);
}

}  // namespace
}  // namespace qv::sim::testing
