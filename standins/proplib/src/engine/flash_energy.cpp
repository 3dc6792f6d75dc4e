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

double FeedIdealCp(const Fluid& f, std::span<const double> z, double t)
{
    double cp = 0.0;
    for (std::size_t i = 0; i < f.Size(); ++i) cp += z[i] * IdealGasCp(f.components[i], t);
    return cp;
}

// Solves g(x) = 0 for an increasing g from x0, stepping by `step` (doubling)
// until the sign changes inside [lo, hi].
bool Bracket(const std::function<double(double)>& g, double x0, double g0, double step, double lo, double hi, double& a,
             double& b, double& ga, double& gb)
{
    a = x0;
    ga = g0;
    if (!std::isfinite(ga) || a < lo || a > hi) return false;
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

// The temperature-pressure flashes of a search for the enthalpy h: each
// residual evaluation keeps the state closest to h so far, which becomes the
// result, and warm-starts the next flash from the last K-values.
class ClosestState {
public:
    ClosestState(const Fluid& f, std::span<const double> z, const FlashOptions& o, double h)
        : f_(f), z_(z), o_(o), h_(h)
    {}

    double Residual(double t, double p)
    {
        FlashState s;
        if (FlashTP(f_, z_, t, p, o_, s, &guess_) != FlashStatus::Ok) return std::nan("");
        const double r = s.h - h_;
        if (std::abs(r) < best_) {
            best_ = std::abs(r);
            state = std::move(s);
        }
        return r;
    }
    // Enthalpy residual small enough to stop (J/kmol).
    double ResidualTolerance() const { return 1e-9 * std::max(std::abs(h_), 1e3); }
    // Whether the closest state meets the enthalpy.
    bool Converged() const { return best_ <= 1e-6 * std::max(1.0, std::abs(h_)) + 1.0; }

    FlashState state;

private:
    const Fluid& f_;
    std::span<const double> z_;
    const FlashOptions& o_;
    double h_;
    FlashGuess guess_;
    double best_ = 1e300;
};

// Brackets and solves g = 0 (g rising, from x0 with g(x0) = g0); the result is
// the closest state of the search.
FlashStatus SolveForEnthalpy(ClosestState& closest, const std::function<double(double)>& g, double x0, double g0,
                             double step, double lo, double hi, const FlashOptions& o, FlashState& out)
{
    double a, b, ga, gb;
    if (!Bracket(g, x0, g0, step, lo, hi, a, b, ga, gb)) return FlashStatus::NoSolution;
    bool ok = false;
    SolveBracketed(g, a, b, ga, gb, OuterTolerance(o), 4 * OuterIterations(o), ok, closest.ResidualTolerance());
    if (!ok) return FlashStatus::NotConverged;
    out = closest.state;
    // A jump of the enthalpy across the root (a pure component's saturation) is no solution.
    return closest.Converged() ? FlashStatus::Ok : FlashStatus::NoSolution;
}

// Lever rule at the saturation point of a pure component (found at the given
// pressure or temperature by `saturate`): true when h lies between the
// saturated liquid and vapour enthalpies.
bool PureTwoPhase(const Fluid& f, std::span<const double> z, double h, const FlashOptions& o, FlashState& out,
                  FlashStatus (*saturate)(const Fluid&, std::span<const double>, double, double, const FlashOptions&,
                                          FlashState&, double),
                  double given)
{
    if (NonZeroCount(z) != 1 || o.phases != PhaseRule::VapourLiquid) return false;
    FlashState saturated;
    if (saturate(f, z, given, 0.0, o, saturated, 0.0) != FlashStatus::Ok) return false;
    const double t = saturated.t, p = saturated.p;
    const double hl = PhaseEnthalpy(f, z, t, p, PhaseKind::Liquid);
    const double hv = PhaseEnthalpy(f, z, t, p, PhaseKind::Vapour);
    if (!(h >= hl && h <= hv) || hv <= hl) return false;
    OnePhaseState(f, z, t, p, false, out);
    out.vapourFraction = (h - hl) / (hv - hl);
    out.h = h;
    return true;
}

}  // namespace

FlashStatus FlashPH(const Fluid& f, std::span<const double> z, double p, double h, const FlashOptions& o,
                    FlashState& out, double tGuess)
{
    if (!(p > 0.0) || !std::isfinite(p) || !std::isfinite(h) || z.size() != f.Size()) return FlashStatus::BadInput;
    if (PureTwoPhase(f, z, h, o, out, FlashPV, p)) return FlashStatus::Ok;
    ClosestState closest(f, z, o, h);
    auto g = [&](double t) { return closest.Residual(t, p); };
    const double t0 = tGuess > kTMin && tGuess < kTMax ? tGuess : 300.0;
    const double g0 = g(t0);
    const double step = std::max(1.0, std::min(200.0, std::abs(g0) / FeedIdealCp(f, z, t0)));
    return SolveForEnthalpy(closest, g, t0, g0, step, kTMin, kTMax, o, out);
}

FlashStatus FlashTH(const Fluid& f, std::span<const double> z, double t, double h, const FlashOptions& o,
                    FlashState& out, double pGuess)
{
    if (!(t > 0.0) || !std::isfinite(t) || !std::isfinite(h) || z.size() != f.Size()) return FlashStatus::BadInput;
    if (PureTwoPhase(f, z, h, o, out, FlashTV, t)) return FlashStatus::Ok;
    ClosestState closest(f, z, o, h);
    // In ln P the enthalpy falls; g = h - H(ln P) rises.
    auto g = [&](double lnP) { return -closest.Residual(t, std::exp(lnP)); };
    const double x0 = pGuess > 0.0 && std::isfinite(pGuess) ? std::log(pGuess) : std::log(101325.0);
    return SolveForEnthalpy(closest, g, x0, g(x0), 0.5, kLnPMin, kLnPMax, o, out);
}

}  // namespace qv::proplib
