// The compressor example: a three-stage GASMACHN block sent as a plain unit
// with its feed, product and work stream, then one record per stage with the
// intercooler's state, duty and cooling-water usage.
#include "example_cases.h"

namespace qv::examples {
namespace {

// Both tests read the extracted flowsheet of this one example; the first follows the stages of the
// machine, the second its connections.
class Compressor : public ExampleTest {
protected:
    Compressor() : ExampleTest("flowsheet/compressor") {}
};

TEST_F(Compressor, SendsOneRecordPerStageWithItsCooler)
{
    const Json* machine = Named(flowsheet["blocks"], "K1");
    // Stops the test here, since the pointer is dereferenced below.
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ((*machine)["type"], "GASMACHN");
    const Json& stages = (*machine)["machine_stages"];
    ASSERT_EQ(stages.size(), 3u) << stages.dump();
    // Starting at zero demands a positive pressure from stage 1; after that each stage must lie
    // strictly above the one before.
    double pressureBefore = 0.0;
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        // Stage numbers count from 1 but the array from 0, so stage 3 is stages[2].
        const Json& stage = stages[s - 1];
        EXPECT_EQ(stage["stage"], s);
        EXPECT_EQ(stage["stage_count"], 3);
        EXPECT_EQ(stage["utility"], "CW");
        EXPECT_GT(stage["usage"].get<double>(), 0.0);
        // The upper bound rejects 1e35, which the usage lookup gives when it finds no record.
        EXPECT_LT(stage["usage"].get<double>(), 1e35);
        // A cooler takes heat out, hence the negative duty and an outlet colder than the stage's
        // own temperature.
        EXPECT_LT(stage["cooler_duty"].get<double>(), 0.0);
        EXPECT_LT(stage["cooler_temperature"].get<double>(), stage["temperature"].get<double>());
        EXPECT_GT(stage["pressure"].get<double>(), pressureBefore);
        pressureBefore = stage["pressure"].get<double>();
    }
}

TEST_F(Compressor, SendsTheMachinesStreamsAndTheCoolingWater)
{
    const Json& machine = *Named(flowsheet["blocks"], "K1");
    // The whole array is compared, so an extra stream, another order or an added key fails.
    EXPECT_EQ(machine["streams"], Json::parse(R"([{"role": "FEED", "stream": "FEED"},
                                                  {"role": "PRODUCT", "stream": "PROD"}])"));
    ASSERT_EQ(machine["energy_streams"].size(), 1u);
    EXPECT_EQ(machine["energy_streams"][0]["stream"], "W1");
    EXPECT_EQ(machine["energy_streams"][0]["kind"], "WORK");
    EXPECT_EQ(machine["energy_streams"][0]["direction"], "INLET");
    EXPECT_GT(machine["energy_streams"][0]["value"].get<double>(), 0.0);

    // The connection must also be visible from the stream's end.
    EXPECT_EQ((*Named(flowsheet["streams"], "FEED"))["destination"], "K1");
    EXPECT_EQ((*Named(flowsheet["streams"], "PROD"))["source"], "K1");
    // Asserting the full list first makes index 0 below certain to be CW.
    ASSERT_EQ(Names(flowsheet["utilities"]), std::vector<std::string>{"CW"});
    EXPECT_EQ(flowsheet["utilities"][0]["type"], "WATER");
}

}  // namespace
}  // namespace qv::examples
