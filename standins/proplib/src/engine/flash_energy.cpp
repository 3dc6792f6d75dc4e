// Flashes at a given enthalpy: pressure and enthalpy (solving T) or
// temperature and enthalpy (solving P). At given pressure, Newton's method on T
// with the flashes' own dH/dT (through the phase boundaries, where it jumps,
// within a bracket of the root), the temperature-pressure flashes warm-started
// from each other and converged loosely while T is still far off. Where that
// cannot go on, and at given temperature, the unknown is bracketed (the
// enthalpy of the equilibrium state rises with temperature and falls with
// pressure) and then found by Brent's method, each evaluation a flash started
// from the K-values of the previous one. A pure component, whose enthalpy jumps
// at its saturation temperature, is split there by the lever rule.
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

// Newton's method on T for H(T) = h at pressure p from t0. Once the root is
// bracketed, a step out of the bracket, or one that does not halve the
// residual (across a phase boundary, where dH/dT jumps), bisects instead.
// False when it cannot go on (no derivative, a derivative not positive, the
// range left, no convergence). The result is a tightly converged flash where
// the enthalpy meets h within 1e-13 T dH/dT or 1e-12 h, else (flashes whose
// enthalpy is noisier than that) the closest of three at the root.
bool NewtonPH(const Fluid& f, std::span<const double> z, double p, double h, const FlashOptions& o, double t0,
              FlashState& out)
{
    constexpr double kLoose = 1e-4;
    FlashGuess guess;
    FlashState closest;
    double t = t0, lo = kTMin, hi = kTMax, step = 1e300, dhdt = 0.0, previous = 1e300, best = 1e300;
    int checks = 0;  // flashes at the root so far
    for (int it = 0; it < 40; ++it) {
        // The flash needs to be only as close as the next temperature will be:
        // Newton's error after a step s is about C s^2 with C ~ 3e-3 / K, so
        // the one after the next is C^3 s^4; the flash's tolerance moves T by
        // some 16 K per unit. At the root only the enthalpy is wanted.
        const double tolerance = checks > 0 ? kConverged : std::clamp(1e-9 * std::pow(step, 4), kConverged, kLoose);
        double slope = dhdt;
        if (FlashTPInner(f, z, t, p, o, out, &guess, {tolerance, checks > 0 ? nullptr : &slope}) != FlashStatus::Ok)
            return false;
        const double r = out.h - h;
        const bool tight = tolerance == kConverged;
        if (tight && std::abs(r) <= 1e-13 * t * slope + 1e-12 * std::max(std::abs(h), kGasConstant * t)) return true;
        if (checks > 0) {
            if (std::abs(r) < best) {
                best = std::abs(r);
                closest = out;
            }
            if (++checks > 3) {
                out = closest;
                return true;
            }
        }
        dhdt = slope;
        if (!(dhdt > 0.0) || !std::isfinite(dhdt) || !std::isfinite(r)) return false;
        // A loose flash tells the side of the root only when r exceeds its error.
        if (tight || std::abs(r) > 100.0 * tolerance * kGasConstant * t) {
            if (r < 0.0) lo = std::max(lo, t);
            else hi = std::min(hi, t);
        }
        step = -r / dhdt;
        double next = t + step;
        // Below 3e-7 T the next flash lands within 1e-13 T of the root.
        const bool atRoot = tight && std::abs(step) < 3e-7 * t;
        if (lo > kTMin && hi < kTMax && (!(next > lo && next < hi) || (!atRoot && std::abs(r) > 0.5 * previous))) {
            next = 0.5 * (lo + hi);
            step = next - t;
        } else if (!(next > kTMin && next < kTMax)) {
            return false;
        }
        if (atRoot && checks == 0) checks = 1;
        previous = std::abs(r);
        t = next;
    }
    return false;
}

}  // namespace

FlashStatus FlashPH(const Fluid& f, std::span<const double> z, double p, double h, const FlashOptions& o,
                    FlashState& out, double tGuess)
{
    if (!(p > 0.0) || !std::isfinite(p) || !std::isfinite(h) || z.size() != f.Size()) return FlashStatus::BadInput;
    if (PureTwoPhase(f, z, h, o, out, FlashPV, p)) return FlashStatus::Ok;
    const double t0 = tGuess > kTMin && tGuess < kTMax ? tGuess : 300.0;
    if (NonZeroCount(z) > 1 && NewtonPH(f, z, p, h, o, t0, out)) return FlashStatus::Ok;
    ClosestState closest(f, z, o, h);
    auto g = [&](double t) { return closest.Residual(t, p); };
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
