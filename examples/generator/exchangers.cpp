// The exchangers example (XCHG, TUBEXR, FANXR, XCHGN), described by the header it
// writes.
#include <cmath>
#include <stdexcept>

#include "cases.h"
#include "design.h"

namespace qv::examples {
namespace {

// The values index the flow vectors, so their order must match the component list given to Thermo
// in ExchangersCase. kComponents stays last because it serves as the count.
enum Component { kBenzene, kToluene, kHotOil, kWater, kNitrogen, kOxygen, kComponents };

// Components not named get zero flow: Flows({{kWater, 0.02}}) gives six entries with 0.02 at index
// 3. If a component is named twice, the last value stands.
std::vector<double> Flows(std::initializer_list<std::pair<Component, double>> parts)
{
    std::vector<double> flows(kComponents, 0.0);
    for (const auto& [c, n] : parts) flows[c] = n;
    return flows;
}

// The log-mean temperature difference of a counter-current exchanger (K).
double MeanTemperatureDifference(double hotIn, double hotOut, double coldIn, double coldOut)
{
    // Counter-current flow pairs the hot inlet with the cold outlet. Cooling 400 to 350 K against
    // 300 to 330 K gives ends of 70 and 50 K, and a mean of 20 / ln(1.4), about 59.4 K.
    const double hotEnd = hotIn - coldOut, coldEnd = hotOut - coldIn;
    if (hotEnd <= 0.0 || coldEnd <= 0.0) throw std::runtime_error("temperatures cross in an exchanger");
    // Equal ends would make the formula 0/0; the mean is then the common difference itself.
    return std::fabs(hotEnd - coldEnd) < 1e-9 ? hotEnd : (hotEnd - coldEnd) / std::log(hotEnd / coldEnd);
}

// Two streams that exchange `duty` (W): the hot one from `hotIn` to `hotOut`.
struct Exchange {
    // The streams are held by reference, so they must outlive the Exchange. In ExchangersCase they
    // are locals of the same function.
    const Stream &hotIn, &hotOut, &coldIn, &coldOut;
    double duty;
    double Ua() const  // W/K
    {
        // Uses the plain counter-current mean with no correction factor, and throws when the
        // temperatures cross.
        return duty / MeanTemperatureDifference(hotIn.t, hotOut.t, coldIn.t, coldOut.t);
    }
};

// The cold outlet that takes the heat the hot side gives.
Stream Heated(const Thermo& thermo, const Stream& coldIn, const char* id, double pressure, double duty)
{
    // The flows stay the same and the duty is added to the inlet's enthalpy flow, so the outlet
    // temperature follows from the heat balance instead of being chosen. Cooled does the same with
    // the duty taken away.
    return StreamWithEnthalpyFlow(thermo, id, coldIn.flows, pressure, coldIn.EnthalpyFlow() + duty);
}
Stream Cooled(const Thermo& thermo, const Stream& hotIn, const char* id, double pressure, double duty)
{
    return StreamWithEnthalpyFlow(thermo, id, hotIn.flows, pressure, hotIn.EnthalpyFlow() - duty);
}

// Writes exchanger blocks one after another. Start opens a block and keeps its paths; the other
// methods write under the block started last, so Start has to come first and a block must be
// finished before the next one begins.
class ExchangerWriter {
public:
    explicit ExchangerWriter(CaseWriter& w) : w_(w) {}

    // A block with its four connections and the stream names of its sides.
    void Start(const char* id, const char* type, const char* description, const Exchange& x,
               const char* coldIn = nullptr, const char* coldOut = nullptr)
    {
        std::vector<std::pair<std::string, std::string>> connections{{x.hotIn.id, "H(IN)"}, {x.hotOut.id, "H(OUT)"}};
        // A cold side on a utility has no material streams to connect, so the cold ports are left
        // out and the caller's names go into COLDIN and COLDOUT. T1 passes CW for both.
        if (!coldIn) {
            connections.emplace_back(x.coldIn.id, "C(IN)");
            connections.emplace_back(x.coldOut.id, "C(OUT)");
        }
        paths_ = w_.Block(id, type, description, connections);
        w_.Text(paths_.out + "HOTIN", x.hotIn.id);
        w_.Text(paths_.out + "HOTOUT", x.hotOut.id);
        w_.Text(paths_.out + "COLDIN", coldIn ? coldIn : x.coldIn.id);
        w_.Text(paths_.out + "COLDOUT", coldOut ? coldOut : x.coldOut.id);
        w_.Integer(paths_.out + "BLKSTAT", 0);
    }

    // The results of a two-stream exchanger (XCHG).
    void TwoStreamResults(const Exchange& x, bool phaseNodes = true)
    {
        // X1 turns this off because it writes its phase nodes itself, with the outlet's name under
        // HOT_PHASE.
        if (phaseNodes) {
            w_.Node(paths_.in + "HOT_PHASE");
            w_.Node(paths_.in + "COLD_PHASE");
        }
        // UA is derived from the duty and the four stream temperatures, not from the U or film
        // coefficients written among the block's other nodes.
        w_.Real(paths_.out + "HX_UAVD", x.Ua(), kValue, "@unit");
        w_.Real(paths_.out + "HX_NSHLS", 1.0, kValue);
        w_.Real(paths_.out + "HX_NSHLP", 1.0, kValue);
        w_.Duty(paths_.out + "HX_DUTY", x.duty);
    }

    // The inputs of a rigorous rating run and its duty.
    void RigorousRun(const char* file, const char* programMode, const char* spec, double duty, int hotIterations = 0)
    {
        w_.Text(paths_.in + "INPUT_FILE", file);
        w_.Text(paths_.in + "CREATE_FILE", "YES");
        w_.Text(paths_.in + "XR_UNITS", "SI");
        w_.Text(paths_.in + "PROGRAM_MODE", programMode);
        w_.Text(paths_.in + "SPEC", spec);
        for (const char* side : {"HOT", "COLD"}) {
            // A std::string makes the comparisons below compare text; with const char* they would
            // compare pointers.
            const std::string s = side;
            w_.Real(paths_.in + s + "_FOULING", s == "HOT" ? 0.0002 : 0.0003, kValue, "@unit");
            w_.Real(paths_.in + s + "_FILM", s == "HOT" ? 1500.0 : 2500.0, kValue, "@unit");
            w_.Real(paths_.in + s + "_PFACTOR", 1.0, kValue);
        }
        // Zero means no limit was given, and the node is left out.
        if (hotIterations > 0) w_.Integer(paths_.in + "1FMAXIT", hotIterations);
        w_.Real(paths_.in + "1FTOL", 0.001, kValue);
        w_.Real(paths_.in + "2FTOL", 0.001, kValue);
        w_.Duty(paths_.out + "U-HEAT-DUTY", duty);
        w_.Duty(paths_.out + "QCALC", duty);
    }

    const std::string& in() const { return paths_.in; }
    const std::string& out() const { return paths_.out; }

private:
    CaseWriter& w_;
    BlockPaths paths_;
};

}  // namespace

std::string ExchangersCase(const std::string& dataFolder)
{
    // The order is that of the Component enum.
    const Thermo thermo(
        dataFolder, {{"BENZENE", ""}, {"TOLUENE", ""}, {"HOTOIL", "NC16"}, {"WATER", "H2O"}, {"N2", ""}, {"O2", ""}});
    // The column's streams and the hot oil.
    const Stream feed = MakeStream(thermo, "FEED", Flows({{kBenzene, 0.025}, {kToluene, 0.025}}), 300.0, 500000.0);
    const Stream overhead = DewPointStream(thermo, "OVHD", Flows({{kBenzene, 0.0095}, {kToluene, 0.0005}}), 140000.0);
    const Stream bottoms = BubblePointStream(thermo, "BTM", Flows({{kBenzene, 0.0005}, {kToluene, 0.0245}}), 250000.0);
    const Stream reboilerIn = BubblePointStream(thermo, "RB1", Flows({{kBenzene, 0.001}, {kToluene, 0.06}}), 250000.0);
    const Stream hotOil = MakeStream(thermo, "HO1", Flows({{kHotOil, 0.02}}), 590.0, 500000.0);
    RequireLiquid(feed);
    RequireLiquid(hotOil);

    // Overhead condenser X3 and condensate cooler T1.
    const Stream condensate = BubblePointStream(thermo, "D1", overhead.flows, 135000.0);
    // The condensing duty fixes the feed's temperature after X3, on which M1 and the bottoms
    // outlet below depend.
    const double q3 = Round(HeatGiven(overhead, condensate), kDuty);
    const Stream feed2 = Heated(thermo, feed, "F2", 480000.0, q3);
    const Stream distillate = MakeStream(thermo, "D2", overhead.flows, 310.0, 130000.0);
    const double qT1 = Round(HeatGiven(condensate, distillate), kDuty);

    // Reboiler X2: the column's bottom liquid leaves 30 % vaporised.
    const Stream reboilerOut = MakeStream(
        thermo, "RB2", reboilerIn.flows, thermo.TemperatureAtVapourFraction(reboilerIn.flows, 250000.0, 0.3), 250000.0);
    // The reboiler's duty comes from the process side, and the hot oil then cools by that amount.
    // The oil runs through X2, X4 and M1, so its states have to be worked out in that order.
    const double q2 = Round(EnthalpyChange({&reboilerIn}, {&reboilerOut}), kDuty);
    const Stream hotOil2 = Cooled(thermo, hotOil, "HO2", 480000.0, q2);

    // Feed heating: M1 to halfway, X4 to 5 K below the feed's bubble point.
    const double feedEnd = thermo.BubbleTemperature(feed.flows, 440000.0) - 5.0;
    // Halfway in temperature, not in duty: with F2 at 340 K and an end of 400 K, F3 is at 370 K.
    const Stream feed3 = MakeStream(thermo, "F3", feed.flows, 0.5 * (feed2.t + feedEnd), 460000.0);
    const Stream feed4 = MakeStream(thermo, "F4", feed.flows, feedEnd, 440000.0);
    RequireLiquid(feed4);
    const double q4 = Round(EnthalpyChange({&feed3}, {&feed4}), kDuty);
    const Stream hotOil3 = Cooled(thermo, hotOil2, "HO3", 460000.0, q4);
    // Leaves the bottoms 15 K above the feed entering M1, which sets the approach at that end.
    const Stream bottoms2 = MakeStream(thermo, "B2", bottoms.flows, feed2.t + 15.0, 240000.0);
    const double qBottoms = Round(HeatGiven(bottoms, bottoms2), kDuty);
    const double qFeed = Round(EnthalpyChange({&feed2}, {&feed3}), kDuty);
    // The bottoms' share is fixed by its outlet temperature, and the oil supplies the rest: if the
    // feed needs 300 kW and the bottoms give 180 kW, the oil gives 120 kW. If the bottoms alone
    // covered the feed, nothing would be left for the oil, hence the check.
    const double qOil = Round(qFeed - qBottoms, kDuty);
    if (qOil <= 0.0) throw std::runtime_error("M1: the hot oil has nothing left to give");
    const Stream hotOil4 = Cooled(thermo, hotOil3, "HO4", 440000.0, qOil);

    // Product cooling: X1, X5, F1.
    const Stream bottoms3 = MakeStream(thermo, "B3", bottoms.flows, 350.0, 230000.0);
    const double q1 = Round(HeatGiven(bottoms2, bottoms3), kDuty);
    const Stream water = MakeStream(thermo, "BFW", Flows({{kWater, 0.02}}), 310.0, 1000000.0);
    const Stream water2 = Heated(thermo, water, "BFW2", 980000.0, q1);
    const Stream bottoms4 = MakeStream(thermo, "B4", bottoms.flows, 335.0, 220000.0);
    const double q5 = Round(HeatGiven(bottoms3, bottoms4), kDuty);
    const Stream tempered = MakeStream(thermo, "TW1", Flows({{kWater, 0.03}}), 300.0, 400000.0);
    const Stream tempered2 = Heated(thermo, tempered, "TW2", 380000.0, q5);
    const Stream bottoms5 = MakeStream(thermo, "B5", bottoms.flows, 320.0, 210000.0);
    const double qF1 = Round(HeatGiven(bottoms4, bottoms5), kDuty);
    const Stream air = MakeStream(thermo, "AIR1", Flows({{kNitrogen, 0.079}, {kOxygen, 0.021}}), 300.0, 101325.0);
    const Stream air2 = Heated(thermo, air, "AIR2", 100325.0, qF1);
    // Streams whose temperature was chosen or solved for are checked against the phase the case's
    // description gives them, such as boiler feed water that must not boil.
    for (const Stream* s : {&bottoms2, &bottoms3, &bottoms4, &bottoms5, &distillate, &water2, &tempered2})
        RequireLiquid(*s);
    RequireVapour(air2);

    const Exchange x1{bottoms2, bottoms3, water, water2, q1}, x2{hotOil, hotOil2, reboilerIn, reboilerOut, q2},
        x3{overhead, condensate, feed, feed2, q3}, x4{hotOil2, hotOil3, feed3, feed4, q4},
        x5{bottoms3, bottoms4, tempered, tempered2, q5}, f1{bottoms4, bottoms5, air, air2, qF1};
    // These two streams complete T1's Exchange and are not written to the case. Their flow of 1
    // kmol/s therefore has no effect: the duty is qT1 and the water usage comes from Usage.
    const Stream cwIn = MakeStream(thermo, "cooling water", Flows({{kWater, 1.0}}), kCoolingWater.inletTemperature,
                                   kCoolingWater.inletPressure);
    const Stream cwOut = MakeStream(thermo, "cooling water", Flows({{kWater, 1.0}}), kCoolingWater.outletTemperature,
                                    kCoolingWater.outletPressure);
    const Exchange t1{condensate, distillate, cwIn, cwOut, qT1};
    // M1's temperatures must not cross either: the bottoms against the feed's
    // ends, the hot oil against them too.
    MeanTemperatureDifference(bottoms.t, bottoms2.t, feed2.t, feed3.t);
    // The mean values are dropped; the two calls are made for the exception they throw on a cross.
    MeanTemperatureDifference(hotOil3.t, hotOil4.t, feed2.t, feed3.t);

    CaseWriter w(thermo, {"The heat exchangers around a benzene-toluene column (the column is not in the",
                          "case), one of every kind and mode:",
                          "- X3 (XCHG, shortcut, U by phase pair) condenses the overhead against the cold",
                          "  feed; T1 (TUBEXR, design for the hot outlet temperature, on cooling water)",
                          "  subcools the condensate;",
                          "- M1 (XCHGN) heats the feed further with the bottoms product and the hot oil;",
                          "  X4 (XCHG, shell-side rigorous, film coefficients) heats it last with the hot", "  oil;",
                          "- X2 (XCHG, detailed, thermosiphon) is the column's reboiler on the hot oil;",
                          "- the bottoms product is cooled in X1 (XCHG, shortcut, constant U) against",
                          "  boiler feed water, in X5 (XCHG in rigorous tube mode, design for the duty)",
                          "  against tempered water and in F1 (FANXR, rating) by air."});

    w.Section("Material streams");
    // Source and destination must agree with the connections of the blocks below: F2 leaves X3 and
    // enters M1, so both blocks list it.
    w.Material(feed, "", "X3");
    w.Material(feed2, "X3", "M1");
    w.Material(feed3, "M1", "X4");
    w.Material(feed4, "X4", "");
    w.Material(overhead, "", "X3");
    w.Material(condensate, "X3", "T1");
    w.Material(distillate, "T1", "");
    w.Material(reboilerIn, "", "X2");
    w.Material(reboilerOut, "X2", "");
    w.Material(hotOil, "", "X2");
    w.Material(hotOil2, "X2", "X4");
    w.Material(hotOil3, "X4", "M1");
    w.Material(hotOil4, "M1", "");
    w.Material(bottoms, "", "M1");
    w.Material(bottoms2, "M1", "X1");
    w.Material(bottoms3, "X1", "X5");
    w.Material(bottoms4, "X5", "F1");
    w.Material(bottoms5, "F1", "");
    w.Material(water, "", "X1");
    w.Material(water2, "X1", "");
    w.Material(tempered, "", "X5");
    w.Material(tempered2, "X5", "");
    w.Material(air, "", "F1");
    w.Material(air2, "F1", "");

    ExchangerWriter x(w);
    w.Comment("X1: shortcut rating with a constant U; the hot side, in the tubes, names its outlet");
    x.Start("X1", "XCHG", "Bottoms against boiler feed water", x1);
    w.Text(x.in() + "MODE", "SHORTCUT");
    w.Text(x.in() + "PROGRAM_MODE", "RATING");
    w.Text(x.in() + "U_OPTION", "CONSTANT");
    w.Real(x.in() + "U", 250.0, kValue, "@unit");
    // B3 is the hot outlet. TwoStreamResults is told to leave out its own phase nodes because they
    // are written here.
    w.Node(x.in() + "HOT_PHASE\\B3");
    w.Node(x.in() + "COLD_PHASE");
    w.Text(x.out() + "U-HOT-SIDE", "TUBE");
    x.TwoStreamResults(x1, false);

    w.Section("X2: detailed, U calculated; a thermosiphon reboiler of the column at 2.5 bar, hot oil in the shell");
    x.Start("X2", "XCHG", "Column reboiler", x2);
    w.Text(x.in() + "MODE", "DETAILED");
    w.Text(x.in() + "PROGRAM_MODE", "RATING");
    w.Text(x.in() + "U_OPTION", "CONSTANT");
    w.Real(x.in() + "U", 0.0, kValue, "@unit");
    w.Text(x.in() + "HSHELL_TUBE", "SHELL");
    w.Text(x.in() + "EXCH_TYPE", "THERMOSIPHON");
    // The reboiler's inlet is at the column's bottom pressure, 250000 Pa.
    w.Pressure(x.in() + "COLD_COL_PRS", reboilerIn.p);
    x.TwoStreamResults(x2);

    w.Section("X3: shortcut with U by the phases of the hot and the cold side; the overhead condenses in the shell");
    x.Start("X3", "XCHG", "Overhead condenser and feed preheater", x3);
    w.Text(x.in() + "MODE", "SHORTCUT");
    w.Text(x.in() + "PROGRAM_MODE", "RATING");
    w.Text(x.in() + "U_OPTION", "PHASE");
    const double phaseU[] = {600.0, 800.0, 300.0, 900.0, 1100.0, 400.0, 250.0, 300.0, 150.0};
    const char* pairs[] = {"L_L", "L_B", "L_V", "B_L", "B_B", "B_V", "V_L", "V_B", "V_V"};
    // The two arrays run in parallel, so V_L, at index 6, gets 250. Keep them in step when adding
    // or moving a pair.
    for (int i = 0; i < 9; ++i) w.Real(x.in() + pairs[i], phaseU[i], kValue, "@unit");
    w.Text(x.out() + "U-HOT-SIDE", "SHELL");
    x.TwoStreamResults(x3);

    w.Section("X4: shell-side rigorous, film coefficients by phase (liquid, boiling, vapour)");
    x.Start("X4", "XCHG", "Feed heater", x4);
    w.Text(x.in() + "MODE", "SHELLXR-RIG");
    w.Text(x.in() + "PROGRAM_MODE", "RATING");
    w.Text(x.out() + "U-HOT-SIDE", "TUBE");
    const char* phases[] = {"L", "B", "V"};
    const double hotFilm[] = {1200.0, 1500.0, 400.0}, coldFilm[] = {900.0, 2500.0, 350.0};
    // The film coefficients go under the output folder, unlike the phase coefficients of X3, which
    // are inputs.
    for (int i = 0; i < 3; ++i) w.Real(x.out() + "FLM_H_PH\\" + phases[i], hotFilm[i], kValue, "@unit");
    for (int i = 0; i < 3; ++i) w.Real(x.out() + "FLM_C_PH\\" + phases[i], coldFilm[i], kValue, "@unit");
    x.TwoStreamResults(x4);

    w.Section("X5: an XCHG handed to the rigorous tube program, designed for its duty");
    x.Start("X5", "XCHG", "Bottoms against tempered water", x5);
    w.Text(x.in() + "MODE", "TUBEXR-RIG");
    x.RigorousRun("X5.rat", "DESIGN", "DUTY", q5);

    w.Section("T1: rigorous tube exchanger designed for the hot outlet temperature, the cold side on cooling");
    w.Comment("water; the hot side's convergence limit (1FMAXIT) serves the cold side too");
    x.Start("T1", "TUBEXR", "Distillate cooler", t1, "CW", "CW");
    // T1 is the one block that passes an iteration limit, 50.
    x.RigorousRun("T1.rat", "DESIGN", "T-HOT", qT1, 50);
    w.Text(x.in() + "SAV_CLD_STRM", "NO");
    // The temperature the design aims at is the one D2 was made with, 310 K.
    w.Temperature(x.out() + "HOT_TEMP", distillate.t);
    w.Text(x.out() + "UTL_ID", "CW");
    w.MassFlow(x.out() + "UTL_USAGE", Usage(kCoolingWater, qT1));

    w.Section("F1: air cooler rated by the rigorous program, which has its input file already");
    x.Start("F1", "FANXR", "Bottoms air cooler", f1);
    x.RigorousRun("F1.rat", "RATING", "T-HOT", qF1);
    w.Text(x.in() + "CREATE_FILE", "NO");

    w.Section("M1: multi-stream exchanger; hot inlets BTM and HO3, cold inlet F2, each with its outlet and duty");

    // Hot sides carry negative duties and the cold side a positive one. They add up to zero within
    // rounding, because qOil was found as the difference.
    const struct {
        const Stream &in, &out;
        const char *inPort, *outPort;
        double duty;
    } sides[] = {{bottoms, bottoms2, "HF(IN)", "HP(OUT)", -qBottoms},
                 {hotOil3, hotOil4, "HF(IN)", "HP(OUT)", -qOil},
                 {feed2, feed3, "CF(IN)", "CP(OUT)", qFeed}};
    std::vector<std::pair<std::string, std::string>> connections;
    // Both hot inlets use the same port name, so it is the stream id that tells them apart in the
    // nodes below.
    for (const auto& s : sides) {
        connections.emplace_back(s.in.id, s.inPort);
        connections.emplace_back(s.out.id, s.outPort);
    }
    const BlockPaths m1 = w.Block("M1", "XCHGN", "Feed heater on bottoms and hot oil", connections);
    for (const auto& s : sides) w.Node(m1.at + "\\Ports\\" + s.inPort + "\\" + s.in.id);
    // Outlets and duties are keyed by the inlet's id: OUT\BTM holds B2.
    for (const auto& s : sides) w.Text(m1.in + "OUT\\" + s.in.id, s.out.id);
    for (const auto& s : sides) w.Duty(m1.out + "QCALC\\" + s.in.id, s.duty);
    w.Integer(m1.out + "BLKSTAT", 0);

    w.Section("Utilities");
    // T1 is the one block here that runs on a utility; the other coolants and the hot oil are
    // material streams.
    w.WriteUtility(kCoolingWater);
    return w.Finish();
}

}  // namespace qv::examples
