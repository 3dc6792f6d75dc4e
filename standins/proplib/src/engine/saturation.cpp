// Flashes at a given vapour fraction: bubble points (V = 0), dew points (V = 1)
// and anything between, at given pressure (solving T) or temperature (solving
// P). Substitution on ln K with a Newton step on the free variable per pass,
// started from Wilson's K-values, and once close Newton's method on ln K and
// the free variable together (Michelsen & Mollerup, ch. 12), all with the
// model's analytic derivatives; with free water the vapour fraction of the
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

// A starting point where Wilson's K-values satisfy the condition (the residual
// g = sum z (K - 1) / (1 + v (K - 1)) falls with pressure and rises with
// temperature). Wilson's ln K is a_i + b_i s with s = 1/T at given P, s = ln P
// at given T.
bool WilsonStart(const Fluid& f, std::span<const double> z, double v, Free free, Point& at, std::vector<double>& lnK)
{
    const std::size_t n = z.size();
    thread_local std::vector<double> a, b;
    a.resize(n);
    b.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Component& c = f.components[i];
        const double w = 5.373 * (1.0 + c.omega);
        if (free == Free::Temperature) {
            a[i] = std::log(c.pc / at.p) + w;
            b[i] = -w * c.tc;
        } else {
            a[i] = std::log(c.pc) + w * (1.0 - c.tc / at.t);
            b[i] = -1.0;
        }
    }
    auto g = [&](double x) {
        const double s = free == Free::Temperature ? 1.0 / x : x;
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (z[i] <= 0.0) continue;  // absent components: their K may underflow
            const double km1 = std::exp(a[i] + b[i] * s) - 1.0;
            sum += z[i] * km1 / (1.0 + v * km1);
        }
        return sum;
    };
    double lo = free == Free::Temperature ? 10.0 : std::log(1.0);
    double hi = free == Free::Temperature ? 5000.0 : std::log(1e10);
    const double glo = g(lo), ghi = g(hi);
    if (!((glo > 0.0) != (ghi > 0.0))) return false;
    bool ok = false;
    double x = 0.0;
    if (v == 0.0 || v == 1.0) {
        // ln sum z K (bubble) and ln sum z / K (dew) are convex and monotonic in
        // s: Newton's method converges from either side, and from the second
        // step on without overshooting.
        const double sign = v == 0.0 ? 1.0 : -1.0, sLo = free == Free::Temperature ? 1.0 / hi : lo;
        const double sHi = free == Free::Temperature ? 1.0 / lo : hi;
        double s = 0.5 * (sLo + sHi);
        for (int it = 0; it < 100 && !ok; ++it) {
            double sum = 0.0, slope = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                if (z[i] <= 0.0) continue;
                const double term = z[i] * std::exp(sign * (a[i] + b[i] * s));
                sum += term;
                slope += term * sign * b[i];
            }
            const double step = -std::log(sum) * sum / slope;
            s = std::clamp(s + step, sLo, sHi);
            ok = std::abs(step) <= 1e-10 * std::abs(s);
        }
        x = free == Free::Temperature ? 1.0 / s : s;
    } else {
        x = SolveBracketed(g, lo, hi, glo, ghi, 1e-6, 200, ok);  // a start: close is enough
    }
    at = Move(at, free, x);
    WilsonLnK(f, at.t, at.p, lnK);
    return ok;
}

// The arrays of one saturation search, kept per thread.
struct Pass {
    void Resize(std::size_t n)
    {
        for (std::vector<double>* v : {&x, &y, &lnL, &lnV, &dL, &dV, &lnKNext, &dx, &dy, &k}) v->resize(n);
        for (std::vector<double>* v : {&phiL, &phiV}) v->resize(n * n);
        jacobian.resize((n + 1) * (n + 1));
        rhs.resize(n + 1);
    }
    std::vector<double> x, y, lnL, lnV, dL, dV, lnKNext, dx, dy, k;  // dL, dV: d ln phi / d(free variable)
    std::vector<double> phiL, phiV, jacobian, rhs;
    double hL = 0.0, hV = 0.0;
};

// Gaussian elimination with partial pivoting of the m x m system a s = b in
// place (s into b); false when it is singular.
bool Solve(std::vector<double>& a, std::vector<double>& b, std::size_t m)
{
    for (std::size_t k = 0; k < m; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < m; ++i)
            if (std::abs(a[i * m + k]) > std::abs(a[pivot * m + k])) pivot = i;
        if (a[pivot * m + k] == 0.0) return false;
        if (pivot != k) {
            for (std::size_t j = 0; j < m; ++j) std::swap(a[k * m + j], a[pivot * m + j]);
            std::swap(b[k], b[pivot]);
        }
        for (std::size_t i = k + 1; i < m; ++i) {
            const double f = a[i * m + k] / a[k * m + k];
            for (std::size_t j = k; j < m; ++j) a[i * m + j] -= f * a[k * m + j];
            b[i] -= f * b[k];
        }
    }
    for (std::size_t k = m; k-- > 0;) {
        double s = b[k];
        for (std::size_t j = k + 1; j < m; ++j) s -= a[k * m + j] * b[j];
        b[k] = s / a[k * m + k];
    }
    return true;
}

// Evaluates both phases at the point for the compositions of the pass: ln K
// from their fugacity coefficients into w.lnKNext, their derivatives with the
// free variable into w.dL, w.dV (and with the mole numbers when asked).
// Returns whether the two phases are distinct (different roots), i.e. not the
// trivial solution.
bool EvaluatePass(const Fluid& f, Point at, Free free, double v, Pass& w, bool composition)
{
    PhaseOutputs liquid{w.lnL.data(), &w.hL}, vapour{w.lnV.data(), &w.hV};
    if (free == Free::Temperature) {
        liquid.lnPhiDT = w.dL.data();
        vapour.lnPhiDT = w.dV.data();
    } else {
        liquid.lnPhiDP = w.dL.data();
        vapour.lnPhiDP = w.dV.data();
    }
    if (composition) {  // of the phases whose composition moves: the liquid unless v = 0, the vapour unless v = 1
        if (v > 0.0) liquid.lnPhiDn = w.phiL.data();
        if (v < 1.0) vapour.lnPhiDn = w.phiV.data();
    }
    const double zL = f.model->Evaluate(at.t, at.p, w.x.data(), PhaseKind::Liquid, liquid);
    const double zV = f.model->Evaluate(at.t, at.p, w.y.data(), PhaseKind::Vapour, vapour);
    const std::size_t n = w.x.size();
    const double scale = free == Free::Temperature ? 1.0 : at.p;  // d / d ln P = P d / dP
    for (std::size_t i = 0; i < n; ++i) {
        w.lnKNext[i] = w.lnL[i] - w.lnV[i];
        w.dL[i] *= scale;
        w.dV[i] *= scale;
    }
    return std::abs(zV - zL) > 1e-7 * zV;
}

// Newton's method on ln K and the free variable together: E_i = ln K_i -
// ln phi_L,i(x) + ln phi_V,i(y) = 0 and sum (y - x) = 0, with x = z / (1 + v (K - 1))
// and y = K x as mole numbers. Fills the step of ln K and of the free variable.
bool NewtonStep(std::span<const double> z, double v, const std::vector<double>& lnK, Pass& w, std::vector<double>& step,
                double& freeStep)
{
    const std::size_t n = z.size(), m = n + 1;
    double sx = 0.0, sy = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        if (z[j] <= 0.0) {
            w.dx[j] = w.dy[j] = 0.0;
            continue;
        }
        const double k = w.k[j], d = 1.0 + v * (k - 1.0), xj = z[j] / d;
        w.dx[j] = -xj * v * k / d;
        w.dy[j] = k * xj * (1.0 - v) / d;
        sx += xj;
        sy += k * xj;
    }
    std::fill(w.jacobian.begin(), w.jacobian.end(), 0.0);
    double closure = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double* row = &w.jacobian[i * m];
        if (z[i] <= 0.0) {
            row[i] = 1.0;
            w.rhs[i] = 0.0;
            continue;
        }
        // Only the phases whose composition moves have their derivatives (dx = 0 at v = 0, dy = 0 at v = 1).
        for (std::size_t j = 0; j < n; ++j)
            row[j] =
                (v < 1.0 ? w.phiV[i * n + j] * w.dy[j] / sy : 0.0) - (v > 0.0 ? w.phiL[i * n + j] * w.dx[j] / sx : 0.0);
        row[i] += 1.0;
        row[n] = w.dV[i] - w.dL[i];
        w.rhs[i] = -(lnK[i] - w.lnKNext[i]);
        w.jacobian[n * m + i] = w.dy[i] - w.dx[i];
        closure += z[i] * (w.k[i] - 1.0) / (1.0 + v * (w.k[i] - 1.0));
    }
    w.rhs[n] = -closure;
    if (!Solve(w.jacobian, w.rhs, m)) return false;
    for (std::size_t i = 0; i < n; ++i) step[i] = w.rhs[i];
    freeStep = w.rhs[n];
    return true;
}

// Substitution on ln K with a Newton step on the free variable per pass; once
// close, Newton's method on ln K and the free variable together.
FlashStatus Saturation(const Fluid& f, std::span<const double> z, double v, Free free, Point at, bool guessed,
                       const FlashOptions& o, FlashState& out)
{
    const std::size_t n = z.size();
    thread_local std::vector<double> lnK, step;
    thread_local Pass w;
    lnK.resize(n);
    step.resize(n);
    w.Resize(n);
    if (guessed) WilsonLnK(f, at.t, at.p, lnK);
    else if (!WilsonStart(f, z, v, free, at, lnK)) return FlashStatus::NoSolution;
    const double tolerance = OuterTolerance(o) * 1e-2;
    bool newton = false;
    for (int it = 0; it < 4 * OuterIterations(o); ++it) {
        // Compositions of the incipient / coexisting phases for the current K.
        double sx = 0.0, sy = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double k = w.k[i] = std::exp(lnK[i]);
            w.x[i] = z[i] > 0.0 ? z[i] / (1.0 + v * (k - 1.0)) : 0.0;
            w.y[i] = k * w.x[i];
            sx += w.x[i];
            sy += w.y[i];
        }
        for (std::size_t i = 0; i < n; ++i) {
            w.x[i] /= sx;
            w.y[i] /= sy;
        }
        const bool distinct = EvaluatePass(f, at, free, v, w, newton);
        const double x0 = Value(at, free);
        double g = 0.0, dg = 0.0, residual = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (z[i] <= 0.0) continue;
            const double k = std::exp(w.lnKNext[i]), d = 1.0 + v * (k - 1.0);
            g += z[i] * (k - 1.0) / d;
            dg += z[i] * k * (w.dL[i] - w.dV[i]) / (d * d);
            residual = std::max(residual, std::abs(lnK[i] - w.lnKNext[i]));
        }
        if (!distinct || dg == 0.0 || !std::isfinite(g)) return FlashStatus::NoSolution;
        const double limit = free == Free::Temperature ? 0.1 * at.t : 1.0;
        double freeStep = -g / dg;
        if (newton && NewtonStep(z, v, lnK, w, step, freeStep)) {
            for (std::size_t i = 0; i < n; ++i) lnK[i] += std::clamp(step[i], -1.0, 1.0);
            freeStep = std::clamp(freeStep, -limit, limit);
        } else {
            freeStep = std::clamp(freeStep, -limit, limit);
            for (std::size_t i = 0; i < n; ++i) lnK[i] = w.lnKNext[i] + (w.dL[i] - w.dV[i]) * freeStep;
        }
        at = Move(at, free, x0 + freeStep);
        if (!(at.t > 1.0 && at.t < 1e4 && at.p > 1e-3 && at.p < 1e10)) return FlashStatus::NoSolution;
        if (std::abs(g) < 1e-13 && residual < kConverged &&
            std::abs(freeStep) < tolerance * std::max(std::abs(x0), 1.0)) {
            const Point done = Move(at, free, x0);
            out.t = done.t;
            out.p = done.p;
            out.vapourFraction = v;
            out.waterFraction = 0.0;
            out.x = w.x;
            out.y = w.y;
            // The phase that is absent at a bubble or dew point carries no weight.
            double h = 0.0;
            for (std::size_t i = 0; i < n; ++i)
                if (z[i] > 0.0) h += (v * w.y[i] + (1.0 - v) * w.x[i]) * f.IdealGasEnthalpyOf(i, done.t);
            out.h = h + (v > 0.0 ? v * w.hV : 0.0) + (v < 1.0 ? (1.0 - v) * w.hL : 0.0);
            return FlashStatus::Ok;
        }
        // Newton's method once substitution has the point nearly found; back
        // to substitution when a Newton step runs into the step limit.
        const bool settled = std::abs(freeStep) < 0.1 * limit;
        newton = settled && (newton || (std::abs(g) < 1e-3 && residual < 1e-2));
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
