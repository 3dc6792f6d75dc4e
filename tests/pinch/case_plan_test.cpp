// Which parts of an extracted case become which streams, read from a small
// flowsheet in the form `qvarnex extract` writes.
#include <gtest/gtest.h>

#include "pinch_plan.h"

namespace qvclient {
namespace {

using qv::pinch::Side;

// Temperatures are in kelvin.
Json Stream(const char* name, double t, double p) { return {{"name", name}, {"temperature", t}, {"pressure", p}}; }
Json Member(const char* role, const char* stream) { return {{"role", role}, {"stream", stream}}; }

// One case that holds the variants both tests need. A value of 1e35 means not set, as in C1's
// reboiler duty and CW's film coefficient. A positive duty heats the process and a negative one
// cools it. H1 and K2 are a plain heater and cooler, BAD contradicts itself, and P1 has no duty.
// Changing a number here changes expected values in both tests.
const Json kFlowsheet = {
    {"streams",
     {Stream("F", 300, 2e5), Stream("F2", 350, 1.9e5), Stream("B1", 390, 1.1e5), Stream("B2", 340, 1.05e5),
      Stream("V", 420, 1e5), Stream("L", 330, 1e5)}},
    {"utilities",
     {{{"name", "LPS"},
       {"type", "STEAM"},
       {"inlet_temperature", 423.15},
       {"outlet_temperature", 423.15},
       {"inlet_vapour_fraction", 1.0},
       {"outlet_vapour_fraction", 0.0},
       {"energy_price", 6e-9},
       {"heat_transfer_coefficient", 6000.0},
       {"min_approach_temperature", 8.0}},
      {{"name", "CW"},
       {"type", "WATER"},
       {"inlet_temperature", 298.15},
       {"outlet_temperature", 308.15},
       {"energy_price", 0.0},
       {"mass_price", 0.001},
       {"heating_cooling_value", 41800.0},
       {"heat_transfer_coefficient", 1e35}},
      {{"name", "ELEC"}, {"type", "ELECTRICITY"}, {"inlet_temperature", 298.15}, {"outlet_temperature", 298.15}}}},
    {"blocks",
     {{{"name", "H1"},
       {"type", "HEATER"},
       {"duty", 1.0e5},
       {"utility", "LPS"},
       {"streams", {Member("FEED", "F"), Member("PRODUCT", "F2")}}},
      {{"name", "K2"},
       {"type", "HEATER"},
       {"duty", -2.0e5},
       {"utility", "CW"},
       {"streams", {Member("FEED", "V"), Member("PRODUCT", "L")}}},
      {{"name", "BAD"},
       {"type", "HEATER"},
       {"duty", 5.0e4},
       {"streams", {Member("FEED", "V"), Member("PRODUCT", "L")}}},
      {{"name", "P1"}, {"type", "PUMP"}, {"duty", 1e35}}}},
    {"exchangers",
     {{{"name", "E1"},
       {"type", "XCHG"},
       {"duty", 6.0e4},
       {"sizing", {{"u_value", 400.0}}},
       {"shell_side", Json::array({{{"inlet", "B1"}, {"outlet", "B2"}, {"side", "HOT"}}})},
       {"tube_side", Json::array({{{"inlet", "F"}, {"outlet", "F2"}, {"side", "COLD"}}})}}}},
    {"columns",
     {{{"name", "C1"},
       {"type", "TRAYCOL"},
       {"stage_order", 1},
       {"columns",
        {{{"column", 1},
          {"stage_count", 4},
          {"condenser_duty", -3.0e5},
          {"reboiler_duty", 1e35},
          {"stages",
           {{{"stage", 1}, {"temperature", 354.0}, {"pressure", 1.0e5}, {"duty", -3.0e5}},
            {{"stage", 2}, {"temperature", 360.0}, {"pressure", 1.02e5}, {"duty", 0.0}},
            {{"stage", 3}, {"temperature", 370.0}, {"pressure", 1.04e5}, {"duty", -1.0e4}, {"utility", "CW"}},
            {{"stage", 4}, {"temperature", 380.0}, {"pressure", 1.06e5}, {"duty", 3.2e5}}}},
          {"utility_usages",
           {{{"utility", "CW"}, {"stage", 1}, {"location", "CONDENSER"}, {"pumparound", ""}, {"duty", -3.0e5}},
            {{"utility", "LPS"}, {"stage", 4}, {"location", "REBOILER"}, {"pumparound", ""}, {"duty", 3.2e5}}}},
          {"pumparounds",
           {{{"pumparound", "PA1"},
             {"draw_stage", 3},
             {"temperature_change", 30.0},
             {"duty", -5.0e4},
             {"pressure", 1.5e5},
             {"utility", "CW"}}}},
          {"side_strippers",
           {{{"stripper", "S1"},
             {"temperature_above_bottom", 440.0},
             {"bottom_temperature", 445.0},
             {"reboiler_duty", 300.0},
             {"utility", "LPS"}}}}}}}}}},
};

// Returns a pointer into the plan, which must outlive it. A missing name is recorded as a failure
// without ending the test, so a caller that goes on has to check for null.
const PlannedStream* Find(const CasePlan& plan, const std::string& name)
{
    for (const PlannedStream& s : plan.streams)
        if (s.name == name) return &s;
    ADD_FAILURE() << "no stream " << name;
    return nullptr;
}

TEST(CasePlan, EachHeatCarryingPartBecomesAStreamWithItsCurveRequest)
{
    // The second argument is ΔTmin.
    const CasePlan plan = PlanCaseStreams(kFlowsheet, 10.0);
    // Duties are expected as positive numbers, with the direction carried by the side: K2's -2.0e5
    // becomes a hot stream of 2.0e5.
    struct Expected {
        const char* name;
        Side side;
        double supply, target, duty;
        const char* method;
    };
    // The pumparound is drawn from stage 3 at 370 and changes by 30, so its target is 340. The
    // stage cooler takes its heat at the stage's own 370, so supply and target are equal.
    const Expected expected[] = {
        {"H1", Side::Cold, 300, 350, 1.0e5, "ComputeStreamProp"},
        {"K2", Side::Hot, 420, 330, 2.0e5, "ComputeStreamProp"},
        {"E1 hot side", Side::Hot, 390, 340, 6.0e4, "ComputeStreamProp"},
        {"E1 cold side", Side::Cold, 300, 350, 6.0e4, "ComputeStreamProp"},
        // The vapour of stage 2 condensed to stage 1, the liquid of stage 3
        // boiled on stage 4 (its duty from the reboiler's utility usage).
        {"C1 condenser", Side::Hot, 360, 354, 3.0e5, "ComputeStagedUnitProp"},
        {"C1 reboiler", Side::Cold, 370, 380, 3.2e5, "ComputeStagedUnitProp"},
        {"C1 stage 3 cooler", Side::Hot, 370, 370, 1.0e4, ""},
        {"C1 pumparound PA1", Side::Hot, 370, 340, 5.0e4, "ComputeStagedUnitProp"},
        {"C1 stripper S1 reboiler", Side::Cold, 440, 445, 300, ""},
    };
    // The lookup by name below would not notice a surplus stream, so the number is checked first.
    ASSERT_EQ(plan.streams.size(), std::size(expected));
    for (const Expected& e : expected) {
        const PlannedStream* s = Find(plan, e.name);
        if (!s) continue;
        EXPECT_EQ(s->side, e.side) << e.name;
        EXPECT_EQ(s->tSupply, e.supply) << e.name;
        EXPECT_EQ(s->tTarget, e.target) << e.name;
        EXPECT_EQ(s->duty, e.duty) << e.name;
        EXPECT_EQ(s->method, e.method) << e.name;
        // A stream either names the method that computes its curve or gives a reason for a
        // straight line. When there is a method, its request must span the same two temperatures
        // as the stream.
        if (s->method.empty()) {
            EXPECT_FALSE(s->straightBecause.empty()) << e.name;
        } else {
            EXPECT_EQ(s->args["dbTemp1"], e.supply) << e.name;
            EXPECT_EQ(s->args["dbTemp2"], e.target) << e.name;
        }
    }
    // The request starts from the stage the vapour leaves, not from the condenser's own stage 1.
    EXPECT_EQ(Find(plan, "C1 condenser")->args["fromStage"], 2);
    EXPECT_EQ(Find(plan, "C1 condenser")->args["VapOrLiq"], "VAPOR");
    EXPECT_EQ(Find(plan, "C1 reboiler")->args["fromStage"], 3);
    EXPECT_EQ(Find(plan, "C1 pumparound PA1")->args["bPAid"], "PA1");
    EXPECT_EQ(Find(plan, "E1 hot side")->args["bStreamId"], "B1");
    // The exchanger's U stands for two equal film coefficients.
    EXPECT_EQ(Find(plan, "E1 cold side")->films.liquid, 800.0);
    // Two films of 800 in series give 1/800 + 1/800 = 1/400, which is E1's U. H1 states no
    // coefficient and falls back to the default for liquids.
    EXPECT_EQ(Find(plan, "H1")->films.liquid, qv::pinch::DefaultFilmCoefficients::kLiquid);

    // BAD goes from 420 down to 330 with a duty of +5.0e4. K2 uses the same two streams with a
    // negative duty and is accepted. P1 is not reported, so this list is not a record of every
    // block without a stream.
    ASSERT_EQ(plan.leftOut.size(), 1u);
    EXPECT_EQ(plan.leftOut[0], "BAD: its duty heats, but the outlet is colder than the inlet");
}

TEST(CasePlan, UnitsAndUtilitiesWithTheirPricesAndCurrentUse)
{
    const CasePlan plan = PlanCaseStreams(kFlowsheet, 10.0);
    // Fatal on a mismatch, because the next line indexes both entries.
    ASSERT_EQ(plan.utilities.size(), 2u) << "electricity carries no heat";
    const qv::pinch::Utility &lps = plan.utilities[0], &cw = plan.utilities[1];
    // The inlet and outlet temperatures are equal at 423.15, so the side can only come from the
    // vapour fraction falling from 1 to 0.
    EXPECT_EQ(lps.side, Side::Hot) << "it condenses";
    EXPECT_EQ(cw.side, Side::Cold) << "it warms";
    EXPECT_NEAR(lps.price, 6e-9 * 3600, 1e-18) << "per W and hour";
    // CW's energy price is 0, so the mass price is used: 0.001 / 41800 * 3600 is about 8.6e-5.
    EXPECT_NEAR(cw.price, 0.001 / 41800.0 * 3600, 1e-18) << "the mass price over the heat a kilogram carries";
    // 8 - 10 / 2 = 3.
    EXPECT_EQ(lps.dtCont, 3.0) << "its minimum approach of 8 K less half of ΔTmin";
    // CW gives no minimum approach, so its contribution stays unset instead of becoming 0.
    EXPECT_FALSE(qv::pinch::IsSet(cw.dtCont));
    EXPECT_EQ(lps.htc, 6000.0);
    // The input holds 1e35, which must be replaced by the default and not used as a coefficient.
    EXPECT_EQ(cw.htc, qv::pinch::DefaultFilmCoefficients::kLiquid);
    // H1, the column reboiler and the side stripper's reboiler. BAD names no utility and adds
    // nothing.
    EXPECT_EQ(lps.currentUse, 1.0e5 + 3.2e5 + 300);
    // K2, the condenser, the stage 3 cooler and the pumparound. The condenser's 3.0e5 stands in
    // the input as a column duty, a stage duty and a utility usage, but counts once.
    EXPECT_EQ(cw.currentUse, 2.0e5 + 3.0e5 + 1.0e4 + 5.0e4);

    // The order is part of the check: blocks first, then exchangers, then the parts of the column.
    // BAD and P1 give no unit.
    std::vector<std::pair<std::string, std::string>> units;
    for (const PlannedUnit& unit : plan.units) units.push_back({unit.block, unit.kind});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"H1", "heater"},   {"K2", "cooler"},       {"E1", "exchanger"},  {"C1", "condenser"},
        {"C1", "reboiler"}, {"C1", "stage cooler"}, {"C1", "pumparound"}, {"C1", "side-stripper reboiler"}};
    EXPECT_EQ(units, expected);
    // Unit 2 is E1, which owns a stream on each side; that is why nine streams make only eight
    // units.
    EXPECT_EQ(plan.units[2].streams.hot.size(), 1u);
    EXPECT_EQ(plan.units[2].streams.cold.size(), 1u);
}

}  // namespace
}  // namespace qvclient
