// Pieces shared by the flash algorithms.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "qv/proplib/flash.h"

namespace qv::proplib {

inline constexpr int kMinIterations = 50;
inline constexpr double kConverged = 1e-12;  // largest fugacity residual (ln f) of a converged flash
inline constexpr double kLoosestTolerance = 1e-10;

// Iteration limit and relative tolerance of an outer loop: at least as much
// effort as the caller asked, never less than the engine needs to be trusted.
int OuterIterations(const FlashOptions& o);
double OuterTolerance(const FlashOptions& o);

// A temperature-pressure flash inside another calculation: how tightly it
// converges (the largest ln-fugacity residual) and, when `dhdt` is set, the
// derivative of the enthalpy with temperature at constant pressure along the
// equilibrium (J/(kmol K); NaN where the flash cannot tell it).
struct InnerFlash {
    double tolerance = kConverged;
    double* dhdt = nullptr;
};
FlashStatus FlashTPInner(const Fluid& f, std::span<const double> z, double t, double p, const FlashOptions& o,
                         FlashState& out, FlashGuess* guess, const InnerFlash& inner);

// Wilson's K-value estimate: ln K = ln(Pc/P) + 5.373 (1 + w)(1 - Tc/T).
void WilsonLnK(const Fluid& f, double t, double p, std::span<double> lnK);

// Rachford-Rice: the vapour fraction beta with sum z (K - 1) / (1 + beta (K - 1)) = 0,
// solved inside the window where all phase amounts stay positive (so beta may
// fall outside [0, 1]: a negative flash). Components with z = 0 are ignored.
// `start` is the first estimate (the previous iteration's beta saves steps).
double RachfordRice(std::span<const double> z, std::span<const double> lnK, double start = 0.5);
// The same from the K-values themselves.
double RachfordRiceK(std::span<const double> z, std::span<const double> k, double start = 0.5);

// Liquid and vapour compositions for beta and K.
void PhaseCompositions(std::span<const double> z, std::span<const double> lnK, double beta, std::span<double> x,
                       std::span<double> y);

// The root (liquid- or vapour-like) with the lower Gibbs energy for composition z,
// whether that phase counts as vapour, and that root's ln fugacity coefficients
// (valid until the next ChoosePhase on the thread) and enthalpy departure.
struct PreferredRoot {
    PhaseKind kind;
    bool vapour;
    std::span<const double> lnPhi;
    double hDep;
};
PreferredRoot ChoosePhase(const Fluid& f, std::span<const double> z, double t, double p);

// Fills a one-phase state of composition z: in the chosen root, or in the
// vapour- or liquid-like root.
void OnePhaseState(const Fluid& f, std::span<const double> z, double t, double p, const PreferredRoot& root,
                   FlashState& out);
void OnePhaseState(const Fluid& f, std::span<const double> z, double t, double p, bool vapour, FlashState& out);

// Michelsen's tangent-plane stability test of z at T, P, the feed in its
// chosen root. Returns true when z is stable as one phase; otherwise lnK holds
// K-values towards the second phase.
bool IsStable(const Fluid& f, std::span<const double> z, double t, double p, const PreferredRoot& feed,
              std::span<double> lnK);

// Brent's method for f(x) = 0 with f(a), f(b) of opposite signs; done when the
// bracket is within `tolerance` (relative) or |f| <= fTolerance.
double SolveBracketed(const std::function<double(double)>& f, double a, double b, double fa, double fb,
                      double tolerance, int maxIterations, bool& converged, double fTolerance = 0.0);

// The non-zero feed entries: how many, and the index of the last one.
int NonZeroCount(std::span<const double> z, int* last = nullptr);

}  // namespace qv::proplib
