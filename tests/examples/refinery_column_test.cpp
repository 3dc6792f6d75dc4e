// The crude unit example: a CRUDECOL whose feeds and products sit on their
// stages, whose condenser and pumparound are served by cooling water, with a
// decanter on the condenser stage and two side strippers, one reboiled on
// steam and one stripped by a steam stream.
#include "example_cases.h"

namespace qv::examples {
namespace {

// A fixture that keeps a pointer to column 1 of the single CDU block, the main column, for its
// tests. The pointer goes into the inherited flowsheet, so a test must not replace that object
// while it still uses the pointer.
class RefineryColumn : public ExampleTest {
protected:
    RefineryColumn() : ExampleTest("columns/refinery_column") {}
    void SetUp() override
    {
        ExampleTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here; without a flowsheet the assertions below would only add noise.
        if (IsSkipped() || HasFatalFailure()) return;
        // A fatal assertion here keeps googletest from running the test body, which is why the
        // tests dereference column without a check.
        ASSERT_EQ(Names(flowsheet["columns"]), std::vector<std::string>{"CDU"});
        column = ColumnOf(flowsheet["columns"][0], 1);
        ASSERT_NE(column, nullptr);
    }
    const Json* column = nullptr;
};

TEST_F(RefineryColumn, PlacesFeedsAndProductsOnTheirStages)
{
    const Json& block = flowsheet["columns"][0];
    EXPECT_EQ(block["type"], "CRUDECOL");
    EXPECT_EQ(block["stage_order"], 1);
    EXPECT_EQ((*column)["stage_count"], 10);
    // The strippers' own streams, KERO, DIESEL and STM2, are not expected in this list; the side
    // strippers name them instead.
    EXPECT_EQ(StageStreams(block), (std::vector<std::string>{"CRUDE FEED 1/8", "STM1 FEED 1/10", "NAPHTHA PROD 1/1",
                                                             "WATER PROD 1/1", "RESIDUE PROD 1/10"}));
    const Json& stages = (*column)["stages"];
    ASSERT_EQ(stages.size(), 10u);
    // Stage k is stages[k - 1], so the loop compares neighbours from stages 1 and 2 up to stages 7
    // and 8, the crude's feed stage. Stages 9 and 10, below that feed, are left out.
    for (int k = 1; k < 8; ++k)
        EXPECT_LT(stages[k - 1]["temperature"].get<double>(), stages[k]["temperature"].get<double>()) << "stage " << k;
    // The stripping steam of the bottom and of the diesel stripper is pure water.
    EXPECT_EQ((*Named(flowsheet["streams"], "STM1"))["class"], "PUREWATER");
    EXPECT_EQ((*Named(flowsheet["streams"], "STM2"))["class"], "PUREWATER");
}

TEST_F(RefineryColumn, CoolsTheCondenserAndThePumparoundOnCoolingWater)
{
    EXPECT_EQ((*column)["stages"][0]["utility"], "CW");
    EXPECT_EQ((*column)["condenser_curve_count"], 1);
    ASSERT_EQ((*column)["pumparounds"].size(), 1u);
    const Json& pumparound = (*column)["pumparounds"][0];
    EXPECT_EQ(pumparound["pumparound"], "PA-1");
    EXPECT_EQ(pumparound["draw_stage"], 6);
    EXPECT_EQ(pumparound["return_stage"], 5);
    // The duty is negative for heat taken out, while the temperature change of the same cooling is
    // positive: the two do not share a sign.
    EXPECT_LT(pumparound["duty"].get<double>(), 0.0);
    EXPECT_GT(pumparound["temperature_change"].get<double>(), 0.0);
    EXPECT_EQ(pumparound["utility"], "CW");
    EXPECT_EQ(pumparound["curve_count"], 1);

    std::vector<std::string> usages;
    for (const Json& u : (*column)["utility_usages"])
        usages.push_back(u["utility"].get<std::string>() + " " + u["location"].get<std::string>() + " " +
                         std::to_string(u["stage"].get<int>()));
    // The pumparound's usage is booked at its draw stage, 6, not at its return stage, 5.
    EXPECT_EQ(usages, (std::vector<std::string>{"CW CONDENSER 1", "CW PUMPAROUND 6"}));

    ASSERT_EQ((*column)["decanters"].size(), 1u);
    EXPECT_EQ((*column)["decanters"][0]["decanter_stage"], 1);
    EXPECT_EQ((*column)["decanters"][0]["return_stage"], 2);
}

TEST_F(RefineryColumn, SendsBothStrippersWithTheirProductsAndHeat)
{
    struct ExpectedStripper {
        const char* id;
        int draw, back;
        const char *product, *steam, *utility;
        bool reboiled;
    };
    // A stripper without steam or without a utility is expected to carry an empty string there,
    // not to lack the key.
    const ExpectedStripper expected[] = {{"S1", 4, 3, "KERO", "", "MPS", true},
                                         {"S2", 6, 5, "DIESEL", "STM2", "", false}};
    const Json& strippers = (*column)["side_strippers"];
    ASSERT_EQ(strippers.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].id);
        const Json& s = strippers[i];
        EXPECT_EQ(s["stripper"], expected[i].id);
        EXPECT_EQ(s["stage_count"], 3);
        EXPECT_EQ(s["draw_stage"], expected[i].draw);
        EXPECT_EQ(s["return_stage"], expected[i].back);
        EXPECT_EQ(s["product_stream"], expected[i].product);
        EXPECT_EQ(s["steam_stream"], expected[i].steam);
        EXPECT_EQ(s["utility"], expected[i].utility);
        EXPECT_EQ(s["reboiler_duty"].get<double>() > 0.0, expected[i].reboiled);
        EXPECT_DOUBLE_EQ(s["bottom_temperature"].get<double>(),
                         (*Named(flowsheet["streams"], expected[i].product))["temperature"].get<double>());
    }
    // The reboiled stripper is column 2 of the block's utility usages.
    const Json* stripperColumn = ColumnOf(flowsheet["columns"][0], 2);
    ASSERT_NE(stripperColumn, nullptr);
    // Only S1 has a utility. Its MPS usage is expected here and not among those of column 1, which
    // lists cooling water alone.
    ASSERT_EQ((*stripperColumn)["utility_usages"].size(), 1u);
    EXPECT_EQ((*stripperColumn)["utility_usages"][0]["utility"], "MPS");
    EXPECT_EQ((*stripperColumn)["utility_usages"][0]["location"], "REBOILER");
    EXPECT_EQ(Names(flowsheet["utilities"]), (std::vector<std::string>{"MPS", "CW"}));
}

}  // namespace
}  // namespace qv::examples
