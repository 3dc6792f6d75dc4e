// Rachford-Rice, Wilson K-values, one-phase states and the one-dimensional
// solver used by the flashes.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "flash_support.h"

namespace qv::proplib {

// Supplies the numerical steps the flashes are assembled from. Estimated K-values go into the
// phase-split equation, whose vapour fraction then yields the two compositions. For a feed that
// may not split, the liquid and vapour roots are compared first, and the winner's fugacity
// coefficients become the reference of the stability test, which hands back K-values to restart
// the split when the feed is unstable. The enthalpy searches use the bracketed solver together
// with the iteration limit and tolerance set here. Scratch arrays are kept per thread, so a span
// into them lasts only until the same function runs again on that thread.
int OuterIterations(const FlashOptions& o) { return std::max(o.maxIterations, kMinIterations); }

double OuterTolerance(const FlashOptions& o)
{
    // A zero, negative or NaN tolerance fails the comparison and gets the loosest one. A caller's
    // 1e-6 is tightened to 1e-10, while 1e-12 is kept.
    return o.tolerance > 0.0 ? std::min(o.tolerance, kLoosestTolerance) : kLoosestTolerance;
}

void WilsonLnK(const Fluid& f, double t, double p, std::span<double> lnK)
{
    for (std::size_t i = 0; i < f.Size(); ++i) {
        const Component& c = f.components[i];
        // K is 1 at the critical point and falls as T drops or P rises: with omega = 0, T = 0.5 Tc
        // and P = Pc, ln K = -5.373, so K is about 0.005.
        lnK[i] = std::log(c.pc / p) + 5.373 * (1.0 + c.omega) * (1.0 - c.tc / t);
    }
}

double RachfordRice(std::span<const double> z, std::span<const double> lnK, double start)
{
    thread_local std::vector<double> k;
    k.resize(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) k[i] = z[i] > 0.0 ? std::exp(lnK[i]) : 1.0;
    return RachfordRiceK(z, k, start);
}

// Packs the present components together, then iterates on beta alone. Example: z = (0.5, 0.5) and
// K = (4, 0.5) give the window -1/3 to 2; from beta = 0.5, g = 0.2667 and dg = -0.9422, and the
// first step lands on the root 5/6, because the scaled function is exactly linear for two
// components.
double RachfordRiceK(std::span<const double> z, std::span<const double> k, double start)
{
    thread_local std::vector<double> zs, km1;  // z and K - 1 of the present components
    zs.resize(z.size());
    km1.resize(z.size());
    std::size_t n = 0;
    double kMin = 1e300, kMax = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i] <= 0.0) continue;
        kMin = std::min(kMin, k[i]);
        kMax = std::max(kMax, k[i]);
        zs[n] = z[i];
        km1[n++] = k[i] - 1.0;
    }
    // The values -1 and 2 lie outside [0, 1], so callers that clamp or test beta see a single
    // phase. Leaving here also guarantees kMax > 1 > kMin, without which the window's divisions
    // below could hit zero. A feed with no positive entry takes the first exit.
    if (kMax <= 1.0) return -1.0;  // no K above 1: no vapour
    if (kMin >= 1.0) return 2.0;   // no K below 1: no liquid
    // Window of beta where 1 + beta (K - 1) > 0 for all K; g falls across it.
    // Newton's method on (beta - lo)(hi - beta) g(beta), nearly linear over the
    // window (Leibovici & Neoschil, 1992), kept inside the bracket of g's root.
    const double windowLo = 1.0 / (1.0 - kMax), windowHi = 1.0 / (1.0 - kMin);
    double lo = windowLo, hi = windowHi;
    // The ends of the window are poles of g, so the start is kept slightly inside them.
    double beta = std::clamp(start, lo + 1e-12 * (hi - lo), hi - 1e-12 * (hi - lo));
    for (int it = 0; it < 60; ++it) {
        double g = 0.0, dg = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double d = 1.0 / (1.0 + beta * km1[i]);
            const double term = zs[i] * km1[i] * d;
            g += term;
            dg -= term * km1[i] * d;
        }
        // g falls with beta, so a positive value puts the root above beta.
        if (g > 0.0) lo = beta;
        else hi = beta;
        const double a = beta - windowLo, b = windowHi - beta;
        // The denominator is the derivative of the scaled function: (b - a) g comes from the
        // window factors, a b dg from g itself. A NaN here fails the test below and leads to
        // bisection.
        double next = beta - a * b * g / ((b - a) * g + a * b * dg);
        const bool newton = next > lo && next < hi;
        if (!newton) next = 0.5 * (lo + hi);
        const double step = std::abs(next - beta);
        beta = next;
        // Newton converges quadratically: after a step below 1e-9 the error is
        // of the order of its square.
        if (step <= (newton ? 1e-9 : 1e-14) * std::max(1.0, std::abs(beta)) || hi - lo <= 1e-15) break;
    }
    return beta;
}

void PhaseCompositions(std::span<const double> z, std::span<const double> lnK, double beta, std::span<double> x,
                       std::span<double> y)
{
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const double k = std::exp(lnK[i]);
        x[i] = z[i] > 0.0 ? z[i] / (1.0 + beta * (k - 1.0)) : 0.0;
        y[i] = k * x[i];
        sx += x[i];
        sy += y[i];
    }
    // The sums are 1 only when beta solves the split equation. With beta clamped to 0, for
    // instance, x equals z but the K z of the vapour need not add up to 1.
    for (std::size_t i = 0; i < z.size(); ++i) {
        x[i] /= sx;
        y[i] /= sy;
    }
}

double PhaseEnthalpy(const Fluid& f, std::span<const double> x, double t, double p, PhaseKind kind)
{
    double hDep = 0.0;
    f.model->Evaluate(t, p, x.data(), kind, nullptr, &hDep);
    double h = hDep;
    for (std::size_t i = 0; i < f.Size(); ++i)
        if (x[i] > 0.0) h += x[i] * f.IdealGasEnthalpyOf(i, t);
    return h;
}

// At equal T, P and composition the ideal and mixing terms of the Gibbs energy are the same for
// both roots, so comparing the sums of z ln phi is enough.
PreferredRoot ChoosePhase(const Fluid& f, std::span<const double> z, double t, double p)
{
    const std::size_t n = f.Size();
    thread_local std::vector<double> lnL, lnV;
    lnL.resize(n);
    lnV.resize(n);
    double hL = 0.0, hV = 0.0;
    const double zL = f.model->Evaluate(t, p, z.data(), PhaseKind::Liquid, lnL.data(), &hL);
    const double zV = f.model->Evaluate(t, p, z.data(), PhaseKind::Vapour, lnV.data(), &hV);
    double gL = 0.0, gV = 0.0, tPseudo = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        gL += z[i] * lnL[i];
        gV += z[i] * lnV[i];
        tPseudo += z[i] * f.components[i].tc;
    }
    bool vapour = gV <= gL;
    // A single root: above the pseudo-critical temperature (Kay's rule) or with
    // a gas-like compressibility it is called vapour.
    if (!(zV - zL > 1e-12 * zV)) vapour = t >= tPseudo || zV > 0.3;
    if (vapour) return {PhaseKind::Vapour, true, lnV, hV};
    return {PhaseKind::Liquid, false, lnL, hL};
}

void OnePhaseState(const Fluid& f, std::span<const double> z, double t, double p, const PreferredRoot& root,
                   FlashState& out)
{
    out.t = t;
    out.p = p;
    out.vapourFraction = root.vapour ? 1.0 : 0.0;
    out.waterFraction = 0.0;
    // Both compositions are set to the feed, even that of the absent phase; vapourFraction tells
    // which one exists.
    out.x.assign(z.begin(), z.end());
    out.y.assign(z.begin(), z.end());
    out.h = root.hDep;
    for (std::size_t i = 0; i < f.Size(); ++i)
        if (z[i] > 0.0) out.h += z[i] * f.IdealGasEnthalpyOf(i, t);
}

void OnePhaseState(const Fluid& f, std::span<const double> z, double t, double p, bool vapour, FlashState& out)
{
    double hDep = 0.0;
    const PhaseKind kind = vapour ? PhaseKind::Vapour : PhaseKind::Liquid;
    f.model->Evaluate(t, p, z.data(), kind, nullptr, &hDep);
    // The fugacity coefficients stay empty because the other overload reads just the root's
    // enthalpy and vapour flag. Such a root cannot serve as the feed of IsStable, which indexes
    // them.
    OnePhaseState(f, z, t, p, PreferredRoot{kind, vapour, {}, hDep}, out);
}

// Starts one vapour-like and one liquid-like trial phase from Wilson's K-values and iterates ln W
// = d - ln phi(w) on unnormalised mole numbers W. lnK is written only when a trial proves the feed
// unstable; otherwise it keeps the caller's values.
bool IsStable(const Fluid& f, std::span<const double> z, double t, double p, const PreferredRoot& feed,
              std::span<double> lnK)
{
    const std::size_t n = f.Size();
    thread_local std::vector<double> d, lnPhi, wilson, w, lnW, lnZ;
    for (std::vector<double>* v : {&d, &lnPhi, &wilson, &w, &lnW, &lnZ}) v->resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        lnZ[i] = z[i] > 0.0 ? std::log(z[i]) : 0.0;
        d[i] = z[i] > 0.0 ? lnZ[i] + feed.lnPhi[i] : -1e300;
    }
    WilsonLnK(f, t, p, wilson);
    double bestTm = 0.0;
    bool stable = true;
    for (const PhaseKind trial : {PhaseKind::Vapour, PhaseKind::Liquid}) {
        const double sign = trial == PhaseKind::Vapour ? 1.0 : -1.0;
        for (std::size_t i = 0; i < n; ++i) lnW[i] = z[i] > 0.0 ? lnZ[i] + sign * wilson[i] : -1e300;
        double tm = 0.0;
        bool trivial = false;
        for (int it = 0; it < 200; ++it) {
            double sum = 0.0;
            for (std::size_t i = 0; i < n; ++i) sum += (w[i] = z[i] > 0.0 ? std::exp(lnW[i]) : 0.0);
            for (std::size_t i = 0; i < n; ++i) w[i] /= sum;
            f.model->Evaluate(t, p, w.data(), trial, lnPhi.data(), nullptr);
            double change = 0.0, distance = 0.0;
            tm = 1.0;
            for (std::size_t i = 0; i < n; ++i) {
                if (z[i] <= 0.0) continue;
                const double next = d[i] - lnPhi[i];
                change = std::max(change, std::abs(next - lnW[i]));
                lnW[i] = next;
                const double wi = std::exp(next);
                // As next = d - ln phi, each term reduces to -W, making tm equal to 1 minus the
                // sum of W. A sum of 1.02 gives tm = -0.02: a second phase would lower the Gibbs
                // energy.
                tm += wi * (next + lnPhi[i] - d[i] - 1.0);
                distance += (next - lnZ[i]) * (next - lnZ[i]);
            }
            // The trial has fallen back onto the feed, where tm is near zero whatever the feed's
            // stability, so it must not count as evidence.
            if (distance < 1e-8) {
                trivial = true;
                break;
            }
            if (change < 1e-10) break;
        }
        // Of two unstable trials the one with the lower tm supplies the K-values.
        if (!trivial && tm < -1e-10 && tm < bestTm) {
            bestTm = tm;
            stable = false;
            for (std::size_t i = 0; i < n; ++i) {
                const double lnRatio = z[i] > 0.0 ? lnW[i] - lnZ[i] : 0.0;
                lnK[i] = sign * lnRatio;  // vapour trial: y/z; liquid trial: z/x
            }
        }
    }
    return stable;
}

// Keeps b as the best point, a as the previous one and c on the other side of the root. When
// iterations run out or f turns non-finite, it returns the last b with converged false, so callers
// must check the flag.
double SolveBracketed(const std::function<double(double)>& f, double a, double b, double fa, double fb,
                      double tolerance, int maxIterations, bool& converged, double fTolerance)
{
    converged = false;
    if (std::abs(fa) <= fTolerance) {
        converged = true;
        return a;
    }
    if (std::abs(fb) <= fTolerance) {
        converged = true;
        return b;
    }
    double c = a, fc = fa, d = b - a, e = d;
    for (int it = 0; it < maxIterations; ++it) {
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // Swaps the ends so that b has the smaller residual, since b is both the result and the
        // start of the next step.
        if (std::abs(fc) < std::abs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2e-16 * std::abs(b) + 0.5 * tolerance * std::max(std::abs(b), 1.0);
        const double m = 0.5 * (c - b);
        if (std::abs(m) <= tol || std::abs(fb) <= fTolerance) {
            converged = true;
            return b;
        }
        if (std::abs(e) >= tol && std::abs(fa) > std::abs(fb)) {
            // Two distinct points allow a secant step; with three, inverse quadratic interpolation
            // is used. The step is p / q.
            double p, q, r, s = fb / fa;
            if (a == c) {
                p = 2.0 * m * s;
                q = 1.0 - s;
            } else {
                q = fa / fc;
                r = fb / fc;
                p = s * (2.0 * m * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            else p = -p;
            // Accepts the interpolated step only if it stays within about three quarters of the
            // way to c and is under half the step before last; otherwise bisection keeps the
            // bracket shrinking.
            if (2.0 * p < std::min(3.0 * m * q - std::abs(tol * q), std::abs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = m;
            }
        } else {
            d = m;
            e = m;
        }
        a = b;
        fa = fb;
        // Moves at least tol towards c, so that b can cross a root lying very close and the
        // bracket can close.
        b += std::abs(d) > tol ? d : std::copysign(tol, m);
        fb = f(b);
        if (!std::isfinite(fb)) return b;
    }
    return b;
}

// Negative entries count as absent. With no positive entry, `last` keeps the caller's value.
int NonZeroCount(std::span<const double> z, int* last)
{
    int count = 0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0.0) {
            ++count;
            if (last) *last = static_cast<int>(i);
        }
    return count;
}

// Gives the first component flagged as water, or -1, which must be ruled out before indexing.
int Fluid::WaterIndex() const
{
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].isWater) return static_cast<int>(i);
    return -1;
}

}  // namespace qv::proplib
