// The exchangers example: two-stream exchangers in every calculation mode,
// with their sides on the shell or in the tubes; rigorous rating exchangers in
// design and rating mode, one on a utility; a multi-stream exchanger.
#include "example_cases.h"

namespace qv::examples {
namespace {

class Exchangers : public ExampleTest {
protected:
    Exchangers() : ExampleTest("columns/exchangers") {}
    const Json& Exchanger(const char* name)
    {
        const Json* found = Named(flowsheet["exchangers"], name);
        if (!found) ADD_FAILURE() << "no exchanger " << name;
        static const Json none = Json::object();
        return found ? *found : none;
    }
};

TEST_F(Exchangers, SendsEveryTwoStreamModeWithItsSides)
{
    struct Expected {
        const char *name, *mode, *uOption;
        bool hotInTubes;
        const char *hotIn, *hotOut;  // the hot side's inlet and outlet
    };
    const Expected expected[] = {
        {"X1", "SHORTCUT", "CONSTANT", true, "B2", "B3"},  // its hot side names its outlet
        {"X2", "DETAILED", "CONSTANT", false, "HO1", "HO2"},
        {"X3", "SHORTCUT", "PHASE", false, "OVHD", "D1"},
        {"X4", "SHELLXR-RIG", "", true, "HO2", "HO3"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const Json& x = Exchanger(e.name);
        EXPECT_EQ(x["type"], "XCHG");
        EXPECT_EQ(x["sizing"]["mode"], e.mode);
        EXPECT_EQ(x["sizing"]["u_option"], e.uOption);
        EXPECT_GT(x["sizing"]["u_value"].get<double>(), 0.0);
        const Json& hot = x[e.hotInTubes ? "tube_side" : "shell_side"].at(0);
        EXPECT_EQ(hot["side"], "HOT");
        EXPECT_EQ(hot["inlet"], e.hotIn);
        EXPECT_EQ(hot["outlet"], e.hotOut);
        EXPECT_EQ(x[e.hotInTubes ? "shell_side" : "tube_side"].at(0)["side"], "COLD");
    }
    // A constant U is sent as given; the detailed mode's U of 0 gives way to the calculated one.
    EXPECT_EQ(Exchanger("X1")["sizing"]["u_value"], 250.0);
    EXPECT_NE(Exchanger("X2")["sizing"]["u_value"], 0.0);
    // Without U-HOT-SIDE the hot side's place is sent as given; a thermosiphon names its column's pressure.
    EXPECT_EQ(Exchanger("X2")["hot_side_location"], "SHELL");
    EXPECT_EQ(Exchanger("X2")["cold_column_pressure"], 250000.0);
    EXPECT_FALSE(Exchanger("X1").contains("hot_side_location"));
    EXPECT_EQ(Exchanger("X3")["phase_u_values"].size(), 9u);
    EXPECT_EQ(Exchanger("X4")["hot_film_coefficients"].size(), 3u);
    EXPECT_EQ(Exchanger("X4")["cold_film_coefficients"].size(), 3u);
}

TEST_F(Exchangers, SendsTheRigorousExchangersDesignAndRating)
{
    // An XCHG in rigorous tube mode is sent as a TUBEXR, designed for its duty.
    const Json& x5 = Exchanger("X5");
    EXPECT_EQ(x5["type"], "TUBEXR");
    EXPECT_FALSE(x5.contains("sizing"));
    EXPECT_EQ(x5["rigorous"]["design_spec_kind"], 3);
    EXPECT_EQ(x5["rigorous"]["design_spec_value"], x5["duty"]);

    // Designed for the hot outlet's temperature; the hot side's iteration limit serves both.
    const Json& t1 = Exchanger("T1");
    EXPECT_EQ(t1["rigorous"]["design_spec_kind"], 1);
    EXPECT_EQ(t1["rigorous"]["design_spec_value"], (*Named(flowsheet["streams"], "D2"))["temperature"]);
    for (const Json& side : t1["rigorous_convergence"]) EXPECT_EQ(side["max_iterations"], 50) << side["side"];
    EXPECT_EQ(t1["rigorous_sides"][1]["save_stream"], false);
    // Its cold side is the cooling water utility.
    EXPECT_EQ(t1["utility"], "CW");
    EXPECT_EQ(t1["shell_side"].at(0)["inlet"], "CW");
    ASSERT_FALSE(t1["utility_usages"].empty());
    EXPECT_GT(t1["utility_usages"][0]["usage"].get<double>(), 0.0);

    // Rating: no design specification; the input file exists.
    const Json& f1 = Exchanger("F1");
    EXPECT_EQ(f1["type"], "FANXR");
    EXPECT_EQ(f1["rigorous"]["design_mode"], 0);
    EXPECT_EQ(f1["rigorous"]["create_file"], false);
    EXPECT_FALSE(f1["rigorous"].contains("design_spec_kind"));
}

TEST_F(Exchangers, SendsEachInletOfTheMultiStreamExchanger)
{
    const Json& m1 = Exchanger("M1");
    EXPECT_EQ(m1["type"], "XCHGN");
    std::vector<std::string> sides;
    double total = 0.0;
    for (const Json& s : m1["sides"]) {
        sides.push_back(s["inlet"].get<std::string>() + ">" + s["outlet"].get<std::string>() + " " +
                        s["side"].get<std::string>());
        total += s["duty"].get<double>();
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"BTM>B2 HOT", "HO3>HO4 HOT", "F2>F3 COLD"}));
    EXPECT_NEAR(total, 0.0, 1.0) << "what the hot inlets give the cold one takes";
}

}  // namespace
}  // namespace qv::examples
