// Writing an example case: node lines in the case document's format, every
// number rounded the way the case shows it, and material streams carrying the
// state the engine's flash gives at their temperature and pressure. Every
// number a calculation goes on with is the one a reader of the case gets back.
#pragma once

#include <string>
#include <vector>

#include "thermo.h"

namespace qv::examples {

// How a kind of number is written.
struct NumberFormat {
    const char* printf;
};
inline constexpr NumberFormat kTemperature{"%.3f"}, kPressure{"%.1f"}, kFlow{"%.7g"}, kMassEnthalpy{"%.1f"},
    kDuty{"%.1f"}, kFraction{"%.6f"}, kValue{"%.6g"};

// The value a reader of `value` written in `format` gets back.
double Round(double value, NumberFormat format);

// A material stream as the case shows it.
struct Stream {
    std::string id;
    std::vector<double> flows;  // kmol/s per component
    double t = 0.0, p = 0.0;
    double vapourFraction = 0.0, massEnthalpy = 0.0;  // the flash at t and p; J/kg
    double molecularWeight = 0.0, massFlow = 0.0, moleFlow = 0.0, density = 0.0;
    double EnthalpyFlow() const { return massFlow * massEnthalpy; }  // W
};

// The stream of these flows at t and p (both rounded as written).
Stream MakeStream(const Thermo& thermo, std::string id, std::vector<double> flows, double t, double p);
// At its bubble point (a hundredth of a kelvin below, so that it is all liquid).
Stream BubblePointStream(const Thermo& thermo, std::string id, std::vector<double> flows, double p);
// At its dew point (a hundredth of a kelvin above, so that it is all vapour).
Stream DewPointStream(const Thermo& thermo, std::string id, std::vector<double> flows, double p);
// At pressure p with the enthalpy flow `enthalpyFlow` (W): its temperature from the P-H flash.
Stream StreamWithEnthalpyFlow(const Thermo& thermo, std::string id, std::vector<double> flows, double p,
                              double enthalpyFlow);

// Component flows: a + b, a - b, and f times a.
std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b);
std::vector<double> Difference(const std::vector<double>& a, const std::vector<double>& b);
std::vector<double> Scaled(const std::vector<double>& a, double f);

// Enthalpy flows of products less those of feeds (W).
double EnthalpyChange(const std::vector<const Stream*>& feeds, const std::vector<const Stream*>& products);

// The utilities the cases use, with the values a utility carries.
struct Utility {
    const char* id;
    const char* type;
    double inletTemperature, inletPressure, outletTemperature, outletPressure;
    double heatingCoolingValue;  // J/kg of utility
    double energyPrice;          // $/J
    double inletVapourFraction, outletVapourFraction;
    double heatTransferCoefficient, viscosity, conductivity, density, minApproach;
};
extern const Utility kLowPressureSteam, kMediumPressureSteam, kHighPressureSteam, kCoolingWater;

// The usage (kg/s) that serves `duty` (W).
double Usage(const Utility& utility, double duty);

// Where a block's nodes go: the block (Data\Blocks\ID), and its input and
// output folders, each ending in a backslash.
struct BlockPaths {
    std::string at, in, out;
};

class CaseWriter {
public:
    // The header: format, the description as comment lines, a case that needs
    // a run and gives results without warnings, the components and PR.
    CaseWriter(const Thermo& thermo, const std::vector<std::string>& description);

    void Comment(const std::string& text);  // an empty text: a blank line
    // A blank line, then `heading` as a comment.
    void Section(const std::string& heading);
    // Data\Blocks\ID with its type, its description and its connections
    // (stream id, port); the paths its other nodes go under.
    BlockPaths Block(const std::string& id, const std::string& type, const std::string& description,
                     const std::vector<std::pair<std::string, std::string>>& connections);
    void Node(const std::string& path);
    void Text(const std::string& path, const std::string& value);
    void Integer(const std::string& path, int value);
    void Real(const std::string& path, double value, NumberFormat format, const std::string& attributes = "");
    void Duty(const std::string& path, double watts) { Real(path, watts, kDuty, "@unit @cat=13"); }
    void MassFlow(const std::string& path, double kgPerSecond) { Real(path, kgPerSecond, kFlow, "@unit @cat=10"); }
    void Temperature(const std::string& path, double kelvin) { Real(path, kelvin, kTemperature, "@unit @cat=22"); }
    void Pressure(const std::string& path, double pascal) { Real(path, pascal, kPressure, "@unit @cat=20"); }

    // A material stream under Data\Streams from block `source` to block
    // `destination` (either empty at the flowsheet's edge).
    void Material(const Stream& stream, const std::string& source, const std::string& destination);
    // A heat stream carrying `watts` (negative: heat given out by its source).
    void Heat(const std::string& id, const std::string& source, const std::string& destination, double watts);
    void WriteUtility(const Utility& utility);

    // The whole case, with the run results.
    std::string Finish();

private:
    void Line(const std::string& path, const std::string& value, const std::string& attributes);

    const Thermo& thermo_;
    std::string text_;
};

}  // namespace qv::examples
