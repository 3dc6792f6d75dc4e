// The crude unit example (CRUDECOL), described by the header it writes.
#include <stdexcept>

#include "cases.h"
#include "design.h"

namespace qv::examples {
namespace {

// Positions in the component flow vectors, in the order of the list given to Thermo below;
// kComponents, last, is their count. A new component needs an entry in that list, in the crude and
// in the share vectors.
enum Component { kC6, kC8, kC10, kC12, kC16, kWater, kComponents };

// Stages count from 1 at the top. Each stripper's vapour returns one stage above its draw, and the
// pumparound uses the diesel stages. The header and comment texts written below spell these
// numbers out, so change them together.
constexpr int kStages = 10, kFeedStage = 8, kKeroDraw = 4, kKeroReturn = 3, kDieselDraw = 6, kDieselReturn = 5;
constexpr int kStripperStages = 3;
constexpr double kTopPressure = 150000.0, kPressureDrop = 5000.0;  // Pa, per stage
constexpr double kCondenserTemperature = 320.0;

// Stage 8, for example, is at 150000 + 7 * 5000 = 185000 Pa.
double StagePressure(int stage) { return kTopPressure + (stage - 1) * kPressureDrop; }

std::vector<double> Water(double kmolPerSecond)
{
    std::vector<double> flows(kComponents, 0.0);
    flows[kWater] = kmolPerSecond;
    return flows;
}

// A side stripper: its draw, the vapour it sends back, its product and its
// stage values from the top.
struct Stripper {
    const char* id;
    Stream draw, vapour, product;
    // Entry 0 is the stripper's top stage; the writer reads entry k - 1 for stage k.
    std::vector<double> temperatures, pressures, liquidFlows;
    // Stays zero for a stripper driven by steam.
    double reboilerDuty = 0.0;
};

// The top stage is 2000 Pa above the column stage that takes the vapour, which lets the vapour
// flow back. Return stage 3 at 160000 Pa gives 162000, 164000 and 166000 Pa.
std::vector<double> StripperPressures(int returnStage)
{
    std::vector<double> p;
    for (int k = 0; k < kStripperStages; ++k) p.push_back(StagePressure(returnStage) + 2000.0 * (k + 1));
    return p;
}

// Appends to both vectors, so it must run once per stripper, while they are still empty.
void Interpolate(Stripper& s, double top, double bottom, double topLiquid, double bottomLiquid)
{
    for (int k = 0; k < kStripperStages; ++k) {
        // Three stages give f = 0, 0.5 and 1, which meets both end values. The divisor needs at
        // least two stages.
        const double f = static_cast<double>(k) / (kStripperStages - 1);
        s.temperatures.push_back(Round(top + f * (bottom - top), kTemperature));
        s.liquidFlows.push_back(Round(topLiquid + f * (bottomLiquid - topLiquid), kFlow));
    }
}

}  // namespace

// Nothing is solved stage by stage: component shares fix the products, and enthalpy balances then
// give the duties. The strippers come first because the condenser balance, the stage temperatures
// and the reflux use their duties and draws. A duty or temperature that does not fit throws before
// any text is built.
std::string RefineryColumnCase(const std::string& dataFolder)
{
    const Thermo thermo(dataFolder,
                        {{"NC6", ""}, {"NC8", ""}, {"NC10", ""}, {"NC12", ""}, {"NC16", ""}, {"WATER", "H2O"}});
    // The crude from its furnace, 80 % vaporised, and the stripping steam.
    const std::vector<double> crudeFlows{0.010, 0.009, 0.008, 0.007, 0.010, 0.0};
    const Stream crude = MakeStream(thermo, "CRUDE", crudeFlows,
                                    thermo.TemperatureAtVapourFraction(crudeFlows, 210000.0, 0.8), 210000.0);
    const Stream bottomSteam = MakeStream(thermo, "STM1", Water(0.012), 450.0, 400000.0);
    const Stream dieselSteam = MakeStream(thermo, "STM2", Water(0.004), 450.0, 400000.0);

    // Products: what of each component goes to naphtha, kerosene and diesel;
    // the residue takes the rest.
    const std::vector<double> naphthaFlows = Split(crude.flows, {0.98, 0.85, 0.06, 0.0, 0.0, 0.0});
    const std::vector<double> keroFlows = Split(crude.flows, {0.02, 0.14, 0.80, 0.08, 0.0, 0.0});
    const std::vector<double> dieselFlows = Split(crude.flows, {0.0, 0.01, 0.13, 0.82, 0.06, 0.0});
    // The three shares of a component must not add up to more than 1, or its residue flow turns
    // negative. C8 has 0.85 + 0.14 + 0.01 = 1 and leaves none; C12 has 0.08 + 0.82 = 0.90 and
    // leaves 0.0007 of its 0.007 kmol/s.
    const std::vector<double> residueFlows = Difference(crude.flows, Sum(Sum(naphthaFlows, keroFlows), dieselFlows));
    const Stream naphtha = MakeStream(thermo, "NAPHTHA", naphthaFlows, kCondenserTemperature, kTopPressure);
    // Both steams are taken to leave wholly as decanted water, 0.012 + 0.004 = 0.016 kmol/s, which
    // is why the product shares of water are zero.
    const Stream water =
        MakeStream(thermo, "WATER", Sum(bottomSteam.flows, dieselSteam.flows), kCondenserTemperature, kTopPressure);
    RequireLiquid(naphtha);
    RequireLiquid(water);
    // The diesel steam has the same temperature and pressure, so one check serves both.
    RequireVapour(bottomSteam);

    // Kerosene stripper: the draw is the product with the light ends the
    // reboiler boils off; the draw tray is at the draw's bubble point.
    Stripper kero{"S1", {}, {}, {}, {}, StripperPressures(kKeroReturn), {}};
    // Shares of the product's own flow, drawn on top of it and sent back as vapour. For C10, 0.15
    // of 0.0064 is 0.00096 kmol/s; this loop stays inside the column and cancels out of its
    // balance.
    const std::vector<double> keroLights = Split(keroFlows, {0.6, 0.5, 0.15, 0.0, 0.0, 0.0});
    kero.draw = BubblePointStream(thermo, "draw S1", Sum(keroFlows, keroLights), StagePressure(kKeroDraw));
    kero.vapour = DewPointStream(thermo, "vapour S1", keroLights, kero.pressures.front());
    kero.product = BubblePointStream(thermo, "KERO", keroFlows, kero.pressures.back());
    // Outlets less inlets, so heat put in is positive. The condenser balance uses this rounded
    // value, which keeps the written duties consistent with each other.
    kero.reboilerDuty = Round(EnthalpyChange({&kero.draw}, {&kero.vapour, &kero.product}), kDuty);
    if (kero.reboilerDuty <= 0.0) throw std::runtime_error("the kerosene reboiler takes no heat");
    Interpolate(kero, kero.draw.t, kero.product.t, kero.draw.massFlow, kero.product.massFlow);

    // Diesel stripper: steam takes the light ends; the product leaves 8 K
    // below the draw tray.
    Stripper diesel{"S2", {}, {}, {}, {}, StripperPressures(kDieselReturn), {}};
    const std::vector<double> dieselLights = Split(dieselFlows, {0.0, 0.3, 0.15, 0.03, 0.0, 0.0});
    diesel.draw = BubblePointStream(thermo, "draw S2", Sum(dieselFlows, dieselLights), StagePressure(kDieselDraw));
    diesel.product = MakeStream(thermo, "DIESEL", dieselFlows, diesel.draw.t - 8.0, diesel.pressures.back());
    // The stages end up 2, 5 and 8 K below the draw tray, from top to bottom.
    Interpolate(diesel, diesel.draw.t - 2.0, diesel.product.t, diesel.draw.massFlow, diesel.product.massFlow);

    // FlashPH wants a molar enthalpy, hence the division by the mole flow. Pressure falls from
    // 210000 to 185000 Pa at constant enthalpy.
    const double flashZone =
        thermo.FlashPH(crude.flows, StagePressure(kFeedStage), crude.EnthalpyFlow() / crude.moleFlow).t;
    const Stream residue = MakeStream(thermo, "RESIDUE", residueFlows, flashZone - 20.0, StagePressure(kStages));
    RequireLiquid(kero.product);
    RequireLiquid(diesel.product);
    RequireLiquid(residue);

    // Diesel pumparound: stage-6 liquid cooled by 70 K and pumped back.
    const Stream paDraw = BubblePointStream(
        thermo, "PA-1 draw", Scaled(diesel.draw.flows, 0.015 / diesel.draw.moleFlow), StagePressure(kDieselDraw));
    // The flows are the diesel draw's composition scaled to 0.015 kmol/s. The pressure is above
    // the 170000 Pa of the return stage, as it must be for liquid pumped back.
    const Stream paReturn = MakeStream(thermo, "PA-1 return", paDraw.flows, paDraw.t - 70.0, 250000.0);
    RequireLiquid(paReturn);
    const double paDuty = Round(EnthalpyChange({&paDraw}, {&paReturn}), kDuty);

    // The condenser takes what the products, the pumparound and the kerosene
    // reboiler leave over.
    const double change = EnthalpyChange({&crude, &bottomSteam, &dieselSteam},
                                         {&naphtha, &water, &residue, &kero.product, &diesel.product});
    // Condenser, pumparound and reboiler duties together equal outlets less inlets. The stripper
    // draws and vapours do not cross this boundary, so they are absent; heat removed is negative.
    const double condenserDuty = Round(change - paDuty - kero.reboilerDuty, kDuty);
    if (condenserDuty >= 0.0) throw std::runtime_error("the condenser gives no heat");

    // Stage temperatures: the condenser, the top tray at the naphtha's dew
    // point under its partial pressure, the draw trays at their draws' bubble
    // points, the flash zone at the crude let down to its pressure, the bottom
    // at the residue's temperature.
    const double hydrocarbonShare = naphtha.moleFlow / (naphtha.moleFlow + water.moleFlow);
    const double topTray = thermo.DewTemperature(naphtha.flows, StagePressure(2) * hydrocarbonShare);
    const std::vector<double> temperatures = StageTemperatures(kStages, {{1, kCondenserTemperature},
                                                                         {2, topTray},
                                                                         {kKeroDraw, kero.draw.t},
                                                                         {kDieselDraw, diesel.draw.t},
                                                                         {kFeedStage, flashZone},
                                                                         {kStages, residue.t}});
    // Entry k belongs to stage k + 1, so this compares stages 1 to 8. It stops at the flash zone
    // because the residue below is set 20 K cooler.
    for (int k = 1; k < kFeedStage; ++k)
        if (temperatures[k] <= temperatures[k - 1]) throw std::runtime_error("the column cools downwards");

    // Reflux: the hydrocarbon vapour from the top tray that the condenser
    // duty condenses, less the naphtha product.
    const Stream topVapour =
        MakeStream(thermo, "top vapour", naphtha.flows, topTray, StagePressure(2) * hydrocarbonShare);
    const Stream topSteam =
        MakeStream(thermo, "top steam", water.flows, topTray, StagePressure(2) * (1.0 - hydrocarbonShare));
    const double perNaphthaKg = (topVapour.massEnthalpy - naphtha.massEnthalpy);
    // The heat of cooling and condensing the steam comes off the duty first, or the reflux would
    // be overstated. The rest, divided by the heat per kg of naphtha, is the hydrocarbon condensed
    // in kg/s.
    const double condensed = (-condenserDuty - HeatGiven(topSteam, water)) / perNaphthaKg;
    const double reflux = condensed - naphtha.massFlow;
    if (reflux <= 0.0) throw std::runtime_error("the condenser leaves no reflux");

    CaseWriter w(thermo, {"A crude unit: a CRUDECOL of ten stages numbered from the top. The crude",
                          "enters the flash zone (stage 8), stripping steam the bottom stage; the",
                          "overhead is condensed on cooling water into a decanter on stage 1 that",
                          "sends the water away and returns part of the naphtha as reflux. A diesel",
                          "pumparound (drawn from stage 6, back to stage 5) is cooled by cooling water.",
                          "Side strippers make the kerosene (S1, reboiled on medium-pressure steam,",
                          "drawn from stage 4, vapour back to stage 3) and the diesel (S2, stripped by",
                          "steam, drawn from stage 6, vapour back to stage 5); the residue leaves the", "bottom."});

    w.Section("Material streams");
    w.Material(crude, "", "CDU");
    w.Material(bottomSteam, "", "CDU");
    w.Material(dieselSteam, "", "CDU");
    w.Material(naphtha, "CDU", "");
    w.Material(water, "CDU", "");
    w.Material(kero.product, "CDU", "");
    w.Material(diesel.product, "CDU", "");
    w.Material(residue, "CDU", "");

    w.Comment("The crude column");
    const auto [at, in, out] = w.Block("CDU", "CRUDECOL", "Crude distillation",
                                       {{"CRUDE", "F(IN)"},
                                        {"STM1", "F(IN)"},
                                        {"STM2", "F(IN)"},
                                        {"NAPHTHA", "LD(OUT)"},
                                        {"WATER", "W(OUT)"},
                                        {"KERO", "P(OUT)"},
                                        {"DIESEL", "P(OUT)"},
                                        {"RESIDUE", "B(OUT)"}});
    w.Integer(in + "NSTAGE", kStages);
    w.Text(in + "ORDER", "TOP-DOWN");
    w.Integer(in + "FEED_STAGE\\CRUDE", kFeedStage);
    // STM2 gets no feed stage, and KERO and DIESEL no product stage: the stripper entries STEAM
    // and PRODUCT further down tie them to the column.
    w.Integer(in + "FEED_STAGE\\STM1", kStages);
    w.Integer(in + "PROD_STAGE\\NAPHTHA", 1);
    w.Integer(in + "PROD_STAGE\\WATER", 1);
    w.Integer(in + "PROD_STAGE\\RESIDUE", kStages);
    w.Duty(out + "COND_DUTY", condenserDuty);
    w.Text(out + "COND_UTIL", "CW");
    w.MassFlow(out + "COND_USAGE", Usage(kCoolingWater, condenserDuty));
    for (int k = 1; k <= kStages; ++k) w.Pressure(out + "B_PRES7\\" + std::to_string(k), StagePressure(k));
    for (int k = 1; k <= kStages; ++k) w.Temperature(out + "B_TEMP5\\" + std::to_string(k), temperatures[k - 1]);
    for (int k = 1; k <= kStages; ++k) w.Duty(out + "DUTY5\\" + std::to_string(k), k == 1 ? condenserDuty : 0.0);
    w.Integer(out + "BLKSTAT", 0);
    w.Node(at + "\\Subobjects\\Condenser Hcurves\\1");

    w.Comment("Decanter on stage 1: the free water leaves, the naphtha liquid returns to stage 2 as reflux");
    w.Node(at + "\\Subobjects\\Decanters\\1");
    w.Temperature(out + "B_TEMP2\\1", kCondenserTemperature);
    w.Duty(out + "DUTY3\\1", 0.0);
    w.MassFlow(out + "LIQ_FLOW2\\1", water.massFlow);
    // The fraction of the naphtha liquid that goes back: a reflux of twice the product would give
    // 2 / 3.
    w.Real(in + "L1_RFRAC\\1\\2", reflux / (reflux + naphtha.massFlow), kValue);

    w.Comment("Pumparound PA-1: drawn from stage 6, cooled on cooling water, returned to stage 5");
    w.Node(at + "\\Subobjects\\Pumparounds\\PA-1\\Hcurves\\1");
    w.Integer(out + "START_STG\\PA-1", kDieselDraw);
    w.Integer(out + "STOP_STG2\\PA-1", kDieselReturn);
    w.Duty(out + "PA_DUTY_OUT\\PA-1", paDuty);
    w.Temperature(out + "PA_TEMP_OUT\\PA-1", paReturn.t);
    w.Real(out + "PA_LIQ_FLOW\\PA-1", paDraw.moleFlow, kFlow, "@unit @cat=11");
    w.Pressure(out + "PA_PRES_OUT\\PA-1", paReturn.p);
    w.MassFlow(out + "UTL_PAUSG\\CW\\PA-1", Usage(kCoolingWater, paDuty));

    w.Comment("Side strippers: S1 reboiled on medium-pressure steam, S2 stripped by the steam STM2");
    for (const Stripper* s : {&kero, &diesel}) {
        const std::string id = s->id;
        w.Integer(in + "ST_NSTAGE\\" + id, kStripperStages);
    }
    w.Integer(in + "LDRAW\\S1", kKeroDraw);
    w.Integer(in + "VRETURN\\S1", kKeroReturn);
    w.Integer(in + "LDRAW\\S2", kDieselDraw);
    w.Integer(in + "VRETURN\\S2", kDieselReturn);
    w.Text(in + "PRODUCT\\S1", "KERO");
    w.Text(in + "PRODUCT\\S2", "DIESEL");
    w.Text(in + "STEAM\\S2", "STM2");
    for (const Stripper* s : {&kero, &diesel}) {
        const std::string id = s->id;
        w.Duty(out + "REB_DUTY2\\" + id, s->reboilerDuty);
        for (int k = 1; k <= kStripperStages; ++k) {
            const std::string stage = id + "\\" + std::to_string(k);
            w.Temperature(out + "B_TEMP8\\" + stage, s->temperatures[k - 1]);
            w.Pressure(out + "B_PRES8\\" + stage, s->pressures[k - 1]);
            w.MassFlow(out + "LIQ_FLOW8\\" + stage, s->liquidFlows[k - 1]);
        }
    }
    // S2 gets its steam as the stream STM2, so it has no utility usage to write.
    w.MassFlow(out + "UTL_STRUSG\\MPS\\S1", Usage(kMediumPressureSteam, kero.reboilerDuty));

    w.Section("Utilities");
    w.WriteUtility(kMediumPressureSteam);
    w.WriteUtility(kCoolingWater);
    return w.Finish();
}

}  // namespace qv::examples
