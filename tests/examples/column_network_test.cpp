// The column network example: two columns numbered from the bottom, each with
// its own stages, condenser and reboiler utilities and curves, joined by a
// heated liquid side draw and the returning vapour.
#include "example_cases.h"

namespace qv::examples {
namespace {

class ColumnNetwork : public ExampleTest {
protected:
    ColumnNetwork() : ExampleTest("columns/column_network") {}
    void SetUp() override
    {
        ExampleTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        block = Named(flowsheet["columns"], "N1");
        ASSERT_NE(block, nullptr);
    }
    const Json* block = nullptr;
};

// "UTILITY LOCATION column/stage" of every usage record of a column.
std::vector<std::string> Usages(const Json& column)
{
    std::vector<std::string> usages;
    for (const Json& u : column["utility_usages"])
        usages.push_back(u["utility"].get<std::string>() + " " + u["location"].get<std::string>() + " " +
                         std::to_string(column["column"].get<int>()) + "/" + std::to_string(u["stage"].get<int>()));
    return usages;
}

TEST_F(ColumnNetwork, SendsEachColumnWithItsStagesAndUtilities)
{
    EXPECT_EQ((*block)["type"], "NETCOL");
    EXPECT_EQ((*block)["column_count"], 2);
    EXPECT_EQ((*block)["stage_order"], 2);
    const Json &main = *ColumnOf(*block, 1), &stripper = *ColumnOf(*block, 2);
    EXPECT_EQ(main["stage_count"], 12);
    EXPECT_EQ(stripper["stage_count"], 4);
    // Bottom-up: the condenser is the last stage, the reboiler the first.
    EXPECT_EQ(Usages(main), (std::vector<std::string>{"LPS REBOILER 1/1", "LPS INTERHTRCLR 1/3", "CW CONDENSER 1/12",
                                                      "HPS ICSTREAM 1/9"}));
    EXPECT_EQ(Usages(stripper), (std::vector<std::string>{"LPS REBOILER 2/1"}));
    EXPECT_EQ(main["stages"][11]["utility"], "CW");
    EXPECT_LT(main["stages"][11]["duty"].get<double>(), 0.0);
    EXPECT_EQ(main["condenser_curve_count"], 1);
    EXPECT_EQ(main["reboiler_curve_count"], 1);
    EXPECT_EQ(stripper["condenser_curve_count"], 0);
    EXPECT_EQ(stripper["reboiler_curve_count"], 1);
    EXPECT_EQ(StageStreams(*block),
              (std::vector<std::string>{"F1 FEED 1/6", "D1 PRODUCT 1/12", "B1 PRODUCT 1/1", "T2 PRODUCT 2/1"}));
}

TEST_F(ColumnNetwork, JoinsTheColumnsByTheSideDrawAndTheReturningVapour)
{
    const Json& connects = (*block)["connect_streams"];
    ASSERT_EQ(connects.size(), 2u);
    const Json &draw = connects[0], &vapour = connects[1];
    EXPECT_EQ(std::vector<int>(
                  {draw["source_column"], draw["source_stage"], draw["destination_column"], draw["destination_stage"]}),
              std::vector<int>({1, 9, 2, 4}));
    EXPECT_EQ(draw["vapour_flag"], 0.0);
    EXPECT_GT(draw["duty"].get<double>(), 0.0);
    EXPECT_EQ(draw["curve_count"], 1);
    // The source stage's state is the main column's stage 9.
    const Json& stage9 = (*ColumnOf(*block, 1))["stages"][8];
    EXPECT_EQ(draw["source_stage_temperature"], stage9["temperature"]);
    EXPECT_EQ(draw["source_stage_pressure"], stage9["pressure"]);

    EXPECT_EQ(std::vector<int>({vapour["source_column"], vapour["source_stage"], vapour["destination_column"],
                                vapour["destination_stage"]}),
              std::vector<int>({2, 4, 1, 10}));
    EXPECT_EQ(vapour["vapour_flag"], 1.0);
    EXPECT_EQ(vapour["duty"], 0.0);
    EXPECT_EQ(vapour["vapour_fraction"], 1.0);
}

}  // namespace
}  // namespace qv::examples
