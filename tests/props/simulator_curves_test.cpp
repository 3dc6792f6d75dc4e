// Heating curves and stage states the simulator computed itself: which curve is
// chosen, the columns read from it, and a stage's state from the profiles.
#include "props_test_support.h"

namespace qv::test {
namespace {

// Condenser curves of column C1 (two points each):
// 1: total enthalpy (mass basis), mass flow, 3 transport properties -> score 5
// 2: total enthalpy (flow basis), mass flow, 5 transport properties -> score 7
// 3: range option "List"; 4: belongs to column 2; both would score higher.
// A reboiler curve for stages beyond 2.
std::string Curves()
{
    const std::string in = "Data\\Blocks\\C1\\Input\\", cond = "Data\\Blocks\\C1\\Output\\Prop Data\\COND_HCU\\";
    std::string text = "Data\\Blocks\\C1 @type=TRAYCOL\n";
    // The three tables are indexed by c, and the curve number is c + 1.
    const char* ranges[] = {"TEMP", "TEMP", "List", "TEMP"};
    const int owners[] = {1, 1, 1, 2};
    // The first so many names of `properties` are written: curve 1 with 3 stops at LIQUID RHOMX,
    // curve 2 with 5 at LIQUID KMX.
    const int transport[] = {3, 5, 7, 7};
    const char* properties[] = {"LIQUID MUMX", "VAPOR MUMX", "LIQUID RHOMX",  "VAPOR RHOMX",
                                "LIQUID KMX",  "VAPOR KMX",  "LIQUID SIGMAMX"};
    for (int c = 0; c < 4; ++c) {
        const std::string n = std::to_string(c + 1);
        text += in + "OPT_RANGE\\" + n + " = \"" + ranges[c] + "\"\n" + in + "CH_COL\\" + n + " = " +
                std::to_string(owners[c]) + "\n";
        for (int pt = 1; pt <= 2; ++pt) {
            const std::string at = cond + n + "\\[";
            const std::string p = "," + std::to_string(pt) + "] = ";
            // Each curve gets its own temperatures, so they show which one was read: curve 2 has c
            // = 1 and therefore 351 and 361.
            text += at + "TEMP" + p + std::to_string(340 + 10 * pt + c) + ".0\n";
            text += at + "PRES" + p + "1.0e5\n" + at + "VFRAC" + p + "0.5\n" + at + "TOTAL MASSFLMX" + p + "2.0\n";
            // Only curve 2 is marked as an enthalpy flow. Its 1000 and 2000 are divided by the
            // mass flow of 2.0 and come out as 500 and 1000; the other curves are read as they
            // stand.
            text += at + "TOTAL HMX" + p + std::to_string(1000 * pt) + ".0 @cat=" + (c == 1 ? "13" : "40") + "\n";
            // The value is the place of the name in the list, so VAPOR RHOMX, the fourth, is 4.0
            // at both points.
            for (int k = 0; k < transport[c]; ++k) text += at + properties[k] + p + std::to_string(k + 1) + ".0\n";
        }
    }
    // Point 2 is left out on purpose of the column, to show how a gap is reported.
    text += cond + "2\\[LIQUID HMX,1] = -10.0\n";
    // An entry under a name of its own, with the basis set per point: 7.0 is taken as it is, 9.0
    // is divided by the mass flow of 2.0 and gives 4.5.
    text += cond + "2\\[Liquid viscosity,1] = 7.0\n" + cond + "2\\[Liquid viscosity,2] = 9.0 @cat=13\n";
    // Reboiler curves have their range option under a separate entry, so curve number 1 can exist
    // on both sides.
    text += in + "OPT_RANGE2\\1 = \"TEMP\"\n";
    // A single point, with liquid and vapour enthalpies in place of a total one.
    text += "Data\\Blocks\\C1\\Output\\Prop Data\\REB_HCUR\\1\\[TEMP,1] = 420.0\n"
            "Data\\Blocks\\C1\\Output\\Prop Data\\REB_HCUR\\1\\[LIQUID HMX,1] = 1.0\n"
            "Data\\Blocks\\C1\\Output\\Prop Data\\REB_HCUR\\1\\[VAPOR HMX,1] = 1.0\n"
            "Data\\Blocks\\C1\\Output\\Prop Data\\REB_HCUR\\1\\[TOTAL MASSFLMX,1] = 1.0\n";
    return text;
}

// The starting HRESULT is one that no test expects, so a result that was never filled in cannot
// pass for a success.
struct Chosen {
    HRESULT hr = E_UNEXPECTED;
    LONG curveNo = 0, points = 0;
    std::vector<double> temperature, massFlow;
};

class SimulatorCurves : public PropsTest {
protected:
    // `fromStage` decides between condenser and reboiler curves: stages 1 and 2 lead to the
    // condenser, stage 3 to the reboiler.
    Chosen Choose(LONG fromStage, LONG colNo = 1)
    {
        Chosen c;
        SafeArray t, p, v, m;
        c.hr = object->GetHCurve(Bstr("C1").Get(), colNo, fromStage, 0, &c.curveNo, &c.points, t.Receive(), p.Receive(),
                                 v.Receive(), m.Receive());
        // Doubles records a failure for a null array, so it is called only for arrays that came
        // back; a refused request is a valid outcome here.
        if (t) c.temperature = Doubles(t.Get());
        if (m) c.massFlow = Doubles(m.Get());
        return c;
    }
    // The columns are total, liquid and vapour enthalpy. One that is not returned leaves its
    // vector as it was, so a caller that reuses `columns` may still see values from the call
    // before.
    HRESULT Enthalpy(LONG curveNo, std::vector<double> columns[3])
    {
        SafeArray out[3];
        LONG points = 0;
        HRESULT hr = object->GetHCurveEnthalpy(Bstr("C1").Get(), 1, 1, 0, curveNo, &points, out[0].Receive(),
                                               out[1].Receive(), out[2].Receive());
        for (int i = 0; i < 3; ++i)
            if (out[i]) columns[i] = Doubles(out[i].Get());
        return hr;
    }
    HRESULT Property(const std::string& name, std::vector<double>& values)
    {
        SafeArray out;
        LONG points = 0;
        // Always asks for curve 2, the one with five transport properties.
        HRESULT hr = object->GetHCurveProperty(Bstr("C1").Get(), 1, 2, 0, 2, Bstr(name).Get(), &points, out.Receive());
        // Makes a failed request give an empty vector even if the caller passed one with values.
        values.clear();
        if (out) values = Doubles(out.Get());
        return hr;
    }
};

TEST_F(SimulatorCurves, TheUsableCurveWithTheHighestScoreIsChosen)
{
    OpenCase(Curves());
    // Curves 1 and 2 compete with scores 5 and 7; curves 3 and 4 have more properties but are
    // ruled out by range option and column.
    const Chosen condenser = Choose(2);
    ASSERT_EQ(condenser.hr, S_OK);
    EXPECT_EQ(condenser.curveNo, 2);
    EXPECT_EQ(condenser.points, 2);
    EXPECT_EQ(condenser.temperature, (std::vector<double>{351.0, 361.0}));
    EXPECT_EQ(condenser.massFlow, (std::vector<double>{2.0, 2.0}));
    // Curve 4 is the only one that belongs to column 2, so it wins there without competition.
    EXPECT_EQ(Choose(1, 2).curveNo, 4) << "the curves of column 2";
    const Chosen reboiler = Choose(3);
    EXPECT_EQ(reboiler.curveNo, 1);
    EXPECT_EQ(reboiler.temperature, (std::vector<double>{420.0}));
    // No curve belongs to column 3, which gives E_FAIL and the curve number -1 instead of a
    // leftover value.
    const Chosen none = Choose(1, 3);
    EXPECT_EQ(none.hr, E_FAIL);
    EXPECT_EQ(none.curveNo, -1);
}

TEST_F(SimulatorCurves, EnthalpyColumnsOfAChosenCurve)
{
    OpenCase(Curves());
    std::vector<double> columns[3];
    ASSERT_EQ(Enthalpy(2, columns), S_OK);
    EXPECT_EQ(columns[0], (std::vector<double>{500.0, 1000.0})) << "enthalpy flows divided by the mass flow";
    EXPECT_EQ(columns[1], (std::vector<double>{-10.0, 1e35})) << "read up to the first missing point";
    EXPECT_TRUE(columns[2].empty());
    // The same request on curve 1 shows the undivided case.
    ASSERT_EQ(Enthalpy(1, columns), S_OK);
    EXPECT_EQ(columns[0], (std::vector<double>{1000.0, 2000.0}));
    // A curve that may not be chosen cannot be reached by giving its number either.
    EXPECT_EQ(Enthalpy(3, columns), E_FAIL) << "a listed curve";
    EXPECT_EQ(Enthalpy(9, columns), E_FAIL);
}

TEST_F(SimulatorCurves, PropertyNamesMapToCurveEntries)
{
    OpenCase(Curves());
    // An empty list means that the request must fail. SURFACE TENSION and VAP COND need the
    // seventh and sixth names of the property list, and curve 2 has only the first five.
    const std::pair<const char*, std::vector<double>> cases[] = {{"LIQ VISCOSITY", {1.0, 1.0}},
                                                                 {"VAP DENSITY", {4.0, 4.0}},
                                                                 {"SURFACE TENSION", {}},
                                                                 {"VAP COND", {}},
                                                                 {"Liquid viscosity", {7.0, 4.5}}};
    for (const auto& [name, expected] : cases) {
        std::vector<double> values;
        EXPECT_EQ(Property(name, values), expected.empty() ? E_FAIL : S_OK) << name;
        EXPECT_EQ(values, expected) << name;
    }
}

// Column network N1, column 2: the vapour of stage 5 and interconnecting stream 1.
std::string Network()
{
    std::string text = "Data\\Blocks\\N1 @type=NETCOL\nData\\Blocks\\N1\\Input\n";
    const std::string out = "Data\\Blocks\\N1\\Output\\";
    // Flow and composition exist for stages 1 to 5, which leaves stage 6 as the missing one.
    for (int stage = 1; stage <= 5; ++stage) {
        const std::string n = std::to_string(stage);
        text += out + "VAP_FLOW\\2\\" + n + " = 0.5\n" + out + "Y\\2\\" + n + "\\CH4 = 0.5\n" + out + "Y\\2\\" + n +
                "\\C2H6 = 0.5\n";
    }
    // Entries with column and stage describe stage 5; those with the single index 1 describe the
    // interconnecting stream. Their values differ, so reading the wrong group shows at once.
    return text + out + "B_TEMP2\\2\\5 = 360.0\n" + out + "B_PRES2\\2\\5 = 3.0e5\n" + out +
           "VAP_ENTH\\2\\5 = -4.6e7\n" + out + "DUTY\\1 = 2.0e6\n" + out + "B_TEMP\\1 = 330.0\n" + out +
           "B_PRES\\1 = 2.0e5\n" + out + "LIQ_FLOW\\1 = 0.4\n";
}

struct StageState {
    HRESULT hr = E_UNEXPECTED;
    double massFlow = 0, t = 0, p = 0, h = 0;
    std::vector<double> flows;
};

class StageInfo : public PropsTest {
protected:
    // With `icStream` 0 the stage itself is read; any other number used here names an
    // interconnecting stream, whose values then replace those of the stage.
    StageState Retrieve(LONG stage, LONG icStream)
    {
        StageState s;
        SafeArray flows;
        s.hr = object->RetrieveStageInfo(Bstr("N1").Get(), 2, stage, Bstr("Vapor").Get(), icStream, Bstr("").Get(),
                                         &s.massFlow, &s.t, &s.p, &s.h, flows.Receive());
        if (flows) s.flows = Doubles(flows.Get());
        return s;
    }
};

TEST_F(StageInfo, AStageOfAColumnNetworkIsReadUnderItsColumnAndStage)
{
    // Set after SetUp, which resets the script. The two values act as molar masses of CH4 and C2H6
    // in the mass flow expected below.
    fake->parameters[306] = {16.0, 30.0};
    OpenCase(Network());
    const StageState s = Retrieve(5, 0);
    ASSERT_EQ(s.hr, S_OK);
    EXPECT_EQ(s.t, 360.0);
    EXPECT_EQ(s.p, 3e5);
    // The vapour flow of 0.5 times the fraction of 0.5 for each component.
    EXPECT_EQ(s.flows, (std::vector<double>{0.25, 0.25}));
    // 4.0 + 7.5 = 11.5.
    EXPECT_DOUBLE_EQ(s.massFlow, 0.25 * 16 + 0.25 * 30);
    // -4.6e7 * 0.5 = -2.3e7, divided by 11.5 gives -2.0e6.
    EXPECT_DOUBLE_EQ(s.h, -4.6e7 * 0.5 / s.massFlow) << "molar enthalpy turned into a mass enthalpy";

    const StageState ic = Retrieve(5, 1);
    ASSERT_EQ(ic.hr, S_OK);
    EXPECT_EQ(ic.h, 2e6) << "an interconnecting stream reports its duty";
    EXPECT_EQ(ic.t, 330.0);
    EXPECT_EQ(ic.p, 2e5);
    // 0.4 * 0.5 for each component, from the stream's liquid flow and not from the 0.5 of the
    // stage.
    EXPECT_EQ(ic.flows, (std::vector<double>{0.2, 0.2})) << "the stream's own flow";

    const StageState missing = Retrieve(6, 0);
    EXPECT_EQ(missing.hr, E_FAIL);
    // A value that could not be read comes back as 1e35, the same mark that fills gaps in curve
    // columns.
    EXPECT_EQ(missing.t, 1e35);
    EXPECT_TRUE(Logged("Could not extract information from staged unit N1 "));
}

}  // namespace
}  // namespace qv::test
