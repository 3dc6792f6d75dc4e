// Flashes at a given enthalpy: pressure and enthalpy (solving T) or
// temperature and enthalpy (solving P). The enthalpy of the equilibrium state
// rises with temperature and falls with pressure, so the unknown is bracketed
// and then found by Brent's method, each evaluation a temperature-pressure
// flash started from the K-values of the previous one. A pure component, whose
// enthalpy jumps at its saturation temperature, is split there by the lever rule.
#include <algorithm>
#include <cmath>

#include "flash_support.h"

namespace qv::proplib {
namespace {

constexpr double kTMin = 20.0, kTMax = 3000.0;
constexpr double kLnPMin = 2.302585092994046, kLnPMax = 23.025850929940457;  // 10 Pa .. 1e10 Pa

double FeedIdealCp(const Fluid& f, std::span<const double> z, double t) {
    double cp = 0.0;
    for (std::size_t i = 0; i < f.size(); ++i) cp += z[i] * IdealGasCp(f.components[i], t);
    return cp;
}

// Solves g(x) = 0 for an increasing g from x0, stepping by `step` (doubling)
// until the sign changes inside [lo, hi].
bool Bracket(const std::function<double(double)>& g, double x0, double step, double lo, double hi,
             double& a, double& b, double& ga, double& gb) {
    a = std::clamp(x0, lo, hi);
    ga = g(a);
    if (!std::isfinite(ga)) return false;
    const double dir = ga > 0.0 ? -1.0 : 1.0;
    step = std::abs(step);
    for (int k = 0; k < 60; ++k) {
        b = std::clamp(a + dir * step, lo, hi);
        gb = g(b);
        if (!std::isfinite(gb)) return false;
        if ((ga > 0.0) != (gb > 0.0)) return true;
        if (b == lo || b == hi) return false;
        a = b;
        ga = gb;
        step *= 2.0;
    }
    return false;
}

// Lever rule at the saturation temperature of a pure component.
bool PureTwoPhase(const Fluid& f, std::span<const double> z, double p, double h,
                  const FlashOptions& o, FlashState& out) {
    FlashState liquid, vapour;
    if (FlashPV(f, z, p, 0.0, o, liquid) != FlashStatus::Ok) return false;
    const double t = liquid.t;
    const double hl = PhaseEnthalpy(f, z, t, p, PhaseKind::Liquid);
    const double hv = PhaseEnthalpy(f, z, t, p, PhaseKind::Vapour);
    if (!(h >= hl && h <= hv) || hv <= hl) return false;
    OnePhaseState(f, z, t, p, false, out);
    out.vapourFraction = (h - hl) / (hv - hl);
    out.h = h;
    return true;
}

}  // namespace

FlashStatus FlashPH(const Fluid& f, std::span<const double> z, double p, double h,
                    const FlashOptions& o, FlashState& out, double tGuess) {
    if (!(p > 0.0) || !std::isfinite(p) || !std::isfinite(h) || z.size() != f.size())
        return FlashStatus::BadInput;
    const bool pure = NonZeroCount(z) == 1 && o.phases == PhaseRule::VapourLiquid;
    if (pure && PureTwoPhase(f, z, p, h, o, out)) return FlashStatus::Ok;
    FlashGuess guess;
    FlashState s;
    auto g = [&](double t) {
        if (FlashTP(f, z, t, p, o, s, &guess) != FlashStatus::Ok) return std::nan("");
        return s.h - h;
    };
    const double t0 = tGuess > kTMin && tGuess < kTMax ? tGuess : 300.0;
    double a, b, ga, gb;
    const double step = std::max(1.0, std::min(200.0, std::abs(g(t0)) / FeedIdealCp(f, z, t0)));
    if (!Bracket(g, t0, step, kTMin, kTMax, a, b, ga, gb)) return FlashStatus::NoSolution;
    bool ok = false;
    const double t = SolveBracketed(g, a, b, ga, gb, OuterTolerance(o) * 1e-3, 4 * OuterIterations(o), ok);
    if (!ok) return FlashStatus::NotConverged;
    if (FlashTP(f, z, t, p, o, out, &guess) != FlashStatus::Ok) return FlashStatus::NotConverged;
    // A jump of the enthalpy across the root (a pure component's saturation) is no solution.
    if (std::abs(out.h - h) > 1e-6 * std::max(1.0, std::abs(h)) + 1.0) return FlashStatus::NoSolution;
    return FlashStatus::Ok;
}

FlashStatus FlashTH(const Fluid& f, std::span<const double> z, double t, double h,
                    const FlashOptions& o, FlashState& out, double pGuess) {
    if (!(t > 0.0) || !std::isfinite(t) || !std::isfinite(h) || z.size() != f.size())
        return FlashStatus::BadInput;
    FlashGuess guess;
    FlashState s;
    // In ln P the enthalpy falls; g = h - H(ln P) rises.
    auto g = [&](double lnP) {
        if (FlashTP(f, z, t, std::exp(lnP), o, s, &guess) != FlashStatus::Ok) return std::nan("");
        return h - s.h;
    };
    const double x0 = pGuess > 0.0 && std::isfinite(pGuess) ? std::log(pGuess) : std::log(101325.0);
    double a, b, ga, gb;
    if (!Bracket(g, x0, 0.5, kLnPMin, kLnPMax, a, b, ga, gb)) return FlashStatus::NoSolution;
    bool ok = false;
    const double lnP = SolveBracketed(g, a, b, ga, gb, OuterTolerance(o) * 1e-3, 4 * OuterIterations(o), ok);
    if (!ok) return FlashStatus::NotConverged;
    if (FlashTP(f, z, t, std::exp(lnP), o, out, &guess) != FlashStatus::Ok) return FlashStatus::NotConverged;
    if (std::abs(out.h - h) > 1e-6 * std::max(1.0, std::abs(h)) + 1.0) return FlashStatus::NoSolution;
    return FlashStatus::Ok;
}

}  // namespace qv::proplib
