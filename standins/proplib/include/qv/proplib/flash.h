// Equilibrium calculations on a fluid: the temperature-pressure flash with
// stability analysis, the other specifications (P-H, T-H, P-V, T-V), bubble
// and dew points. All in molar units: H in J/kmol, compositions as mole
// fractions. The algorithms use only the ThermoModel interface.
#pragma once

#include <span>
#include <vector>

#include "qv/proplib/thermo_model.h"

namespace qv::proplib {

// A fluid the calculations work on: the components, the model over them and,
// when there are, the components' ideal-gas enthalpy tables (Size() of them).
struct Fluid {
    std::span<const Component> components;
    const ThermoModel* model = nullptr;
    const IdealGasTable* idealGas = nullptr;
    std::size_t Size() const { return components.size(); }
    int WaterIndex() const;  // -1 when the fluid has no water component
    // Ideal-gas enthalpy of component i at T (J/kmol), from its table when there is one.
    double IdealGasEnthalpyOf(std::size_t i, double t) const
    {
        return idealGas ? idealGas[i].Enthalpy(t) : IdealGasEnthalpy(components[i], t);
    }
};

// Phases a calculation may produce.
enum class PhaseRule {
    VapourLiquid,  // vapour and liquid as equilibrium decides
    VapourOnly,    // one phase, taken as vapour
    LiquidOnly,    // one phase, taken as liquid
};

struct FlashOptions {
    PhaseRule phases = PhaseRule::VapourLiquid;
    bool freeWater = false;   // water forms a separate pure liquid phase
    int maxIterations = 30;   // outer-loop limit asked by the caller (raised to 50 at least)
    double tolerance = 1e-5;  // outer-loop relative tolerance asked (tightened to 1e-10 at most)
};

enum class FlashStatus { Ok, NotConverged, NoSolution, BadInput };

// The equilibrium state found by a flash.
struct FlashState {
    double t = 0.0, p = 0.0;
    double vapourFraction = 0.0;  // vapour moles / feed moles
    double waterFraction = 0.0;   // free-water moles / feed moles (counts as liquid)
    double h = 0.0;               // J/kmol of feed
    std::vector<double> x, y;     // liquid and vapour mole fractions (x of the non-water liquid)
    bool LiquidPresent() const { return vapourFraction + waterFraction < 1.0; }
    bool VapourPresent() const { return vapourFraction > 0.0; }
};

// K-values carried from one calculation to the next (curves, nested solvers):
// a good start saves most of the iterations. Empty means "start from Wilson".
struct FlashGuess {
    std::vector<double> lnK;
    double beta = 0.5;  // the vapour fraction they gave
    // Where known, their temperature and rates of change along the
    // equilibrium at constant pressure: a flash at another temperature starts
    // from lnK + (T - t) dlnKdT.
    double t = 0.0;
    std::vector<double> dlnKdT;
    double dbetadT = 0.0;
};

FlashStatus FlashTP(const Fluid& f, std::span<const double> z, double t, double p, const FlashOptions& o,
                    FlashState& out, FlashGuess* guess = nullptr);
// Given P and the enthalpy H (J/kmol): T and the phases. `tGuess` <= 0: none.
FlashStatus FlashPH(const Fluid& f, std::span<const double> z, double p, double h, const FlashOptions& o,
                    FlashState& out, double tGuess = 0.0);
// Given T and the enthalpy: P and the phases. `pGuess` <= 0: none.
FlashStatus FlashTH(const Fluid& f, std::span<const double> z, double t, double h, const FlashOptions& o,
                    FlashState& out, double pGuess = 0.0);
// Given P and the vapour fraction (0 bubble point, 1 dew point): T.
FlashStatus FlashPV(const Fluid& f, std::span<const double> z, double p, double v, const FlashOptions& o,
                    FlashState& out, double tGuess = 0.0);
// Given T and the vapour fraction: P.
FlashStatus FlashTV(const Fluid& f, std::span<const double> z, double t, double v, const FlashOptions& o,
                    FlashState& out, double pGuess = 0.0);

// Enthalpy (J/kmol) of one phase of composition x at T, P.
double PhaseEnthalpy(const Fluid& f, std::span<const double> x, double t, double p, PhaseKind kind);

}  // namespace qv::proplib
