// The two-level hierarchy example: every port of H1 and of H1.H2 is crossed
// once, so each gives a connector joining the stream outside to the stream
// inside; blocks and streams of every level arrive under their dotted names.
#include "example_cases.h"

namespace qv::examples {
namespace {

class TwoLevelHierarchy : public ExampleTest {
protected:
    TwoLevelHierarchy() : ExampleTest("flowsheet/two_level_hierarchy") {}
};

struct ExpectedConnector {
    const char* name;
    const char* port;
    const char* feed;
    const char* product;
};

// Into H1, out of H1 twice, into H1.H2 and out of it.
constexpr ExpectedConnector kConnectors[] = {
    {"H1.F(IN)", "F(IN)", "S2", "H1.S10"},
    {"H1.D(OUT)", "D(OUT)", "H1.S12", "LPG"},
    {"H1.L(OUT)", "L(OUT)", "H1.L1", "BTM"},
    {"H1.H2.F(IN)", "F(IN)", "H1.V1", "H1.H2.S20"},
    {"H1.H2.P(OUT)", "P(OUT)", "H1.H2.S22", "H1.S12"},
};

TEST_F(TwoLevelHierarchy, JoinsEveryPortFromBothSides)
{
    const Json& connectors = flowsheet["connectors"];
    ASSERT_EQ(connectors.size(), std::size(kConnectors)) << connectors.dump();
    for (const ExpectedConnector& expected : kConnectors) {
        SCOPED_TRACE(expected.name);
        const Json* connector = Named(connectors, expected.name);
        ASSERT_NE(connector, nullptr);
        EXPECT_EQ((*connector)["type"], "CONNECT");
        EXPECT_EQ((*connector)["id"], expected.port);
        EXPECT_EQ((*connector)["streams"],
                  Json::parse(std::string(R"([{"role": "FEED", "stream": ")") + expected.feed +
                              R"("}, {"role": "PROD", "stream": ")" + expected.product + R"("}])"));
        // The streams on either side name the port as where they go and where they come from.
        const Json* feed = Named(flowsheet["streams"], expected.feed);
        const Json* product = Named(flowsheet["streams"], expected.product);
        ASSERT_TRUE(feed && product);
        EXPECT_EQ((*feed)["destination"], expected.name);
        EXPECT_EQ((*product)["source"], expected.name);
    }
}

TEST_F(TwoLevelHierarchy, SendsTheObjectsOfEveryLevelUnderTheirDottedNames)
{
    EXPECT_EQ(Names(flowsheet["blocks"]), (std::vector<std::string>{"HX1", "H1.FL1", "H1.H2.B3", "H1.H2.B4", "P1"}));
    std::vector<std::string> blockIds;
    for (const Json& block : flowsheet["blocks"]) blockIds.push_back(block["id"]);
    EXPECT_EQ(blockIds, (std::vector<std::string>{"HX1", "FL1", "B3", "B4", "P1"}));

    const std::vector<std::pair<std::string, std::string>> streams = {
        {"FEED", "FEED"},  {"S2", "S2"},         {"LPG", "LPG"},       {"BTM", "BTM"},
        {"S5", "S5"},      {"H1.S10", "S10"},    {"H1.V1", "V1"},      {"H1.L1", "L1"},
        {"H1.S12", "S12"}, {"H1.H2.S20", "S20"}, {"H1.H2.S21", "S21"}, {"H1.H2.S22", "S22"}};
    ASSERT_EQ(flowsheet["streams"].size(), streams.size()) << Json(Names(flowsheet["streams"])).dump();
    for (const auto& [name, id] : streams) {
        const Json* stream = Named(flowsheet["streams"], name);
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_EQ((*stream)["id"], id);
    }
    // An inner block is named by its level in the streams it takes and gives.
    EXPECT_EQ((*Named(flowsheet["streams"], "H1.H2.S21"))["source"], "H1.H2.B3");
    EXPECT_EQ((*Named(flowsheet["streams"], "H1.H2.S21"))["destination"], "H1.H2.B4");
}

TEST_F(TwoLevelHierarchy, SendsHeatAndWorkStreamsWithTheBlocksThatUseThem)
{
    struct ExpectedEnergyStream {
        const char* block;
        const char* stream;
        const char* id;
        const char* direction;
        const char* kind;
    };
    constexpr ExpectedEnergyStream kEnergyStreams[] = {
        {"HX1", "Q1", "Q1", "INLET", "HEAT"},
        {"H1.H2.B4", "H1.H2.Q2", "Q2", "OUTLET", "HEAT"},
        {"P1", "W1", "W1", "INLET", "WORK"},
    };
    ASSERT_EQ(flowsheet["energy_streams"].size(), std::size(kEnergyStreams));
    for (const ExpectedEnergyStream& expected : kEnergyStreams) {
        SCOPED_TRACE(expected.stream);
        const Json* named = Named(flowsheet["energy_streams"], expected.stream);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ((*named)["id"], expected.id);
        const Json& used = (*Named(flowsheet["blocks"], expected.block))["energy_streams"];
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(used[0]["stream"], expected.stream);
        EXPECT_EQ(used[0]["direction"], expected.direction);
        EXPECT_EQ(used[0]["kind"], expected.kind);
    }
}

}  // namespace
}  // namespace qv::examples
