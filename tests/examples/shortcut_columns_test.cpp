// The shortcut columns example: a three-section fractionator sent as one
// column per section, and two shortcut distillation columns whose stages are
// interpolated between top and bottom, with a heat stream at the condenser of
// one and at the reboiler of the other.
#include "example_cases.h"

namespace qv::examples {
namespace {

class ShortcutColumns : public ExampleTest {
protected:
    ShortcutColumns() : ExampleTest("columns/shortcut_columns") {}
};

std::vector<int> StageNumbers(const Json& column)
{
    std::vector<int> stages;
    for (const Json& s : column["stages"]) stages.push_back(s["stage"]);
    return stages;
}

TEST_F(ShortcutColumns, SendsTheFractionatorAsOneColumnPerSection)
{
    const Json& block = *Named(flowsheet["columns"], "SC1");
    EXPECT_EQ(block["type"], "SHORTCOL");
    EXPECT_EQ(block["column_count"], 3);
    // 6.4, 5.7 and 4.2 stages of the design: truncated, plus one.
    const int stageCounts[] = {7, 6, 5};
    for (int v = 1; v <= 3; ++v) EXPECT_EQ((*ColumnOf(block, v))["stage_count"], stageCounts[v - 1]) << "section " << v;
    EXPECT_EQ(StageNumbers(*ColumnOf(block, 1)), (std::vector<int>{1, 7}));
    EXPECT_EQ(StageNumbers(*ColumnOf(block, 2)), (std::vector<int>{6}));
    EXPECT_EQ(StageStreams(block),
              (std::vector<std::string>{"STM FEED 1/7", "NAP PRODUCT 1/1", "SW PRODUCT 1/1", "KER PRODUCT 1/7",
                                        "DSL PRODUCT 2/6", "FEED FEED 3/1", "RES PRODUCT 3/5"}));
    EXPECT_EQ((*Named(flowsheet["streams"], "STM"))["class"], "PUREWATER");
}

TEST_F(ShortcutColumns, InterpolatesTheDistillationColumnsStages)
{
    struct Expected {
        const char* name;
        int stages, feedStage;
        const char *feed, *heatStream, *direction;
        bool heatAtTop;
    };
    // QUIKCOL: 11.6 stages and a feed at 5.2 of the design, both rounded up.
    const Expected expected[] = {{"S1", 15, 8, "NAP", "Q1", "OUTLET", true},
                                 {"QC1", 12, 6, "HN", "Q2", "INLET", false}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const Json& block = *Named(flowsheet["columns"], e.name);
        const Json& column = *ColumnOf(block, 1);
        const Json& stages = column["stages"];
        ASSERT_EQ(stages.size(), static_cast<std::size_t>(e.stages));
        const double top = stages[0]["temperature"], bottom = stages[e.stages - 1]["temperature"];
        EXPECT_NEAR(stages[1]["temperature"].get<double>(), top + (bottom - top) / (e.stages - 1), 1e-9);
        EXPECT_EQ(stages[0]["duty"], column["condenser_duty"]);
        EXPECT_EQ(stages[e.stages - 1]["duty"], column["reboiler_duty"]);
        EXPECT_EQ(stages[1]["duty"], 0.0);
        // The end stages take the pressures of the products that leave there.
        EXPECT_TRUE(stages[0]["pressure"].is_number());
        EXPECT_TRUE(stages[1]["pressure"].is_null());
        EXPECT_EQ(StageStreams(block)[0], std::string(e.feed) + " FEED 1/" + std::to_string(e.feedStage));

        ASSERT_EQ(column["stage_energy_streams"].size(), 1u);
        const Json& heat = column["stage_energy_streams"][0];
        EXPECT_EQ(heat["stream"], e.heatStream);
        EXPECT_EQ(heat["direction"], e.direction);
        EXPECT_EQ(heat["stage"], e.heatAtTop ? 1 : e.stages);
        EXPECT_EQ(heat["value"], e.heatAtTop ? column["condenser_duty"] : column["reboiler_duty"]);
    }
}

}  // namespace
}  // namespace qv::examples
