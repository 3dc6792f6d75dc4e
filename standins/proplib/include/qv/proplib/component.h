// Pure-component data the engine works with: constants, the ideal-gas heat
// capacity and the temperature correlations of the databank (SI with kmol).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qv::proplib {

inline constexpr double kGasConstant = 8314.46261815324;  // J/(kmol K)
inline constexpr double kReferenceTemperature = 298.15;   // K, ideal-gas enthalpy zero
inline constexpr double kMissing = 1e35;

// A temperature correlation Y(T) in one of the numbered equation forms of the
// databank (100, 101, 102, 104, 105, 106, 116, 1, 4, 10, 16). `eqno` 0 = absent.
struct Correlation {
    int eqno = 0;
    std::array<double, 5> c{};  // A..E
    double tMin = 0.0;
    double tMax = 0.0;
    double tc = 0.0;  // critical temperature used by the reduced-temperature forms

    bool Present() const { return eqno != 0; }
    // Value at T; temperatures outside [tMin, tMax] are clamped to the range.
    double operator()(double t) const;
    // Value at T without clamping (for forms that extrapolate smoothly).
    double Extrapolated(double t) const;
    // dY/dT at T (central difference inside the range).
    double Derivative(double t) const;
};

// The correlations the engine uses, by property.
enum class Property {
    VapourPressure,      // Pa
    LiquidDensity,       // kmol/m3
    LiquidViscosity,     // Pa s
    VapourViscosity,     // Pa s
    LiquidConductivity,  // W/(m K)
    VapourConductivity,  // W/(m K)
    SurfaceTension,      // N/m
    HeatOfVaporization,  // J/kmol
    Count
};
inline constexpr int kPropertyCount = static_cast<int>(Property::Count);

struct Component {
    std::string id;
    double mw = 0.0;  // kg/kmol
    double tc = 0.0;  // K
    double pc = 0.0;  // Pa
    double vc = 0.0;  // m3/kmol
    double zc = 0.0;
    double omega = 0.0;
    double tb = 0.0;         // K, 0 when unknown
    double vstd = 0.0;       // standard liquid volume at 60 F, m3/kmol (0 when unknown)
    double zra = 0.0;        // Rackett parameter (0: use Zc)
    bool isWater = false;    // the component forms the free-water phase
    Correlation cpIdealGas;  // J/(kmol K)
    std::array<Correlation, kPropertyCount> correlations{};

    const Correlation& CorrelationOf(Property p) const { return correlations[static_cast<int>(p)]; }
};

// Ideal-gas heat capacity (J/(kmol K)) and enthalpy relative to the ideal gas at
// 298.15 K (J/kmol). Without a correlation, a constant 4R is used.
double IdealGasCp(const Component& c, double t);
double IdealGasEnthalpy(const Component& c, double t);

// IdealGasEnthalpy of one component by temperature segments: on each, the
// ideal-gas heat capacity fitted by a Chebyshev series and integrated exactly
// from the enthalpy at the segment's start. Agrees with IdealGasEnthalpy to
// 1e-13 of R T; a segment is built when first used, and where a fit would not
// be that close (or outside 10..5010 K) IdealGasEnthalpy itself is used.
class IdealGasTable {
public:
    explicit IdealGasTable(const Component& c) : component_(c) {}
    double Enthalpy(double t) const;

private:
    struct Segment {
        enum class State : unsigned char { Unbuilt, Fitted, Direct } state = State::Unbuilt;
        double h0 = 0.0;                 // enthalpy at the segment's start
        std::array<double, 18> terms{};  // Chebyshev coefficients of the integral over the segment
    };
    void Build(Segment& s, int index) const;

    Component component_;
    mutable std::vector<Segment> segments_;
};

// Vapour pressure (Pa): the correlation when present, else the Lee-Kesler
// corresponding-states estimate from Tc, Pc and omega.
double VapourPressure(const Component& c, double t);
// d ln Psat / dT (1/K).
double VapourPressureSlope(const Component& c, double t);

}  // namespace qv::proplib
