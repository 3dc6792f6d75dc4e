// The column network example (NETCOL), described by the header it writes.
#include <stdexcept>

#include "cases.h"
#include "design.h"

namespace qv::examples {
namespace {

// Both columns count stages from the bottom, as the ORDER node below says: stage 1 carries the
// reboiler, and main stage 12 the condenser. The draw on stage 9 lies just below the return on
// stage 10.
constexpr int kMainStages = 12, kStripperStages = 4, kFeedStage = 6, kDrawStage = 9, kReturnStage = 10;
constexpr int kInterreboilerStage = 3;
constexpr double kRefluxRatio = 2.5, kInterreboilerDuty = 150000.0;

// Main column: 1.6 bar at the bottom, 3.5 kPa less per stage. Stripper: 1.31
// bar at the top, 1 kPa more per stage down.
double MainPressure(int stage) { return 160000.0 - 3500.0 * (stage - 1); }
// The stripper's top has to lie between the two main stages it is joined to, so that both
// connecting streams run towards lower pressure: draw stage 9 is at 132000 Pa, stripper stage 4 at
// 131000 Pa and return stage 10 at 128500 Pa. Check these three together when changing a profile
// or a stage number.
double StripperPressure(int stage) { return 131000.0 + 1000.0 * (kStripperStages - stage); }

// The tail of a stage node's path, column first: Key(2, 4) gives 2\4.
std::string Key(int column, int stage) { return std::to_string(column) + "\\" + std::to_string(stage); }

}  // namespace

std::string ColumnNetworkCase(const std::string& dataFolder)
{
    // Flow vectors below follow this order: benzene, toluene, o-xylene.
    const Thermo thermo(dataFolder, {{"BENZENE", ""}, {"TOLUENE", ""}, {"OXYLENE", ""}});
    const Stream feed = MakeStream(thermo, "F1", {0.010, 0.012, 0.008}, 360.0, 200000.0);
    const Stream benzene = BubblePointStream(thermo, "D1", {0.00978, 0.0003, 0.0}, MainPressure(kMainStages));
    const Stream toluene = BubblePointStream(thermo, "T2", {0.0002, 0.0105, 0.0001}, StripperPressure(1));
    // Taking the bottoms by difference closes the component balance: 0.00002 benzene, 0.0012
    // toluene and 0.0079 o-xylene are left. Raising a product flow above beyond what the feed
    // holds would make one of these negative.
    const Stream xylene =
        BubblePointStream(thermo, "B1", Difference(feed.flows, Sum(benzene.flows, toluene.flows)), MainPressure(1));
    RequireLiquid(feed);

    // The side draw is the toluene with the lights its stripper sends back;
    // its heater vaporises a tenth of it at the stripper's top pressure.
    const Stream strippedVapour = DewPointStream(thermo, "V2", {0.002, 0.004, 0.0}, StripperPressure(kStripperStages));
    // Product plus returned vapour gives 0.0022, 0.0145 and 0.0001 kmol/s, so what enters the
    // stripper equals what leaves it.
    const Stream draw =
        BubblePointStream(thermo, "draw", Sum(toluene.flows, strippedVapour.flows), MainPressure(kDrawStage));
    const double heatedT = thermo.TemperatureAtVapourFraction(draw.flows, StripperPressure(kStripperStages), 0.1);
    // MakeStream flashes again at the rounded temperature, so the vapour fraction written is the
    // one belonging to that temperature and may differ slightly from 0.1.
    const Stream heated = MakeStream(thermo, "heated draw", draw.flows, heatedT, StripperPressure(kStripperStages));
    // Duties are rounded as soon as they are found, because the main reboiler is worked out from
    // them and must agree with the numbers in the case.
    const double heaterDuty = Round(EnthalpyChange({&draw}, {&heated}), kDuty);
    const double stripperReboiler = Round(EnthalpyChange({&heated}, {&toluene, &strippedVapour}), kDuty);

    // Condenser from the reflux ratio; the main reboiler closes the balance.
    const Stream overheadVapour = DewPointStream(thermo, "overhead", benzene.flows, MainPressure(kMainStages));
    // The overhead vapour was given the distillate's flows, so HeatGiven covers one distillate's
    // worth. The condenser also condenses the reflux, 2.5 times as much, hence the factor 3.5. The
    // minus sign marks heat removed.
    const double condenserDuty = Round(-(kRefluxRatio + 1.0) * HeatGiven(overheadVapour, benzene), kDuty);
    const double change = EnthalpyChange({&feed}, {&benzene, &xylene, &toluene});
    // All duties together must equal the enthalpy change from the feed to the three products.
    // Subtracting the negative condenser duty adds to the reboiler: with a change of 100 kW, a
    // condenser of -1000 kW and 400 kW for the other three, 700 kW remain.
    const double mainReboiler =
        Round(change - condenserDuty - kInterreboilerDuty - stripperReboiler - heaterDuty, kDuty);
    if (stripperReboiler <= 0.0 || mainReboiler <= 0.0) throw std::runtime_error("a reboiler takes no heat");

    // Temperatures are known at the bottom, the draw and the top; the stages between are
    // interpolated.
    const std::vector<double> mainT =
        StageTemperatures(kMainStages, {{1, xylene.t}, {kDrawStage, draw.t}, {kMainStages, benzene.t}});
    const std::vector<double> stripperT =
        StageTemperatures(kStripperStages, {{1, toluene.t}, {kStripperStages, strippedVapour.t}});
    // mainT[s] belongs to stage s + 1, so the first pass compares stage 2 with stage 1. Equal
    // neighbours fail too.
    for (int s = 1; s < kMainStages; ++s)
        if (mainT[s] >= mainT[s - 1]) throw std::runtime_error("the main column warms upwards");

    CaseWriter w(thermo, {"A benzene-toluene-xylene split in a column network (NETCOL) numbered from the",
                          "bottom: the main column (12 stages) gives benzene at the top and xylene at the",
                          "bottom; a liquid side draw from its stage 9, heated on high-pressure steam,",
                          "feeds a four-stage side stripper whose vapour returns to stage 10 and whose",
                          "bottoms are the toluene. The main column has a water-cooled condenser, a",
                          "steam reboiler and an interreboiler on stage 3; the stripper has a steam", "reboiler."});

    w.Section("Material streams");
    w.Material(feed, "", "N1");
    w.Material(benzene, "N1", "");
    w.Material(xylene, "N1", "");
    w.Material(toluene, "N1", "");

    w.Comment("The network: column 1 the main column, column 2 the side stripper");
    // The ids here must match the streams written above, and the same ids key the feed and product
    // nodes below.
    const auto [at, in, out] = w.Block("N1", "NETCOL", "BTX column with toluene side stripper",
                                       {{"F1", "F(IN)"}, {"D1", "LD(OUT)"}, {"B1", "B(OUT)"}, {"T2", "P(OUT)"}});
    w.Text(in + "ORDER", "BOTTOM-UP");
    w.Integer(in + "COLSP_NSTAGE\\1", kMainStages);
    w.Integer(in + "COLSP_NSTAGE\\2", kStripperStages);
    w.Integer(in + "FEED_STAGE\\F1", kFeedStage);
    w.Integer(in + "FEED_COL\\F1", 1);
    w.Integer(in + "PROD_STAGE\\D1", kMainStages);
    w.Integer(in + "PROD_COL\\D1", 1);
    w.Integer(in + "PROD_STAGE\\B1", 1);
    w.Integer(in + "PROD_COL\\B1", 1);
    w.Integer(in + "PROD_STAGE\\T2", 1);
    w.Integer(in + "PROD_COL\\T2", 2);
    w.Node(at + "\\Subobjects\\Columns\\1");
    w.Node(at + "\\Subobjects\\Columns\\2");
    w.Node(at + "\\Subobjects\\Connect Streams\\1");
    w.Node(at + "\\Subobjects\\Connect Streams\\2");
    w.Node(at + "\\Subobjects\\Condenser Hcurves\\1");
    w.Integer(in + "CH_COL\\1", 1);
    w.Node(at + "\\Subobjects\\Reboiler Hcurves\\1");
    w.Node(at + "\\Subobjects\\Reboiler Hcurves\\2");
    w.Integer(in + "RH_COL\\1", 1);
    w.Integer(in + "RH_COL\\2", 2);
    w.Node(at + "\\Subobjects\\Connect Stream Hcurves\\1");
    w.Integer(in + "ICHTR_STRM\\1", 1);

    w.Comment("Condensers, reboilers and the utilities that serve them");
    w.Duty(out + "COND_Q_NSC\\1", condenserDuty);
    // The stripper has no condenser: its top vapour goes back to the main column.
    w.Duty(out + "COND_Q_NSC\\2", 0.0);
    w.Duty(out + "REB_DUTY\\1", mainReboiler);
    w.Duty(out + "REB_DUTY\\2", stripperReboiler);
    w.Text(out + "COND_UTIL\\1", "CW");
    w.MassFlow(out + "COND_USAGE\\1", Usage(kCoolingWater, condenserDuty));
    w.Text(out + "REB_UTIL\\1", "LPS");
    w.Text(out + "REB_UTIL\\2", "LPS");
    w.MassFlow(out + "REB_USAGE\\1", Usage(kLowPressureSteam, mainReboiler));
    w.MassFlow(out + "REB_USAGE\\2", Usage(kLowPressureSteam, stripperReboiler));
    w.MassFlow(out + "UTL_COLUSG\\1\\LPS\\" + std::to_string(kInterreboilerStage),
               Usage(kLowPressureSteam, kInterreboilerDuty));

    w.Comment("Stage profiles");
    for (int s = 1; s <= kMainStages; ++s) {
        // The interreboiler's duty enters the case here, on stage 3; elsewhere it shows as steam
        // usage.
        const double duty = s == 1                     ? mainReboiler
                            : s == kInterreboilerStage ? kInterreboilerDuty
                            : s == kMainStages         ? condenserDuty
                                                       : 0.0;
        w.Temperature(out + "B_TEMP2\\" + Key(1, s), mainT[s - 1]);
        w.Pressure(out + "B_PRES2\\" + Key(1, s), MainPressure(s));
        w.Duty(out + "DUTY2\\" + Key(1, s), duty);
    }
    for (int s = 1; s <= kStripperStages; ++s) {
        w.Temperature(out + "B_TEMP2\\" + Key(2, s), stripperT[s - 1]);
        w.Pressure(out + "B_PRES2\\" + Key(2, s), StripperPressure(s));
        // The draw heater's duty is left out of stage 4, since it belongs to connecting stream 1
        // below.
        w.Duty(out + "DUTY2\\" + Key(2, s), s == 1 ? stripperReboiler : 0.0);
    }

    w.Comment("Interconnecting streams: 1 the heated side draw, 2 the stripper's vapour");
    struct Connect {
        int sourceColumn, sourceStage, destinationColumn, destinationStage;
        const char* phase;
        const Stream& state;
        double duty;
    };
    // The position in this array is the number of the connecting stream, so the order must match
    // the comment above. Stream 1 carries the state after the heater, at the stripper's top
    // pressure, and not that of the draw stage.
    const Connect connects[] = {
        {1, kDrawStage, 2, kStripperStages, "L", heated, heaterDuty},
        {2, kStripperStages, 1, kReturnStage, "V", strippedVapour, 0.0},
    };
    for (int m = 1; m <= 2; ++m) {
        const Connect& c = connects[m - 1];
        const std::string n = std::to_string(m);
        w.Integer(in + "SOURCE_COL\\" + n, c.sourceColumn);
        w.Integer(in + "SOURCE_STAGE\\" + n, c.sourceStage);
        w.Integer(in + "DEST_COL\\" + n, c.destinationColumn);
        w.Integer(in + "DEST_STAGE\\" + n, c.destinationStage);
        w.Text(in + "CS_PHASE\\" + n, c.phase);
        w.MassFlow(out + "B_MASSFLOW\\" + n, c.state.massFlow);
        w.Duty(out + "DUTY\\" + n, c.duty);
        w.Temperature(out + "B_TEMP\\" + n, c.state.t);
        w.Pressure(out + "B_PRES\\" + n, c.state.p);
        w.Real(out + "B_VFRAC\\" + n, c.state.vapourFraction, kFraction);
    }
    // The final 1 is the connecting stream whose heater takes this steam.
    w.MassFlow(out + "UTL_ICUSG\\HPS\\1", Usage(kHighPressureSteam, heaterDuty));
    w.Integer(out + "BLKSTAT", 0);

    w.Section("Utilities");
    // These are the three utilities whose usages were written above; a block put on another one
    // needs it added here.
    w.WriteUtility(kLowPressureSteam);
    w.WriteUtility(kHighPressureSteam);
    w.WriteUtility(kCoolingWater);
    return w.Finish();
}

}  // namespace qv::examples
