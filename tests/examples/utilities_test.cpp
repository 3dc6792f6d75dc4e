// The utilities example: one utility of every type, each used by one heater;
// the phases of both ends, the fallbacks for a missing vapour fraction and for
// an energy price without a unit, and the electric usage sent as a duty.
#include "example_cases.h"

namespace qv::examples {
namespace {

class Utilities : public ExampleTest {
protected:
    Utilities() : ExampleTest("flowsheet/utilities") {}
};

struct ExpectedUtility {
    const char* name;
    const char* type;
    const char* inletPhase;
    const char* outletPhase;
    const char* block;
};

constexpr ExpectedUtility kUtilities[] = {
    {"MPS", "STEAM", "V", "LV", "E101"},      // superheated steam in, saturated condensate out
    {"HOTOIL", "GENERAL", "L", "L", "E102"},  // subcooled at both ends
    {"ELEC", "ELECTRICITY", "", "", "E103"},  // no phases
    {"CW", "WATER", "L", "L", "E104"},
    {"C3REF", "REFRIGERATION", "LV", "V", "E105"},  // flashed in, superheated out
};

TEST_F(Utilities, SendsEveryTypeWithThePhasesOfItsEnds)
{
    ASSERT_EQ(flowsheet["utilities"].size(), std::size(kUtilities)) << Json(Names(flowsheet["utilities"])).dump();
    for (const ExpectedUtility& expected : kUtilities) {
        SCOPED_TRACE(expected.name);
        const Json* utility = Named(flowsheet["utilities"], expected.name);
        ASSERT_NE(utility, nullptr);
        EXPECT_EQ((*utility)["type"], expected.type);
        EXPECT_EQ((*utility)["inlet_phase"], expected.inletPhase);
        EXPECT_EQ((*utility)["outlet_phase"], expected.outletPhase);
        // Transport properties and the approach temperature come for every type but electricity.
        const bool electricity = std::string(expected.type) == "ELECTRICITY";
        EXPECT_EQ(utility->contains("heat_transfer_coefficient"), !electricity);
        EXPECT_EQ(utility->contains("min_approach_temperature"), !electricity);
    }
}

TEST_F(Utilities, TakesMissingValuesFromTheirFallbacks)
{
    const Json& electricity = *Named(flowsheet["utilities"], "ELEC");
    EXPECT_DOUBLE_EQ(electricity["energy_price"].get<double>(), 1.7e-08);  // ELEC_PRICE
    EXPECT_TRUE(electricity["inlet_vapour_fraction"].is_null()) << "not available";
    EXPECT_TRUE(electricity["outlet_vapour_fraction"].is_null());

    const Json& refrigerant = *Named(flowsheet["utilities"], "C3REF");
    EXPECT_DOUBLE_EQ(refrigerant["inlet_vapour_fraction"].get<double>(), 0.28);  // Input VFRAC
    EXPECT_DOUBLE_EQ(refrigerant["outlet_vapour_fraction"].get<double>(), 1.0);
}

TEST_F(Utilities, EveryBlockReportsTheUsageOfItsUtility)
{
    for (const ExpectedUtility& expected : kUtilities) {
        SCOPED_TRACE(expected.block);
        const Json* block = Named(flowsheet["blocks"], expected.block);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ((*block)["utility"], expected.name);
        ASSERT_EQ((*block)["utility_usages"].size(), 1u);
        const Json& usage = (*block)["utility_usages"][0];
        EXPECT_EQ(usage["utility"], expected.name);
        EXPECT_EQ(usage["duty"], (*block)["duty"]);
        // A usage measured as a power is the duty itself and leaves no mass usage.
        if (std::string(expected.type) == "ELECTRICITY") {
            EXPECT_TRUE(usage["usage"].is_null()) << "not available";
        } else {
            EXPECT_GT(usage["usage"].get<double>(), 0.0);
        }
    }
}

}  // namespace
}  // namespace qv::examples
