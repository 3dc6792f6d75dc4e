/*
 * Builds a case document as one string, line by line, from a handful of counts and a fixed-seed
 * number sequence. GenerateCase drives the work through one LevelWriter for the top level; each
 * hierarchy block opens another LevelWriter that appends to the same text and draws from the same
 * sequence but keeps its own stream list. Blocks find their connections in that list while columns
 * and hierarchies still add to it, so a level writes its streams after its blocks. Reordering
 * calls or adding a draw changes the numbers that come after.
 */
#include "qv/simulator/case_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::sim {

namespace {

// Unit categories the generated numbers carry (unit 1 of each is SI).
enum Category : int {
    kMassFlow = 10,      // kg/s
    kMoleFlow = 11,      // kmol/s
    kEnthalpyFlow = 13,  // W
    kPressure = 20,      // Pa
    kTemperature = 22,   // K
    kDensity = 24,       // kg/m3
    kHeatTransfer = 31,  // W/m2/K
    kMassEnthalpy = 40,  // J/kg
    kPower = 47,         // W
    kEnergyPrice = 52,   // $/J
    kMassPrice = 53,     // $/kg
};

struct Component {
    const char* id;
    const char* dbName;
};
// The order matters, because a case takes its components from the front: 3 gives WATER, METHANE
// and ETHANE. The id goes into paths and dbName is the value written under DBNAME, so N-BUTANE is
// stored as NC4.
constexpr Component kComponents[] = {
    {"WATER", "H2O"},    {"METHANE", "CH4"},   {"ETHANE", "C2H6"},  {"PROPANE", "C3H8"},
    {"N-BUTANE", "NC4"}, {"N-PENTANE", "NC5"}, {"N-HEXANE", "NC6"}, {"N-HEPTANE", "NC7"},
    {"N-OCTANE", "NC8"}, {"NITROGEN", "N2"},   {"CO2", "CO2"},      {"H2S", "H2S"},
};

// A block's position picks its type, modulo 6: the fifth block is an XCHG and the seventh a HEATER
// again. UnitBlock compares with the text XCHG, so the two spellings must agree.
constexpr const char* kUnitTypes[] = {"HEATER", "PUMP", "MIXER", "VALVE", "XCHG", "DRUM2"};

// Temperatures are in K. LPS goes from vapour fraction 1.0 to 0.0 at one temperature and REFR from
// 0.0 to 1.0, while CW and OIL stay at 0.0 and change temperature instead.
struct UtilityKind {
    const char* id;
    const char* type;
    double inTemp, outTemp, inVfrac, outVfrac;
};
constexpr UtilityKind kUtilityKinds[] = {
    {"LPS", "STEAM", 423.15, 423.15, 1.0, 0.0},        {"CW", "WATER", 293.15, 313.15, 0.0, 0.0},
    {"REFR", "REFRIGERATION", 240.0, 240.0, 0.0, 1.0}, {"ELEC", "ELECTRICITY", 1e35, 1e35, 1e35, 1e35},
    {"OIL", "GENERAL", 573.15, 523.15, 0.0, 0.0},
};

// Deterministic numbers, so a case of given options is always the same text.
class Numbers {
public:
    // Steps a 64-bit linear congruential generator, whose unsigned overflow is the intended modulo
    // 2^64. The top 53 bits, as many as a double holds exactly, divided by 2^53 give a fraction
    // from 0 up to but not including 1, which is then scaled onto the range. Each call uses up one
    // number, so an extra call shifts all later values.
    double Between(double low, double high)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    // The fixed start value makes runs repeatable; GenerateCase creates a fresh Numbers, so one
    // case does not affect the next.
    std::uint64_t state_ = 0x2545f4914f6cdd1dull;
};

// One end may be empty, for a feed or product of the level. The field order is part of the
// contract, since Column, Hierarchy and InnerLevel fill the struct by position.
struct Stream {
    std::string id;
    std::string kind = "MATERIAL";  // MATERIAL, HEAT or WORK
    std::string source, sourcePort;
    std::string dest, destPort;
};

// Writes the lines of one level (the top, or the inside of a hierarchy block).
class LevelWriter {
public:
    LevelWriter(std::string& out, const CaseGenOptions& o, Numbers& n, std::string base, std::string fullPrefix)
        : out_(out), o_(o), n_(n), base_(std::move(base)), prefix_(std::move(fullPrefix))
    {}

    void Line(std::string_view text) { (out_ += text) += '\n'; }
    // Keeps six significant digits and makes sure the text reads as a real number: 20 becomes
    // 20.0, while 2e6 prints as 2e+06 and needs no suffix.
    std::string Real(double v) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", v);
        std::string s = text;
        if (s.find_first_of(".e") == std::string::npos) s += ".0";
        return s;
    }
    // Adds the unit marks to a real: 2 with kMassFlow becomes 2.0 @unit @cat=10.
    std::string Number(double v, int category) const { return Real(v) + " @unit @cat=" + std::to_string(category); }
    std::string Full(const std::string& id) const { return prefix_ + id; }
    std::string BlockPath(const std::string& id) const { return base_ + "Data\\Blocks\\" + id; }
    std::string StreamPath(const std::string& id) const { return base_ + "Data\\Streams\\" + id; }

    // Unit block ids of a chain and the streams between them: block i makes
    // its share of streams, the first going to the next block, the others to
    // the one after it or the next in turn (or leaving the flowsheet after
    // the last).
    std::vector<std::string> Chain(int count, double streamsPerBlock)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) ids.push_back("B" + std::to_string(i + 1));
        // Carries the fraction over from block to block. With 2.5 streams per block the first
        // block makes 2 and leaves 0.5, the second reaches 3.0 and makes 3, and so on in turn.
        double owed = 0.0;
        for (int i = 0; i < count; ++i) {
            int made = 0;
            for (owed += streamsPerBlock; owed >= 1.0; owed -= 1.0, ++made) {
                Stream s;
                const std::size_t serial = streams_.size() + 1;
                s.id = "S" + std::to_string(serial);
                // The test for 10 comes first, so stream 50 is HEAT although 25 divides it too;
                // WORK falls on 25, 75, 125 and so on.
                s.kind = serial % 10 == 0 ? "HEAT" : serial % 25 == 0 ? "WORK" : "MATERIAL";
                s.source = ids[i];
                s.sourcePort = s.kind == "MATERIAL" ? "P(OUT)" : "Q(OUT)";
                // For block 0 the streams go to blocks 1, 2, 1 and so on. A target past the end
                // leaves dest empty, which makes the stream a product of the level.
                const int next = i + 1 + made % 2;  // the first to the next block, others alternate
                if (next < count) {
                    s.dest = ids[next];
                    s.destPort = s.kind == "MATERIAL" ? "F(IN)" : "Q(IN)";
                }
                streams_.push_back(s);
            }
        }
        return ids;
    }

    void UnitBlocks(const std::vector<std::string>& ids)
    {
        for (std::size_t i = 0; i < ids.size(); ++i)
            UnitBlock(ids[i], kUnitTypes[i % std::size(kUnitTypes)], static_cast<int>(i));
    }

    // The streams of the block must already be in streams_, because its connection lines, and for
    // an XCHG its side streams, come from there.
    void UnitBlock(const std::string& id, const std::string& type, int index)
    {
        const std::string p = BlockPath(id);
        Line(p + " @type=" + type + " @full=" + Full(id));
        Line(p + "\\Input\\DESCRIPTION = \"" + type + " " + Full(id) + "\"");
        std::vector<std::string> in, outs;
        Connections(id, p, in, outs);
        // Drawn before the type is looked at; an XCHG writes its magnitude, the other types the
        // signed value.
        const double duty = n_.Between(-2e6, 2e6);
        // Takes positions 0, 3, 6 and so on, and only when the case has utilities, so that UTL_ID
        // names one that Utilities writes. With five utilities, position 6 gives 6 % 5 = 1, which
        // is CW.
        const bool withUtility = index % 3 == 0 && o_.utilities > 0;
        const std::string utility = withUtility ? UtilityId(index) : std::string();
        if (type == "XCHG") {
            Line(p + "\\Input\\MODE = \"SHORTCUT\"");
            Line(p + "\\Input\\PROGRAM_MODE = \"DESIGN\"");
            Line(p + "\\Input\\U_OPTION = \"CONSTANT\"");
            Line(p + "\\Input\\U = " + Number(n_.Between(300, 900), kHeatTransfer));
            Line(p + "\\Input\\HSHELL_TUBE = \"SHELL\"");
            Line(p + "\\Input\\HOT_PHASE");  // no phase split: one stream pair per side
            Line(p + "\\Input\\COLD_PHASE");
            Line(p + "\\Output\\HX_DUTY = " + Number(std::abs(duty), kEnthalpyFlow));
            Line(p + "\\Output\\HX_UAVD = " + Number(n_.Between(1e3, 1e5), kHeatTransfer));
            Line(p + "\\Output\\HX_NSHLS = 1");
            Line(p + "\\Output\\HX_NSHLP = 1");
            // The first material stream in and out form the hot side, the second ones the cold
            // side. A stream that does not exist must not be indexed, so its name is left empty.
            Line(p + "\\Output\\HOTIN = \"" + (in.empty() ? "" : in[0]) + "\"");
            Line(p + "\\Output\\HOTOUT = \"" + (outs.empty() ? "" : outs[0]) + "\"");
            Line(p + "\\Output\\COLDIN = \"" + (in.size() > 1 ? in[1] : "") + "\"");
            Line(p + "\\Output\\COLDOUT = \"" + (outs.size() > 1 ? outs[1] : utility) + "\"");
        } else {
            Line(p + "\\Output\\QCALC = " + Number(duty, kEnthalpyFlow));
            Line(p + "\\Output\\B_TEMP = " + Number(n_.Between(280, 600), kTemperature));
            Line(p + "\\Output\\B_PRES = " + Number(n_.Between(1e5, 3e6), kPressure));
        }
        Line(p + "\\Output\\BLKSTAT = 0");
        if (withUtility) {
            Line(p + "\\Output\\UTL_ID = \"" + utility + "\"");
            Line(p + "\\Output\\UTL_USAGE = " + Number(n_.Between(0.1, 5.0), kMassFlow));
        }
    }

    // The Connections and Ports of a block from the streams that name it.
    void Connections(const std::string& id, const std::string& p, std::vector<std::string>& in,
                     std::vector<std::string>& out)
    {
        // Streams may have been added since the previous block, so the index is brought up to date
        // before the lookup.
        IndexStreams();
        const auto found = streamsOf_.find(id);
        if (found == streamsOf_.end()) return;
        for (const std::size_t i : found->second) {
            const Stream& s = streams_[i];
            // The end that names this block decides the port: a stream from B1 to B2 is listed
            // under P(OUT) in B1 and under F(IN) in B2.
            const bool enters = s.dest == id;
            const std::string& port = enters ? s.destPort : s.sourcePort;
            Line(p + "\\Connections\\" + s.id + " = \"" + port + "\"");
            Line(p + "\\Ports\\" + port + "\\" + s.id);
            // Heat and work streams get their connection lines but stay out of the lists, so
            // callers see material streams only.
            if (s.kind == "MATERIAL") (enters ? in : out).push_back(s.id);
        }
    }

    // Which streams each block is connected to, in stream order; streams
    // added since the last call are indexed now.
    void IndexStreams()
    {
        // Goes on from where the last call stopped, so each stream is indexed once and large cases
        // avoid a scan of all streams per block. This relies on streams_ only growing and on the
        // ends of an indexed stream staying as they are.
        for (; indexed_ < streams_.size(); ++indexed_) {
            const Stream& s = streams_[indexed_];
            if (!s.source.empty()) streamsOf_[s.source].push_back(indexed_);
            // A stream that returns to its own source is entered once, or the block would list it
            // twice.
            if (!s.dest.empty() && s.dest != s.source) streamsOf_[s.dest].push_back(indexed_);
        }
    }

    // Adds its own feed and products before calling Connections, which would otherwise find
    // nothing for the column. The prefixes F, D and W keep their ids apart from the numbered S
    // streams: C1 gets FC1, DC1 and WC1.
    void Column(const std::string& id, int stages)
    {
        const std::string p = BlockPath(id);
        const std::string feed = "F" + id, top = "D" + id, bottom = "W" + id;
        streams_.push_back({feed, "MATERIAL", "", "", id, "F(IN)"});
        streams_.push_back({top, "MATERIAL", id, "LD(OUT)", "", ""});
        streams_.push_back({bottom, "MATERIAL", id, "B(OUT)", "", ""});
        Line(p + " @type=TRAYCOL @full=" + Full(id));
        Line(p + "\\Input\\DESCRIPTION = \"Column " + Full(id) + "\"");
        Line(p + "\\Input\\NSTAGE = " + std::to_string(stages));
        Line(p + "\\Input\\REBOILER = \"KETTLE\"");
        // Ten stages put the feed on stage 5; a single stage would give 0, so the result is raised
        // to 1, where stage numbers start.
        Line(p + "\\Input\\FEED_STAGE\\" + feed + " = " + std::to_string(std::max(1, stages / 2)));
        Line(p + "\\Input\\PROD_STAGE\\" + top + " = 1");
        Line(p + "\\Input\\PROD_STAGE\\" + bottom + " = " + std::to_string(stages));
        std::vector<std::string> in, out;
        Connections(id, p, in, out);
        const std::string o = p + "\\Output\\";
        Line(o + "COND_DUTY = " + Number(-n_.Between(1e6, 5e6), kEnthalpyFlow));
        Line(o + "REB_DUTY = " + Number(n_.Between(1e6, 5e6), kEnthalpyFlow));
        // Both utility 0 (LPS, for the reboiler) and utility 1 (CW, for the condenser) must exist,
        // hence more than one.
        if (o_.utilities > 1) {
            Line(o + "COND_UTIL = \"" + UtilityId(1) + "\"");
            Line(o + "COND_USAGE = " + Number(n_.Between(1, 20), kMassFlow));
            Line(o + "REB_UTIL = \"" + UtilityId(0) + "\"");
            Line(o + "REB_USAGE = " + Number(n_.Between(1, 5), kMassFlow));
        }
        Line(o + "BLKSTAT = 0");
        const double tTop = n_.Between(300, 350), tBottom = tTop + n_.Between(30, 120);
        for (int s = 1; s <= stages; ++s) {
            const std::string stage = std::to_string(s);
            // Position between top and bottom, from 0 to 1, for a linear temperature profile:
            // stage 4 of 10 lies at 3/9. A single stage would divide by zero and takes 0 instead.
            const double f = stages > 1 ? static_cast<double>(s - 1) / (stages - 1) : 0.0;
            Line(o + "B_TEMP\\" + stage + " = " + Number(tTop + f * (tBottom - tTop), kTemperature));
            // Pressure rises by 700 Pa per stage from 101325 Pa at the top, so stage 10 has 107625
            // Pa.
            Line(o + "B_PRES\\" + stage + " = " + Number(101325.0 + 700.0 * (s - 1), kPressure));
            Line(o + "DUTY\\" + stage + " = " + Number(s == 1 ? -2e6 : s == stages ? 2e6 : 0.0, kEnthalpyFlow));
            Line(o + "LIQ_FLOW_MS\\" + stage + " = " + Number(n_.Between(1, 10), kMassFlow));
            Line(o + "VAP_FLOW_MS\\" + stage + " = " + Number(n_.Between(1, 10), kMassFlow));
        }
    }

    // A hierarchy block with its own level inside, entered by one outer feed
    // at port F(IN) and left by one outer product at port P(OUT).
    void Hierarchy(const std::string& id, int depth)
    {
        const std::string p = BlockPath(id);
        const std::string feed = "I" + id, product = "O" + id;
        // These two streams belong to the outer level and are written with its other streams,
        // after this block.
        streams_.push_back({feed, "MATERIAL", "", "", id, "F(IN)"});
        streams_.push_back({product, "MATERIAL", id, "P(OUT)", "", ""});
        Line(p + " @type=HIERARCHY @full=" + Full(id));
        Line(p + "\\Input\\DESCRIPTION = \"Hierarchy " + Full(id) + "\"");
        Line(p + "\\Connections\\" + feed + " = \"F(IN)\"");
        Line(p + "\\Connections\\" + product + " = \"P(OUT)\"");
        Line(p + "\\Ports\\F(IN) @full=\"" + Full(id) + ".F(IN)\"");
        Line(p + "\\Ports\\F(IN)\\" + feed);
        Line(p + "\\Ports\\P(OUT) @full=\"" + Full(id) + ".P(OUT)\"");
        Line(p + "\\Ports\\P(OUT)\\" + product);

        // The inner writer starts with an empty stream list, so ids such as S1 and B1 start again
        // inside; the longer path and the prefix keep them distinct in the document.
        LevelWriter inner(out_, o_, n_, p + "\\", Full(id) + ".");
        inner.InnerLevel(depth);
    }

    // The inside of a hierarchy: a unit chain fed through the port F(IN) and
    // leaving through P(OUT), and one nested hierarchy while depth remains.
    void InnerLevel(int depth)
    {
        // At least one block is made, because front() and back() below need a non-empty list.
        const std::vector<std::string> ids = Chain(std::max(1, o_.blocksPerHierarchy), 1.0);
        // SIN and SOUT join the list before the blocks are written, so the first and last block
        // show them among their connections.
        streams_.push_back({"SIN", "MATERIAL", ".IN", "", ids.front(), "F(IN)"});
        streams_.push_back({"SOUT", "MATERIAL", ids.back(), "P(OUT)", ".OUT", ""});
        UnitBlocks(ids);
        // Each nested level gets one less, so depth 2 writes H1 and H1.H1 and stops there.
        if (depth > 1) Hierarchy("H1", depth - 1);
        // The inner side of each port, named like the port of the hierarchy
        // block so that both sides of a join find the same connector.
        const std::string f = base_ + "Data\\FlowConnect\\";
        Line(f + ".IN\\Connections\\SIN = \"F(IN)\"");
        Line(f + ".IN\\Ports\\F(IN) @full=\"" + prefix_ + "F(IN)\"");
        Line(f + ".IN\\Ports\\F(IN)\\1 = \"SIN\"");
        Line(f + ".OUT\\Connections\\SOUT = \"P(OUT)\"");
        Line(f + ".OUT\\Ports\\P(OUT) @full=\"" + prefix_ + "P(OUT)\"");
        Line(f + ".OUT\\Ports\\P(OUT)\\1 = \"SOUT\"");
        // Comes last because the nested hierarchy has added its feed and product to this level's
        // list.
        WriteStreams();
    }

    void WriteStream(const Stream& s)
    {
        const std::string p = StreamPath(s.id);
        Line(p + " @type=" + s.kind + " @full=" + Full(s.id));
        if (!s.source.empty()) Line(p + "\\Ports\\SOURCE\\" + s.source);
        if (!s.dest.empty()) Line(p + "\\Ports\\DEST\\" + s.dest);
        if (s.kind == "HEAT") {
            Line(p + "\\Output\\QCALC = " + Number(n_.Between(1e4, 1e6), kEnthalpyFlow));
            return;
        }
        if (s.kind == "WORK") {
            Line(p + "\\Output\\POWER_OUT = " + Number(n_.Between(1e3, 1e5), kPower));
            return;
        }
        const std::string m = p + "\\Output\\STR_MAIN\\";
        const double flow = n_.Between(0.5, 20.0);
        Line(m + "TEMP\\MIXED = " + Number(n_.Between(280, 600), kTemperature));
        Line(m + "PRES\\MIXED = " + Number(n_.Between(1e5, 3e6), kPressure));
        Line(m + "VFRAC\\MIXED = " + Real(n_.Between(0, 1)));
        Line(m + "HMX_MASS\\MIXED = " + Number(n_.Between(-1.5e7, -1e6), kMassEnthalpy));
        Line(m + "MASSFLMX\\MIXED = " + Number(flow, kMassFlow));
        Line(m + "MASSFLMX\\$TOTAL = " + Number(flow, kMassFlow));
        Line(m + "RHOMX_MASS\\MIXED = " + Number(n_.Between(1, 1000), kDensity));
        Line(m + "RHOMX_MASS\\$TOTAL = " + Number(n_.Between(1, 1000), kDensity));
        Line(m + "MWMX\\MIXED = " + Real(n_.Between(16, 100)));
        // The same limit as in Components, so the flows name exactly the components the case
        // lists. With 0 the loop below does not run and nothing is divided by zero.
        const int components = std::clamp(o_.components, 0, static_cast<int>(std::size(kComponents)));
        for (int c = 0; c < components; ++c)
            Line(m + "MOLEFLOW\\MIXED\\" + kComponents[c].id + " = " + Number(flow / 30.0 / components, kMoleFlow));
    }

    void WriteStreams()
    {
        for (const Stream& s : streams_) WriteStream(s);
    }

    // Wraps any index onto an existing utility. The first five have the ids of the table, later
    // ones are numbered from U6, so ids stay unique. The lower bound of 1 avoids a modulo by zero
    // when there are no utilities.
    std::string UtilityId(int index) const
    {
        const int u = index % std::max(1, o_.utilities);
        return u < static_cast<int>(std::size(kUtilityKinds)) ? kUtilityKinds[u].id : "U" + std::to_string(u + 1);
    }

private:
    std::vector<Stream> streams_;
    std::unordered_map<std::string, std::vector<std::size_t>> streamsOf_;
    std::size_t indexed_ = 0;

    std::string& out_;
    const CaseGenOptions& o_;
    Numbers& n_;
    std::string base_;
    std::string prefix_;
};

void Utilities(LevelWriter& w, const CaseGenOptions& o, Numbers& n)
{
    for (int u = 0; u < o.utilities; ++u) {
        // From the sixth utility on the kinds repeat under new ids: U6 is STEAM again.
        const UtilityKind& k = kUtilityKinds[u % std::size(kUtilityKinds)];
        const std::string id = w.UtilityId(u);
        const std::string p = "Data\\Utilities\\" + id;
        const std::string out = p + "\\Output\\";
        const bool electric = std::string_view(k.type) == "ELECTRICITY";
        w.Line(p + " @type=UTILITY @full=" + id);
        w.Line(out + "UTIL_TYPE = \"" + k.type + "\"");
        w.Line(out + "UTL_IN_TEMP = " + w.Number(k.inTemp, kTemperature));
        w.Line(out + "UTL_OUT_TEMP = " + w.Number(k.outTemp, kTemperature));
        w.Line(out + "UTL_IN_PRES = " + w.Number(electric ? 1e35 : 101325.0 * 4, kPressure));
        w.Line(out + "UTL_OUT_PRES = " + w.Number(electric ? 1e35 : 101325.0 * 4, kPressure));
        w.Line(out + "UTL_HCOOL = " + w.Number(electric ? 1e35 : n.Between(1e5, 2e6), kMassEnthalpy));
        if (electric) {
            w.Line(out + "ENERGY_PRICE = 0.0 @cat=0");
            w.Line(out + "ELEC_PRICE = " + w.Number(2.2e-8, kEnergyPrice));
        } else {
            w.Line(out + "ENERGY_PRICE = " + w.Number(n.Between(1e-9, 1e-8), kEnergyPrice));
        }
        w.Line(out + "MASS_PRICE = " + w.Number(n.Between(1e-4, 1e-2), kMassPrice));
        // Electricity has no vapour fractions, heat transfer coefficient or approach temperature
        // to write, so its entry ends here.
        if (electric) continue;
        w.Line(out + "UTL_IN_VFRAC = " + w.Real(k.inVfrac));
        w.Line(out + "UTL_OUT_VFRAC = " + w.Real(k.outVfrac));
        for (const char* v : {"UTL_DEGSUB_IN", "UTL_DEGSUP_IN", "UTL_DEGSUB_OUT", "UTL_DEGSUP_OUT"})
            w.Line(out + v + " = " + w.Number(0.0, kTemperature));
        w.Line(p + "\\Input\\HTC = " + w.Number(n.Between(500, 5000), kHeatTransfer));
        w.Line(p + "\\Input\\MIN_TAPP = " + w.Number(10.0, kTemperature));
        w.Line(p + "\\Input\\OPT_ENE_ANAL = \"YES\"");
    }
}

void Components(LevelWriter& w, const CaseGenOptions& o)
{
    const int count = std::clamp(o.components, 0, static_cast<int>(std::size(kComponents)));
    const std::string input = "Data\\Components\\Specifications\\Input\\";
    for (int c = 0; c < count; ++c) w.Line(input + "TYPE\\" + kComponents[c].id + " = \"CONV\"");
    for (int c = 0; c < count; ++c)
        w.Line(input + "DBNAME\\" + kComponents[c].id + " = \"" + kComponents[c].dbName + "\"");
    w.Line("Data\\Properties\\Specifications\\Input\\OPSETNAME = \"PR\"");
    w.Line("Data\\Properties\\Specifications\\Input\\GOPSETNAME\\1 = \"PR\"");
}

}  // namespace

// The header lines must come first. Chain finishes before UnitBlocks starts, and WriteStreams
// waits for the columns and hierarchies, which add streams to the top level.
std::string GenerateCase(const CaseGenOptions& o)
{
    std::string out;
    Numbers n;
    LevelWriter top(out, o, n, "", "");
    top.Line("% qvcase 1");
    top.Line("% run status=0");
    top.Line("Settings\\servertype = \"Local PC\"");
    top.Line(std::string("Data @status=") + (o.needsRun ? "0x200000" : "0"));
    Components(top, o);
    top.UnitBlocks(top.Chain(o.blocks, o.streamsPerBlock));
    for (int c = 0; c < o.columns; ++c) top.Column("C" + std::to_string(c + 1), o.stagesPerColumn);
    for (int h = 0; h < o.hierarchies; ++h) top.Hierarchy("H" + std::to_string(h + 1), o.hierarchyDepth);
    top.WriteStreams();
    Utilities(top, o, n);
    top.Line("Data\\Results Summary @status=0");
    top.Line("Data\\Results Summary\\Run-Status\\Output\\ITDATE = \"2026-12-21 10:00:00\"");
    return out;
}

// For 5800 lines this gives 100 blocks, 2 columns, 1 hierarchy and 5 utilities. Fewer than 50
// blocks get no column, and even 0 lines give one block. Five utilities keep one of each kind in
// small cases. Fields not set here keep their defaults.
CaseGenOptions OptionsForLines(std::size_t lines)
{
    CaseGenOptions o;
    // About 58 lines per unit block with its 2.5 streams; columns, hierarchies
    // and utilities scale along at one per 50, 100 and 1000 blocks.
    o.blocks = static_cast<int>(std::max<std::size_t>(1, lines / 58));
    o.columns = o.blocks / 50;
    o.stagesPerColumn = 20;
    o.hierarchies = std::max(1, o.blocks / 100);
    o.utilities = std::max(5, o.blocks / 1000);
    return o;
}

// Unlike OptionsForLines, this leaves stages and utilities at their defaults, so 1000 blocks give
// 5 columns of 10 stages and 10 hierarchies.
CaseGenOptions OptionsForBlocks(int blocks)
{
    CaseGenOptions o;
    o.blocks = blocks;
    o.columns = std::max(1, blocks / 200);
    o.hierarchies = std::max(1, blocks / 100);
    return o;
}

}  // namespace qv::sim
