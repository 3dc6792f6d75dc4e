// Flashes at a given vapour fraction: bubble points (V = 0), dew points (V = 1)
// and anything between, at given pressure (solving T) or temperature (solving
// P). Substitution on ln K with a Newton step on the free variable per pass,
// started from Wilson's K-values; with free water the vapour fraction of the
// temperature-pressure flash is solved for by bracketing instead.
#include <algorithm>
#include <cmath>

#include "flash_support.h"

namespace qv::proplib {
namespace {

// The free variable: T itself, or ln P.
enum class Free { Temperature, LogPressure };

struct Point {
    double t, p;
};

Point Move(Point at, Free free, double value)
{
    return free == Free::Temperature ? Point{value, at.p} : Point{at.t, std::exp(value)};
}
double Value(Point at, Free free) { return free == Free::Temperature ? at.t : std::log(at.p); }

// g = sum z (K - 1) / (1 + v (K - 1)) for Wilson K at the point.
double WilsonResidual(const Fluid& f, std::span<const double> z, double v, Point at, std::vector<double>& lnK)
{
    WilsonLnK(f, at.t, at.p, lnK);
    double g = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i] <= 0.0) continue;  // absent components: their K may underflow
        const double km1 = std::exp(lnK[i]) - 1.0;
        g += z[i] * km1 / (1.0 + v * km1);
    }
    return g;
}

// A starting point where Wilson's K-values satisfy the condition (the residual
// falls with pressure and rises with temperature).
bool WilsonStart(const Fluid& f, std::span<const double> z, double v, Free free, Point& at, std::vector<double>& lnK)
{
    auto g = [&](double x) { return WilsonResidual(f, z, v, Move(at, free, x), lnK); };
    double lo = free == Free::Temperature ? 10.0 : std::log(1.0);
    double hi = free == Free::Temperature ? 5000.0 : std::log(1e10);
    const double glo = g(lo), ghi = g(hi);
    if (!((glo > 0.0) != (ghi > 0.0))) return false;
    bool ok = false;
    const double x = SolveBracketed(g, lo, hi, glo, ghi, 1e-8, 200, ok);
    at = Move(at, free, x);
    WilsonResidual(f, z, v, at, lnK);
    return ok;
}

struct Pass {
    std::vector<double> x, y, lnL, lnV;
};

// ln K at the point for the compositions of the pass; returns whether the two
// phases are distinct (different roots), i.e. not the trivial solution.
bool EquilibriumLnK(const Fluid& f, Point at, Pass& w, std::vector<double>& lnK)
{
    const double zL = f.model->Evaluate(at.t, at.p, w.x.data(), PhaseKind::Liquid, w.lnL.data(), nullptr);
    const double zV = f.model->Evaluate(at.t, at.p, w.y.data(), PhaseKind::Vapour, w.lnV.data(), nullptr);
    for (std::size_t i = 0; i < lnK.size(); ++i) lnK[i] = w.lnL[i] - w.lnV[i];
    return std::abs(zV - zL) > 1e-7 * zV;
}

FlashStatus Saturation(const Fluid& f, std::span<const double> z, double v, Free free, Point at, bool guessed,
                       const FlashOptions& o, FlashState& out)
{
    const std::size_t n = z.size();
    std::vector<double> lnK(n), lnKh(n);
    if (guessed) WilsonLnK(f, at.t, at.p, lnK);
    else if (!WilsonStart(f, z, v, free, at, lnK)) return FlashStatus::NoSolution;
    Pass w{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n), std::vector<double>(n)};
    const double tolerance = OuterTolerance(o) * 1e-2;
    for (int it = 0; it < 4 * OuterIterations(o); ++it) {
        // Compositions of the incipient / coexisting phases for the current K.
        double sx = 0.0, sy = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double k = std::exp(lnK[i]);
            w.x[i] = z[i] > 0.0 ? z[i] / (1.0 + v * (k - 1.0)) : 0.0;
            w.y[i] = k * w.x[i];
            sx += w.x[i];
            sy += w.y[i];
        }
        for (std::size_t i = 0; i < n; ++i) {
            w.x[i] /= sx;
            w.y[i] /= sy;
        }
        const bool distinct = EquilibriumLnK(f, at, w, lnK);
        const double x0 = Value(at, free);
        const double h = free == Free::Temperature ? 1e-5 * at.t : 1e-6;
        EquilibriumLnK(f, Move(at, free, x0 + h), w, lnKh);
        double g = 0.0, dg = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (z[i] <= 0.0) continue;
            const double k = std::exp(lnK[i]), d = 1.0 + v * (k - 1.0);
            const double dlnK = (lnKh[i] - lnK[i]) / h;
            g += z[i] * (k - 1.0) / d;
            dg += z[i] * k * dlnK / (d * d);
        }
        if (!distinct || dg == 0.0 || !std::isfinite(g)) return FlashStatus::NoSolution;
        double step = -g / dg;
        const double limit = free == Free::Temperature ? 0.1 * at.t : 1.0;
        step = std::clamp(step, -limit, limit);
        for (std::size_t i = 0; i < n; ++i) lnK[i] += (lnKh[i] - lnK[i]) / h * step;
        at = Move(at, free, x0 + step);
        if (!(at.t > 1.0 && at.t < 1e4 && at.p > 1e-3 && at.p < 1e10)) return FlashStatus::NoSolution;
        if (std::abs(g) < 1e-13 && std::abs(step) < tolerance * std::max(std::abs(x0), 1.0)) {
            out.t = at.t;
            out.p = at.p;
            out.vapourFraction = v;
            out.waterFraction = 0.0;
            out.x = w.x;
            out.y = w.y;
            // The phase that is absent at a bubble or dew point carries no weight.
            out.h = (v > 0.0 ? v * PhaseEnthalpy(f, w.y, at.t, at.p, PhaseKind::Vapour) : 0.0) +
                    (v < 1.0 ? (1.0 - v) * PhaseEnthalpy(f, w.x, at.t, at.p, PhaseKind::Liquid) : 0.0);
            return FlashStatus::Ok;
        }
    }
    return FlashStatus::NotConverged;
}

// Free water: bracket the vapour fraction of the temperature-pressure flash.
FlashStatus BracketedVapourFraction(const Fluid& f, std::span<const double> z, double v, Free free, Point at,
                                    const FlashOptions& o, FlashState& out)
{
    FlashState s;
    // For v = 0 and v = 1 the flash's fraction is flat beyond the boundary, so
    // the residual is shifted by a hair to find the boundary itself.
    const double target = std::clamp(v, 1e-12, 1.0 - 1e-12);
    auto g = [&](double x) {
        const Point pt = Move(at, free, x);
        if (FlashTP(f, z, pt.t, pt.p, o, s) != FlashStatus::Ok) return std::nan("");
        const double r = s.vapourFraction - target;
        return free == Free::Temperature ? r : -r;
    };
    const double lo = free == Free::Temperature ? 20.0 : std::log(10.0);
    const double hi = free == Free::Temperature ? 2000.0 : std::log(1e9);
    const int samples = 40;
    double prevX = lo, prevG = g(lo);
    for (int k = 1; k <= samples; ++k) {
        const double x = lo + (hi - lo) * k / samples, gx = g(x);
        if (std::isfinite(prevG) && std::isfinite(gx) && (prevG > 0.0) != (gx > 0.0)) {
            bool ok = false;
            const double root = SolveBracketed(g, prevX, x, prevG, gx, 1e-12, 200, ok);
            if (!ok) return FlashStatus::NotConverged;
            const Point pt = Move(at, free, root);
            FlashTP(f, z, pt.t, pt.p, o, out);
            return FlashStatus::Ok;
        }
        prevX = x;
        prevG = gx;
    }
    return FlashStatus::NoSolution;
}

FlashStatus AtVapourFraction(const Fluid& f, std::span<const double> z, double v, Free free, Point at, bool guessed,
                             const FlashOptions& o, FlashState& out)
{
    if (!(v >= 0.0 && v <= 1.0) || z.size() != f.Size() || !(at.t > 0.0) || !(at.p > 0.0) || !std::isfinite(at.t) ||
        !std::isfinite(at.p))
        return FlashStatus::BadInput;
    if (o.phases != PhaseRule::VapourLiquid) return FlashStatus::NoSolution;
    const int wi = f.WaterIndex();
    if (o.freeWater && wi >= 0 && z[wi] > 0.0) return BracketedVapourFraction(f, z, v, free, at, o, out);
    return Saturation(f, z, v, free, at, guessed, o, out);
}

}  // namespace

FlashStatus FlashPV(const Fluid& f, std::span<const double> z, double p, double v, const FlashOptions& o,
                    FlashState& out, double tGuess)
{
    const bool guessed = tGuess > 0.0 && std::isfinite(tGuess);
    return AtVapourFraction(f, z, v, Free::Temperature, {guessed ? tGuess : 300.0, p}, guessed, o, out);
}

FlashStatus FlashTV(const Fluid& f, std::span<const double> z, double t, double v, const FlashOptions& o,
                    FlashState& out, double pGuess)
{
    const bool guessed = pGuess > 0.0 && std::isfinite(pGuess);
    return AtVapourFraction(f, z, v, Free::LogPressure, {t, guessed ? pGuess : 1e5}, guessed, o, out);
}

}  // namespace qv::proplib
