// Joins across hierarchy ports: a record completed from both sides in either
// order, and repeated registrations that change nothing.
#include <gtest/gtest.h>

#include "qv/extract/connectivity.h"

namespace qv {
namespace {

TEST(RegisterConnection, CompletesOneRecordFromBothSides)
{
    CQueryVireo session;
    RegisterConnection(session.extraction, "H1.P(OUT)", "P(OUT)", "", "", "S2", "S2");
    RegisterConnection(session.extraction, "H1.P(OUT)", "P(OUT)", "S6", "H1.S6", "", "");
    RegisterConnection(session.extraction, "H1.P(OUT)", "P(OUT)", "S6", "H1.S6", "", "");
    RegisterConnection(session.extraction, "", "F(IN)", "S1", "S1", "", "");

    ASSERT_EQ(session.extraction.connectionCount, 1);
    ASSERT_EQ(session.extraction.connectionMap.Size(), 1u);
    const CConnectUnitOp& join = **session.extraction.connectionMap.Find("H1.P(OUT).cb");
    EXPECT_EQ(join.connectorName, "H1.P(OUT)");
    EXPECT_EQ(join.portName, "P(OUT)");
    EXPECT_EQ(join.feedStreamId, "S6");
    EXPECT_EQ(join.feedStreamName, "H1.S6");
    EXPECT_EQ(join.productStreamId, "S2");
    EXPECT_EQ(join.productStreamName, "S2");
}

}  // namespace
}  // namespace qv
