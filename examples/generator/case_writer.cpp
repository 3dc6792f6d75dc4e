/*
 * Builds the text of an example case. Streams are worked out first with a thermodynamics object; a
 * CaseWriter then appends them, with blocks, heat streams and utilities, to one string as lines of
 * path, value and attributes. Numbers are rounded to their printed form before a state is flashed,
 * so the results belong to the figures in the text. The constructor writes the heading and
 * components, later calls append in the order they are made, and Finish closes the text and
 * returns it.
 */
#include "case_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace qv::examples {
namespace {

// Both the printed text and Round come from here, so they agree on every digit. A value printed as
// "5" becomes "5.0", while "1e+06" already reads as a real and stays as it is.
std::string Formatted(double value, NumberFormat format)
{
    // Without this check a NaN would pass through as letters and even get ".0" appended, and the
    // error would surface only when the case is read.
    if (!std::isfinite(value)) throw std::runtime_error("a number that is not finite");
    char text[64];
    std::snprintf(text, sizeof text, format.printf, value);
    std::string s = text;
    // A real is written with a decimal point or an exponent.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

// The state of `flows` at the rounded t and p, with every number as written.
Stream Written(const Thermo& thermo, std::string id, std::vector<double> flows, double t, double p)
{
    Stream s;
    s.id = std::move(id);
    // Has to come before every use of the flows: the flash, the mole flow and the mass flow below
    // all start from the rounded values.
    for (double& n : flows) n = Round(n, kFlow);
    s.flows = std::move(flows);
    s.t = Round(t, kTemperature);
    s.p = Round(p, kPressure);
    const proplib::FlashState state = thermo.FlashTP(s.flows, s.t, s.p);
    const double mw = thermo.MolecularWeight(s.flows);
    s.vapourFraction = Round(state.vapourFraction, kFraction);
    // Turns the enthalpy per mole into one per unit mass. The unrounded mw is used, so the
    // quotient is rounded only once.
    s.massEnthalpy = Round(state.h / mw, kMassEnthalpy);
    s.molecularWeight = Round(mw, kFlow);
    s.moleFlow = Round(std::accumulate(s.flows.begin(), s.flows.end(), 0.0), kFlow);
    double mass = 0.0;
    // flows[i] belongs to component i of `thermo`; Material relies on the same order when it names
    // the flows.
    for (std::size_t i = 0; i < s.flows.size(); ++i) mass += s.flows[i] * thermo.MolarMass(i);
    s.massFlow = Round(mass, kFlow);
    s.density = Round(thermo.Density(s.flows, state), kValue);
    return s;
}

}  // namespace

// Goes to text and back, which yields the double that a reader gets from the printed number.
// Throws, as Formatted does, when the value is not finite.
double Round(double value, NumberFormat format) { return std::strtod(Formatted(value, format).c_str(), nullptr); }

Stream MakeStream(const Thermo& thermo, std::string id, std::vector<double> flows, double t, double p)
{
    return Written(thermo, std::move(id), std::move(flows), t, p);
}

Stream BubblePointStream(const Thermo& thermo, std::string id, std::vector<double> flows, double p)
{
    // Stays at least 0.01 below the bubble point, and floor keeps the cut to three decimals from
    // moving back towards it: 350.12345 gives 350.11345 and then 350.113. The flows are needed
    // here, so this comes before they are moved.
    const double t = std::floor((thermo.BubbleTemperature(flows, Round(p, kPressure)) - 0.01) * 1000.0) / 1000.0;
    return Written(thermo, std::move(id), std::move(flows), t, p);
}

Stream DewPointStream(const Thermo& thermo, std::string id, std::vector<double> flows, double p)
{
    // The mirror image of BubblePointStream, at least 0.01 above the dew point and rounded up:
    // 400.12345 gives 400.13345 and then 400.134.
    const double t = std::ceil((thermo.DewTemperature(flows, Round(p, kPressure)) + 0.01) * 1000.0) / 1000.0;
    return Written(thermo, std::move(id), std::move(flows), t, p);
}

Stream StreamWithEnthalpyFlow(const Thermo& thermo, std::string id, std::vector<double> flows, double p,
                              double enthalpyFlow)
{
    // Rounded here already, so that the mole total and the flash use the same flows that Written
    // will print.
    for (double& n : flows) n = Round(n, kFlow);
    const double moles = std::accumulate(flows.begin(), flows.end(), 0.0);
    // FlashPH takes enthalpy per mole, so the total flow must not be zero. Only the temperature is
    // kept; Written rounds it and flashes again, so the stream's enthalpy flow can differ slightly
    // from the one asked for.
    const double t = thermo.FlashPH(flows, Round(p, kPressure), enthalpyFlow / moles).t;
    return Written(thermo, std::move(id), std::move(flows), t, p);
}

// The result has the length of `a`, and `b` must have at least as many elements.
std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> out(a);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += b[i];
    return out;
}

std::vector<double> Difference(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> out(a);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] -= b[i];
        // Tells rounding noise from a real shortage: 0.3 - (0.1 + 0.2) is about -5.6e-17 and
        // becomes 0 below, while -1e-9 throws.
        if (out[i] < -1e-12) throw std::runtime_error("a component flow below zero");
        out[i] = std::max(out[i], 0.0);
    }
    return out;
}

std::vector<double> Scaled(const std::vector<double>& a, double f)
{
    std::vector<double> out(a);
    for (double& n : out) n *= f;
    return out;
}

// Products minus feeds, so a positive result is heat taken up: feeds of 100 and 50 with a product
// of 180 give 30.
double EnthalpyChange(const std::vector<const Stream*>& feeds, const std::vector<const Stream*>& products)
{
    double change = 0.0;
    for (const Stream* s : products) change += s->EnthalpyFlow();
    for (const Stream* s : feeds) change -= s->EnthalpyFlow();
    return change;
}

// The values here and in the next three utilities are positional and must follow the member order
// of Utility.
const Utility kLowPressureSteam{"LPS", "STEAM", 423.15, 400000.0, 423.15, 400000.0, 2100000.0, 6e-09,
                                1.0,   0.0,     6000.0, 1.3e-05,  0.025,  1.1,      10.0};
const Utility kMediumPressureSteam{"MPS", "STEAM", 453.15, 1000000.0, 453.15, 1000000.0, 2015000.0, 7e-09,
                                   1.0,   0.0,     6000.0, 1.5e-05,   0.035,  5.15,      10.0};
const Utility kHighPressureSteam{"HPS", "STEAM", 523.15, 4000000.0, 523.15, 4000000.0, 1714000.0, 8.5e-09,
                                 1.0,   0.0,     6000.0, 1.8e-05,   0.045,  20.1,      10.0};
const Utility kCoolingWater{"CW", "WATER", 298.15, 300000.0, 308.15, 250000.0, 41800.0, 2.1e-10,
                            0.0,  0.0,     3000.0, 0.00089,  0.6,    997.0,    10.0};

// The sign of the duty is dropped, so heating and cooling both give a positive flow: 4180000 or
// -4180000 on kCoolingWater is 4180000 / 41800 = 100.
double Usage(const Utility& utility, double duty)
{
    return Round(std::fabs(duty) / utility.heatingCoolingValue, kFlow);
}

CaseWriter::CaseWriter(const Thermo& thermo, const std::vector<std::string>& description) : thermo_(thermo)
{
    text_ = "% qvcase 1\n";
    for (const std::string& line : description) Comment(line);
    text_ += "# Written by examples/generator (make_example_cases); the states are the\n"
             "# property engine's flashes and the duties the enthalpy balances.\n";
    text_ += "% run status=0x00\n";
    Text("Settings\\servertype", "Local PC");
    text_ += "Data @status=0x200000\n\n# Components and the property method\n";
    for (const CaseComponent& c : thermo_.Components())
        Text("Data\\Components\\Specifications\\Input\\TYPE\\" + c.id, "CONV");
    // A second pass, so the DBNAME lines follow all TYPE lines. A component without a dbName gets
    // no line here.
    for (const CaseComponent& c : thermo_.Components())
        if (!c.dbName.empty()) Text("Data\\Components\\Specifications\\Input\\DBNAME\\" + c.id, c.dbName);
    Text("Data\\Properties\\Specifications\\Input\\OPSETNAME", "PR");
}

// An empty value leaves out the " = " and makes a bare node. An empty string given to Text is
// still written, because its quotes arrive here as part of the value.
void CaseWriter::Line(const std::string& path, const std::string& value, const std::string& attributes)
{
    text_ += path;
    if (!value.empty()) text_ += " = " + value;
    if (!attributes.empty()) text_ += " " + attributes;
    text_ += "\n";
}

// An empty text gives a blank line without "#", which Section uses to set off its heading.
void CaseWriter::Comment(const std::string& text) { text_ += text.empty() ? "\n" : "# " + text + "\n"; }
void CaseWriter::Section(const std::string& heading)
{
    Comment("");
    Comment(heading);
}

// The returned paths for input and output end in a backslash, so a caller only appends the name of
// a value.
BlockPaths CaseWriter::Block(const std::string& id, const std::string& type, const std::string& description,
                             const std::vector<std::pair<std::string, std::string>>& connections)
{
    const std::string at = "Data\\Blocks\\" + id;
    BlockPaths paths{at, at + "\\Input\\", at + "\\Output\\"};
    Line(at, "", "@type=" + type + " @full=" + id);
    Text(paths.in + "DESCRIPTION", description);
    for (const auto& [stream, port] : connections) Text(at + "\\Connections\\" + stream, port);
    return paths;
}

void CaseWriter::Node(const std::string& path) { Line(path, "", ""); }
void CaseWriter::Text(const std::string& path, const std::string& value) { Line(path, "\"" + value + "\"", ""); }
void CaseWriter::Integer(const std::string& path, int value) { Line(path, std::to_string(value), ""); }

void CaseWriter::Real(const std::string& path, double value, NumberFormat format, const std::string& attributes)
{
    Line(path, Formatted(value, format), attributes);
}

void CaseWriter::Material(const Stream& s, const std::string& source, const std::string& destination)
{
    const std::string at = "Data\\Streams\\" + s.id, main = at + "\\Output\\STR_MAIN\\";
    Line(at, "", "@type=MATERIAL @full=" + s.id);
    // The port node is written even without a source, then with no name below it; the SOURCE value
    // under Output is left out in that case. The destination works the same way.
    Node(at + "\\Ports\\SOURCE" + (source.empty() ? "" : "\\" + source));
    Node(at + "\\Ports\\DEST" + (destination.empty() ? "" : "\\" + destination));
    if (!source.empty()) Text(at + "\\Output\\SOURCE", source);
    if (!destination.empty()) Text(at + "\\Output\\DESTINATION", destination);
    Temperature(main + "TEMP\\MIXED", s.t);
    Pressure(main + "PRES\\MIXED", s.p);
    // The formats from here on match those used in Written. A coarser one would print a number
    // other than the one the stream was given.
    Real(main + "VFRAC\\MIXED", s.vapourFraction, kFraction);
    Real(main + "HMX_MASS\\MIXED", s.massEnthalpy, kMassEnthalpy, "@unit @cat=40");
    for (std::size_t i = 0; i < s.flows.size(); ++i)
        Real(main + "MOLEFLOW\\MIXED\\" + thermo_.Components()[i].id, s.flows[i], kFlow, "@unit @cat=11");
    MassFlow(main + "MASSFLMX\\MIXED", s.massFlow);
    MassFlow(main + "MASSFLMX\\$TOTAL", s.massFlow);
    Real(main + "RHOMX_MASS\\MIXED", s.density, kValue, "@unit");
    Real(main + "RHOMX_MASS\\$TOTAL", s.density, kValue, "@unit");
    Real(main + "MWMX\\MIXED", s.molecularWeight, kFlow);
    Real(main + "MOLEFLMX\\MIXED", s.moleFlow, kFlow, "@unit @cat=11");
    Integer(at + "\\Input\\MAXIT\\MIXED", 30);
    text_ += "\n";
}

// The duty keeps the sign it is passed with, and empty ends are handled as in Material.
void CaseWriter::Heat(const std::string& id, const std::string& source, const std::string& destination, double watts)
{
    const std::string at = "Data\\Streams\\" + id;
    Line(at, "", "@type=HEAT @full=" + id);
    Node(at + "\\Ports\\SOURCE" + (source.empty() ? "" : "\\" + source));
    Node(at + "\\Ports\\DEST" + (destination.empty() ? "" : "\\" + destination));
    if (!source.empty()) Text(at + "\\Output\\SOURCE", source);
    if (!destination.empty()) Text(at + "\\Output\\DESTINATION", destination);
    Duty(at + "\\Output\\QCALC", watts);
    text_ += "\n";
}

void CaseWriter::WriteUtility(const Utility& u)
{
    // The std::string makes + join text even if id is a plain character pointer, as two such
    // pointers cannot be added.
    const std::string at = std::string("Data\\Utilities\\") + u.id, out = at + "\\Output\\", in = at + "\\Input\\";
    Line(at, "", std::string("@type=UTILITY @full=") + u.id);
    Text(out + "UTIL_TYPE", u.type);
    Temperature(out + "UTL_IN_TEMP", u.inletTemperature);
    Pressure(out + "UTL_IN_PRES", u.inletPressure);
    Temperature(out + "UTL_OUT_TEMP", u.outletTemperature);
    Pressure(out + "UTL_OUT_PRES", u.outletPressure);
    Real(out + "UTL_HCOOL", u.heatingCoolingValue, kValue, "@unit @cat=40");
    Real(out + "ENERGY_PRICE", u.energyPrice, kValue, "@unit @cat=52");
    Real(out + "MASS_PRICE", 0.0, kValue, "@unit @cat=53");
    Real(out + "UTL_IN_VFRAC", u.inletVapourFraction, kValue);
    Real(out + "UTL_OUT_VFRAC", u.outletVapourFraction, kValue);
    for (const char* degrees : {"UTL_DEGSUB_IN", "UTL_DEGSUP_IN", "UTL_DEGSUB_OUT", "UTL_DEGSUP_OUT"})
        Real(out + degrees, 0.0, kValue);
    Text(in + "OPT_ENE_ANAL", "DEFAULT");
    Real(in + "HTC", u.heatTransferCoefficient, kValue, "@unit");
    Real(in + "VISCOSITY", u.viscosity, kValue, "@unit");
    Real(in + "CONDUCTIVITY", u.conductivity, kValue, "@unit");
    Real(in + "DENSITY", u.density, kValue, "@unit");
    Real(in + "MIN_TAPP", u.minApproach, kValue, "@unit");
    text_ += "\n";
}

// Meant as the last call, and made once: each call appends the results section again before
// returning a copy of the whole text.
std::string CaseWriter::Finish()
{
    text_ += "# Run results\n";
    Line("Data\\Results Summary", "", "@status=0x00");
    // A fixed time instead of the clock, so the same input gives the same text on every run.
    Text("Data\\Results Summary\\Run-Status\\Output\\ITDATE", "2026-12-21 10:00:00");
    return text_;
}

}  // namespace qv::examples
