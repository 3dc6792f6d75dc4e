// The shortcut columns example (SHORTCOL, SIMPCOL, QUIKCOL), described by the header
// it writes.
#include <stdexcept>

#include "cases.h"
#include "design.h"

namespace qv::examples {
namespace {

// Positions in the component vectors, in the order of the Thermo list below; the share lists
// follow the same order.
enum Component { kC6, kC8, kC10, kC12, kC16, kWater, kComponents };

constexpr double kCondenserTemperature = 320.0;
// Indexed by section number less one, from the top; the last one is also the pressure of the flash
// zone.
constexpr double kSectionPressures[] = {155000.0, 170000.0, 190000.0};
constexpr double kSectionStages[] = {6.4, 5.7, 4.2};  // the design's stage counts
// Negative because heat leaves the column.
constexpr double kSection2Duty = -400000.0;           // the middle section's pumparound

// A two-product shortcut column: its products at their bubble points, the
// condenser from the reflux ratio and the reboiler closing the balance.
struct Splitter {
    Stream distillate, bottoms;
    // Signed as seen from the column: the condenser's is negative, the reboiler's positive.
    double condenserDuty = 0.0, reboilerDuty = 0.0;
};

// toTop holds each component's share that goes to the distillate; the bottoms take the rest. Both
// product states come first, since the two duties are differences between their enthalpies and
// those of the overhead and the feed. Stage counts play no part. Throws when the balance leaves
// the reboiler nothing to supply.
Splitter Split(const Thermo& thermo, const Stream& feed, const char* top, const char* bottom,
               const std::vector<double>& toTop, double topPressure, double bottomPressure, double refluxRatio)
{
    Splitter s;
    // The qualified name is needed: inside this namespace a plain Split finds the function being
    // defined and not the helper that applies shares to flows.
    const std::vector<double> topFlows = qv::examples::Split(feed.flows, toTop);
    s.distillate = BubblePointStream(thermo, top, topFlows, topPressure);
    s.bottoms = BubblePointStream(thermo, bottom, Difference(feed.flows, topFlows), bottomPressure);
    const Stream vapour = DewPointStream(thermo, "overhead", topFlows, topPressure);
    // The overhead is distillate plus reflux, which is refluxRatio + 1 times the distillate.
    // HeatGiven covers one distillate flow from dew point to bubble point, so a ratio of 1.8
    // condenses 2.8 times that heat.
    s.condenserDuty = Round(-(refluxRatio + 1.0) * HeatGiven(vapour, s.distillate), kDuty);
    // Both duties together equal outlets less feed. Subtracting the negative condenser duty adds
    // it to what the reboiler must supply.
    s.reboilerDuty = Round(EnthalpyChange({&feed}, {&s.distillate, &s.bottoms}) - s.condenserDuty, kDuty);
    if (s.reboilerDuty <= 0.0) throw std::runtime_error(std::string(top) + ": the reboiler takes no heat");
    return s;
}

// The two column types keep the top temperature under different names, hence the parameter; the
// other entries are common to both.
void WriteSplitterOutput(CaseWriter& w, const std::string& out, const Splitter& s, const char* topTemperature)
{
    w.Temperature(out + topTemperature, s.distillate.t);
    w.Temperature(out + "BOTTOM_TEMP", s.bottoms.t);
    w.Duty(out + "COND_DUTY", s.condenserDuty);
    w.Duty(out + "REB_DUTY", s.reboilerDuty);
    w.Integer(out + "BLKSTAT", 0);
}

}  // namespace

// The columns form a chain, so their order of calculation is fixed: the fractionator's naphtha
// feeds S1, and the bottoms of S1 feed QC1. A change to the naphtha shares or to the first
// splitter therefore moves the results downstream. The text is written after the balances have
// passed their checks.
std::string ShortcutColumnsCase(const std::string& dataFolder)
{
    const Thermo thermo(dataFolder,
                        {{"NC6", ""}, {"NC8", ""}, {"NC10", ""}, {"NC12", ""}, {"NC16", ""}, {"WATER", "H2O"}});
    // The fractionator: products by the share of each component they take.
    const std::vector<double> crudeFlows{0.010, 0.009, 0.008, 0.007, 0.010, 0.0};
    const Stream crude =
        MakeStream(thermo, "FEED", crudeFlows, thermo.TemperatureAtVapourFraction(crudeFlows, 210000.0, 0.8), 210000.0);
    std::vector<double> steamFlows(kComponents, 0.0);
    steamFlows[kWater] = 0.010;
    const Stream steam = MakeStream(thermo, "STM", steamFlows, 450.0, 400000.0);
    const std::vector<double> naphthaFlows = qv::examples::Split(crude.flows, {0.98, 0.85, 0.06, 0.0, 0.0, 0.0});
    const std::vector<double> keroFlows = qv::examples::Split(crude.flows, {0.02, 0.14, 0.80, 0.08, 0.0, 0.0});
    const std::vector<double> dieselFlows = qv::examples::Split(crude.flows, {0.0, 0.01, 0.13, 0.82, 0.06, 0.0});
    const Stream naphtha = MakeStream(thermo, "NAP", naphthaFlows, kCondenserTemperature, kSectionPressures[0]);
    // The steam is taken to leave wholly as water, so its flows are reused.
    const Stream water = MakeStream(thermo, "SW", steam.flows, kCondenserTemperature, kSectionPressures[0]);
    const Stream kero = BubblePointStream(thermo, "KER", keroFlows, kSectionPressures[0]);
    const Stream diesel = BubblePointStream(thermo, "DSL", dieselFlows, kSectionPressures[1]);
    const double flashZone = thermo.FlashPH(crude.flows, kSectionPressures[2], crude.EnthalpyFlow() / crude.moleFlow).t;
    const Stream residue =
        MakeStream(thermo, "RES", Difference(crude.flows, Sum(Sum(naphthaFlows, keroFlows), dieselFlows)),
                   flashZone - 20.0, kSectionPressures[2]);
    // These three have chosen temperatures, so their phase must be checked; kerosene and diesel
    // are set at their bubble points.
    for (const Stream* s : {&naphtha, &water, &residue}) RequireLiquid(*s);
    RequireVapour(steam);
    // The middle section's duty is known, so the condenser takes the remainder. A total change of
    // -1000000 W would leave -1000000 + 400000 = -600000 W.
    const double condenserDuty =
        Round(EnthalpyChange({&crude, &steam}, {&naphtha, &water, &kero, &diesel, &residue}) - kSection2Duty, kDuty);
    if (condenserDuty >= 0.0) throw std::runtime_error("SC1: the condenser gives no heat");

    // The light naphtha takes 95 % of the C6 and 10 % of the C8. The heavy naphtha keeps 0.05 *
    // 0.0098 = 0.00049 kmol/s of C6 and the other 90 % of the C8.
    const Splitter naphthaSplitter =
        Split(thermo, naphtha, "LN", "HN", {0.95, 0.10, 0.0, 0.0, 0.0, 0.0}, 120000.0, 140000.0, 1.8);
    const Splitter heavySplitter =
        Split(thermo, naphthaSplitter.bottoms, "OCT", "HVY", {1.0, 0.97, 0.05, 0.0, 0.0, 0.0}, 110000.0, 130000.0, 3.0);

    CaseWriter w(thermo, {"Shortcut columns in a row: a shortcut crude fractionator (SHORTCOL) of three",
                          "sections takes the crude and stripping steam and gives naphtha, water,",
                          "kerosene, diesel and residue; a shortcut distillation column (SIMPCOL,",
                          "rating) splits the naphtha, its condenser heat leaving as the heat stream",
                          "Q1; a shortcut design column (QUIKCOL) splits the heavy naphtha, its",
                          "reboiler heated by the heat stream Q2."});

    w.Section("Material and heat streams");
    w.Material(crude, "", "SC1");
    w.Material(steam, "", "SC1");
    w.Material(naphtha, "SC1", "S1");
    w.Material(water, "SC1", "");
    w.Material(kero, "SC1", "");
    w.Material(diesel, "SC1", "");
    w.Material(residue, "SC1", "");
    w.Material(naphthaSplitter.distillate, "S1", "");
    w.Material(naphthaSplitter.bottoms, "S1", "QC1");
    w.Material(heavySplitter.distillate, "QC1", "");
    w.Material(heavySplitter.bottoms, "QC1", "");
    // Each heat stream carries the duty with the column's sign: Q1 is negative as it leaves S1, Q2
    // positive as it enters QC1.
    w.Heat("Q1", "S1", "", naphthaSplitter.condenserDuty);
    w.Heat("Q2", "", "QC1", heavySplitter.reboilerDuty);

    w.Comment("SC1: sections from the top; the feed enters the last, the steam the first;");
    w.Comment("kerosene and diesel leave the bottoms of sections 1 and 2, the residue that of");
    w.Comment("section 3, the naphtha and the decanted water the top");
    const BlockPaths sc1 = w.Block("SC1", "SHORTCOL", "Shortcut crude fractionator",
                                   {{"FEED", "F(IN)"},
                                    {"STM", "SF(IN)"},
                                    {"NAP", "D(OUT)"},
                                    {"SW", "W(OUT)"},
                                    {"KER", "P(OUT)"},
                                    {"DSL", "P(OUT)"},
                                    {"RES", "B(OUT)"}});
    const double sectionDuties[] = {condenserDuty, kSection2Duty, 0.0};
    const double sectionBottoms[] = {kero.t, diesel.t, residue.t};
    w.Temperature(sc1.out + "B_TEMP2\\1", kCondenserTemperature);
    for (int v = 1; v <= 3; ++v) {
        const std::string n = std::to_string(v);
        w.Integer(sc1.out + "FINDEX_OUT\\" + n, v);
        w.Real(sc1.out + "ACT_STAGES\\" + n, kSectionStages[v - 1], kValue);
        w.Pressure(sc1.out + "B_PRES2\\" + n, kSectionPressures[v - 1]);
        w.Duty(sc1.out + "DUTY\\" + n, sectionDuties[v - 1]);
        // Entry 1 holds the condenser, so the bottom of section v goes to entry v + 1: kerosene to
        // 2, diesel to 3, residue to 4.
        w.Temperature(sc1.out + "B_TEMP2\\" + std::to_string(v + 1), sectionBottoms[v - 1]);
    }
    w.Integer(sc1.out + "SECTION\\KER", 1);
    w.Integer(sc1.out + "SECTION\\DSL", 2);
    w.Integer(sc1.out + "SECTION\\RES", 3);
    w.Integer(sc1.out + "BLKSTAT", 0);

    w.Section("S1: 15 stages, feed on stage 8; the condenser's heat leaves as Q1");
    const BlockPaths s1 = w.Block("S1", "SIMPCOL", "Naphtha splitter",
                                  {{"NAP", "F(IN)"}, {"LN", "D(OUT)"}, {"HN", "B(OUT)"}, {"Q1", "CHS(OUT)"}});
    // The stage numbers here and for QC1 are given, not derived from the splitter results, and the
    // section titles repeat them.
    w.Integer(s1.in + "NSTAGE", 15);
    w.Integer(s1.in + "FEED_LOC", 8);
    WriteSplitterOutput(w, s1.out, naphthaSplitter, "TOP_TEMP");

    w.Section("QC1: the design's 11.6 stages, feed at 5.2; the reboiler's heat comes in as Q2");
    const BlockPaths qc1 = w.Block("QC1", "QUIKCOL", "Heavy naphtha splitter",
                                   {{"HN", "F(IN)"}, {"OCT", "D(OUT)"}, {"HVY", "B(OUT)"}, {"Q2", "RHS(IN)"}});
    w.Real(qc1.out + "ACT_STAGES", 11.6, kValue);
    w.Real(qc1.out + "FEED_LOCATN", 5.2, kValue);
    WriteSplitterOutput(w, qc1.out, heavySplitter, "DISTIL_TEMP");
    w.Comment("");
    return w.Finish();
}

}  // namespace qv::examples
