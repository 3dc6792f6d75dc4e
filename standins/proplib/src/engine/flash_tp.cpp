// The temperature-pressure flash: Wilson start (or the caller's K-values),
// Rachford-Rice, a few steps of successive substitution, then Newton's method
// on the Gibbs energy in the vapour mole numbers with the model's analytic
// composition derivatives (Michelsen & Mollerup, ch. 10); substitution with
// Michelsen's dominant-eigenvalue extrapolation takes over wherever Newton
// cannot go on. The tangent-plane stability test runs whenever the result is
// one phase. Free water: the water component forms its own pure liquid phase,
// in equilibrium with the vapour only.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "flash_support.h"

namespace qv::proplib {
namespace {

constexpr int kSubstitutionLimit = 400;
constexpr double kNewtonFrom = 1.0;   // largest substitution change of ln K from which Newton takes over
constexpr int kExtrapolateEvery = 3;  // substitution steps between extrapolations
constexpr int kNewtonLimit = 30;

// What an evaluation of both phases computes besides ln phi and the departures.
enum class Derivatives { None, Composition, CompositionAndTemperature };

// The arrays of one two-phase solution, kept per thread between flashes.
struct Work {
    void Resize(std::size_t n)
    {
        for (std::vector<double>* v : {&k, &x, &y, &lnL, &lnV, &next, &step, &prevStep, &vapour, &g, &dTL, &dTV, &u})
            v->resize(n);
        for (std::vector<double>* v : {&dL, &dV, &hessian}) v->resize(n * n);
    }
    std::vector<double> k, x, y, lnL, lnV, next, step, prevStep;
    std::vector<double> vapour, g, dTL, dTV, u;  // Newton: vapour moles, gradient, T derivatives
    std::vector<double> dL, dV, hessian;         // composition derivatives of both phases, Gibbs-energy Hessian
    double hL = 0.0, hV = 0.0, hLdT = 0.0, hVdT = 0.0;
    Derivatives derivatives = Derivatives::None;  // of the last evaluation
};

// Evaluates both phases at w.x, w.y; next = ln phi_L - ln phi_V.
void EvaluatePhases(const Fluid& f, double t, double p, Work& w, Derivatives d)
{
    PhaseOutputs liquid{w.lnL.data(), &w.hL}, vapour{w.lnV.data(), &w.hV};
    if (d != Derivatives::None) {
        liquid.lnPhiDn = w.dL.data();
        vapour.lnPhiDn = w.dV.data();
    }
    if (d == Derivatives::CompositionAndTemperature) {
        liquid.lnPhiDT = w.dTL.data();
        liquid.hDepDT = &w.hLdT;
        vapour.lnPhiDT = w.dTV.data();
        vapour.hDepDT = &w.hVdT;
    }
    f.model->Evaluate(t, p, w.x.data(), PhaseKind::Liquid, liquid);
    f.model->Evaluate(t, p, w.y.data(), PhaseKind::Vapour, vapour);
    w.derivatives = d;
    for (std::size_t i = 0; i < w.x.size(); ++i) w.next[i] = w.lnL[i] - w.lnV[i];
}

// The vapour fraction and phase compositions the K-values give.
double Split(std::span<const double> z, std::span<const double> lnK, Work& w, double start)
{
    const std::size_t n = z.size();
    for (std::size_t i = 0; i < n; ++i) w.k[i] = z[i] > 0.0 ? std::exp(lnK[i]) : 1.0;
    const double beta = RachfordRiceK(z, w.k, start);
    double sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        w.x[i] = z[i] > 0.0 ? z[i] / (1.0 + beta * (w.k[i] - 1.0)) : 0.0;
        w.y[i] = w.k[i] * w.x[i];
        sx += w.x[i];
        sy += w.y[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        w.x[i] /= sx;
        w.y[i] /= sy;
    }
    return beta;
}

// One substitution step: the compositions the current K give, and new ln K
// from their fugacity coefficients (in w.next). Returns beta.
double Substitute(const Fluid& f, std::span<const double> z, double t, double p, std::span<const double> lnK, Work& w,
                  double start)
{
    const double beta = Split(z, lnK, w, start);
    EvaluatePhases(f, t, p, w, Derivatives::None);
    return beta;
}

bool Trivial(std::span<const double> z, std::span<const double> lnK)
{
    double s = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0.0) s += lnK[i] * lnK[i];
    return s < 1e-8;
}

// Cholesky factorisation of the n x n matrix a in place (lower triangle); false
// when it is not positive definite.
bool Cholesky(std::vector<double>& a, std::size_t n)
{
    for (std::size_t j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (std::size_t k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
        if (!(d > 0.0)) return false;
        d = std::sqrt(d);
        a[j * n + j] = d;
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (std::size_t k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
            a[i * n + j] = s / d;
        }
    }
    return true;
}

// Solves L L^T x = b in place with the factor of Cholesky().
void CholeskySolve(const std::vector<double>& l, std::size_t n, std::span<double> b)
{
    for (std::size_t i = 0; i < n; ++i) {
        double s = b[i];
        for (std::size_t k = 0; k < i; ++k) s -= l[i * n + k] * b[k];
        b[i] = s / l[i * n + i];
    }
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t k = i + 1; k < n; ++k) s -= l[k * n + i] * b[k];
        b[i] = s / l[i * n + i];
    }
}

// The Hessian of the Gibbs energy in the vapour mole numbers at the evaluated
// phases, factorised: (1/beta)(delta_ij / y_i - 1 + Phi^V_ij) + (1/(1 - beta))
// (delta_ij / x_i - 1 + Phi^L_ij) over the present components, the identity
// elsewhere. False when it is not positive definite.
bool FactorHessian(std::span<const double> z, double beta, Work& w)
{
    const std::size_t n = z.size();
    const double cv = 1.0 / beta, cl = 1.0 / (1.0 - beta), c = -(cv + cl);
    for (std::size_t i = 0; i < n; ++i) {
        const double* dv = &w.dV[i * n];
        const double* dl = &w.dL[i * n];
        double* h = &w.hessian[i * n];
        for (std::size_t j = 0; j <= i; ++j) h[j] = cv * dv[j] + cl * dl[j] + c;
        h[i] += cv / w.y[i] + cl / w.x[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        if (z[i] <= 0.0) {
            for (std::size_t j = 0; j < n; ++j) w.hessian[i * n + j] = w.hessian[j * n + i] = 0.0;
            w.hessian[i * n + i] = 1.0;
        }
    return Cholesky(w.hessian, n);
}

enum class NewtonResult { Converged, Failed, Trivial };

// Newton's method from the K-values lnK: the vapour mole numbers move by
// H dv = -g, g_i = ln f^V_i - ln f^L_i, kept inside 0 < v_i < z_i. Converged
// when max |g| < tolerance at an evaluated state (w holds it); lnK and beta are
// those of the last state.
NewtonResult Newton(const Fluid& f, std::span<const double> z, double t, double p, std::vector<double>& lnK,
                    double& beta, Work& w, const InnerFlash& inner, bool split)
{
    const double tolerance = inner.tolerance;
    const Derivatives wanted = inner.dhdt ? Derivatives::CompositionAndTemperature : Derivatives::Composition;
    const std::size_t n = z.size();
    if (!split) beta = Split(z, lnK, w, std::clamp(beta, 0.0, 1.0));
    if (!(beta > 0.0 && beta < 1.0)) return NewtonResult::Failed;
    for (std::size_t i = 0; i < n; ++i) w.vapour[i] = beta * w.y[i];
    double previous = 1e300;
    for (int it = 0; it < kNewtonLimit; ++it) {
        // After a residual below 1e-6 the step lands within the tolerance:
        // the derivatives are left out unless it does not.
        const bool last = previous < 1e-6;
        EvaluatePhases(f, t, p, w, last ? Derivatives::None : wanted);
        double norm = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            lnK[i] = z[i] > 0.0 ? std::log(w.y[i] / w.x[i]) : w.next[i];
            w.g[i] = z[i] > 0.0 ? lnK[i] - w.next[i] : 0.0;
            norm = std::max(norm, std::abs(w.g[i]));
        }
        if (Trivial(z, lnK)) return NewtonResult::Trivial;
        if (norm < tolerance) {
            lnK.assign(w.next.begin(), w.next.end());
            return NewtonResult::Converged;
        }
        if (last) EvaluatePhases(f, t, p, w, wanted);
        if (norm > 10.0 * previous || !FactorHessian(z, beta, w)) return NewtonResult::Failed;
        previous = norm;
        for (std::size_t i = 0; i < n; ++i) w.step[i] = -w.g[i];
        CholeskySolve(w.hessian, n, w.step);
        // The longest step (at most the Newton step) that keeps every phase amount positive.
        double scale = 1.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (z[i] <= 0.0) continue;
            const double v = w.vapour[i] + scale * w.step[i];
            if (v <= 0.0) scale = 0.5 * w.vapour[i] / -w.step[i];
            else if (v >= z[i]) scale = 0.5 * (z[i] - w.vapour[i]) / w.step[i];
        }
        double vapourTotal = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            w.vapour[i] = z[i] > 0.0 ? w.vapour[i] + scale * w.step[i] : 0.0;
            vapourTotal += w.vapour[i];
        }
        beta = vapourTotal;
        for (std::size_t i = 0; i < n; ++i) {
            w.y[i] = w.vapour[i] / beta;
            w.x[i] = (z[i] - w.vapour[i]) / (1.0 - beta);
        }
    }
    return NewtonResult::Failed;
}

// Whether Newton's method finishes sooner than substitution would: a Newton
// iteration costs about n/3 substitution steps, at least 1.5 (the composition
// derivatives and the factorisation grow with n), and two or three of them
// reach the tolerance; substitution needs log(tolerance / change) / log(lambda)
// more steps at its observed rate lambda, fewer with extrapolation where
// lambda is large.
bool NewtonPays(std::size_t n, double change, double lambda, double tolerance)
{
    if (change >= kNewtonFrom) return false;
    if (!(lambda > 0.0 && lambda < 1.0)) return true;
    const double substitutionSteps = (lambda > 0.3 ? 0.6 : 1.0) * std::log(tolerance / change) / std::log(lambda);
    const double newtonSteps = change > 1e-4 ? 3.0 : 2.0;
    return substitutionSteps > newtonSteps * std::max(1.5, static_cast<double>(n) / 3.0);
}

// Converges ln K by substitution with dominant-eigenvalue extrapolation, and
// by Newton's method once that pays. Returns false when the iteration
// collapsed onto the trivial solution or did not converge; on success w holds
// the evaluated phases of the result.
bool Converge(const Fluid& f, std::span<const double> z, double t, double p, std::vector<double>& lnK, double& beta,
              Work& w, const InnerFlash& inner, bool warm, bool split)
{
    const std::size_t n = z.size();
    std::fill(w.prevStep.begin(), w.prevStep.end(), 0.0);
    bool newtonTried = false;
    // Newton's method from the present ln K; where it fails, substitution goes
    // on from where it started.
    auto tryNewton = [&](bool splitReady) -> std::optional<bool> {
        newtonTried = true;
        thread_local std::vector<double> start;
        start = lnK;
        const double startBeta = beta;
        switch (Newton(f, z, t, p, lnK, beta, w, inner, splitReady)) {
            case NewtonResult::Converged:
                return true;
            case NewtonResult::Trivial:
                return false;
            case NewtonResult::Failed:
                break;
        }
        lnK.swap(start);
        beta = startBeta;
        std::fill(w.prevStep.begin(), w.prevStep.end(), 0.0);
        return std::nullopt;
    };
    // From a neighbouring solution (ln K within some 1e-4, substitution at a
    // rate of some 0.1) Newton's method may start at once.
    if (warm && NewtonPays(n, 1e-4, 0.1, inner.tolerance)) {
        if (const std::optional<bool> done = tryNewton(split)) return *done;
        split = false;
    }
    int sinceExtrapolation = 0;
    for (int it = 0; it < kSubstitutionLimit; ++it) {
        if (it == 0 && split) EvaluatePhases(f, t, p, w, Derivatives::None);
        else beta = Substitute(f, z, t, p, lnK, w, it == 0 ? beta : std::clamp(beta, 0.0, 1.0));
        double change = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            w.step[i] = w.next[i] - lnK[i];
            if (z[i] > 0.0) change = std::max(change, std::abs(w.step[i]));
        }
        lnK.swap(w.next);
        if (change < inner.tolerance) return !Trivial(z, lnK);
        if (Trivial(z, lnK)) return false;
        // The dominant eigenvalue of the substitution, from the last two steps.
        double num = 0.0, den = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            num += w.step[i] * w.step[i];
            den += w.step[i] * w.prevStep[i];
        }
        const double lambda = den != 0.0 ? num / den : 0.0;
        if (!newtonTried && it > 0 && NewtonPays(n, change, lambda, inner.tolerance)) {
            if (const std::optional<bool> done = tryNewton(false)) return *done;
            sinceExtrapolation = 0;
            continue;
        }
        if (++sinceExtrapolation >= kExtrapolateEvery && lambda > 0.0 && lambda < 0.98) {
            for (std::size_t i = 0; i < n; ++i) lnK[i] += w.step[i] * lambda / (1.0 - lambda);
            sinceExtrapolation = 0;
        }
        w.prevStep.swap(w.step);
    }
    return false;
}

double FeedIdealGasEnthalpy(const Fluid& f, std::span<const double> z, double t)
{
    double h = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0.0) h += z[i] * f.IdealGasEnthalpyOf(i, t);
    return h;
}

double FeedIdealGasCp(const Fluid& f, std::span<const double> z, double t)
{
    double cp = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0.0) cp += z[i] * IdealGasCp(f.components[i], t);
    return cp;
}

// dH/dT at constant P of the two-phase state in w: the phases' heat capacities
// and the heat of moving dv/dT = -H^-1 (d ln phi_V/dT - d ln phi_L/dT) between
// them, whose partial molar enthalpies differ by -R T^2 (d ln phi_V/dT - d ln phi_L/dT).
// With a guess, the rates of change of ln K = ln(y/x) and beta go into it.
double TwoPhaseDhDt(const Fluid& f, std::span<const double> z, double t, double p, double beta, Work& w,
                    FlashGuess* guess)
{
    const std::size_t n = z.size();
    if (w.derivatives != Derivatives::CompositionAndTemperature)
        EvaluatePhases(f, t, p, w, Derivatives::CompositionAndTemperature);
    if (!FactorHessian(z, beta, w)) return std::nan("");
    for (std::size_t i = 0; i < n; ++i) w.u[i] = w.step[i] = z[i] > 0.0 ? w.dTV[i] - w.dTL[i] : 0.0;
    CholeskySolve(w.hessian, n, w.step);
    double latent = 0.0, dbeta = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        latent += w.u[i] * w.step[i];
        dbeta -= w.step[i];
    }
    if (guess) {
        // ln K_i = ln v_i - ln beta - ln l_i + ln(1 - beta), dv/dT = -step.
        guess->t = t;
        guess->dbetadT = dbeta;
        guess->dlnKdT.resize(n);
        const double c = 1.0 / beta + 1.0 / (1.0 - beta);
        for (std::size_t i = 0; i < n; ++i)
            guess->dlnKdT[i] =
                z[i] > 0.0 ? -w.step[i] * (1.0 / (beta * w.y[i]) + 1.0 / ((1.0 - beta) * w.x[i])) - dbeta * c : 0.0;
    }
    return FeedIdealGasCp(f, z, t) + beta * w.hVdT + (1.0 - beta) * w.hLdT + kGasConstant * t * t * latent;
}

void TwoPhaseState(const Fluid& f, std::span<const double> z, double t, double p, double beta, Work& w, FlashState& out,
                   FlashGuess* guess, const InnerFlash& inner)
{
    out.t = t;
    out.p = p;
    out.vapourFraction = beta;
    out.waterFraction = 0.0;
    out.x.assign(w.x.begin(), w.x.end());
    out.y.assign(w.y.begin(), w.y.end());
    // The ideal-gas part is that of the feed; the phases add their departures.
    out.h = beta * w.hV + (1.0 - beta) * w.hL + FeedIdealGasEnthalpy(f, z, t);
    if (inner.dhdt) *inner.dhdt = TwoPhaseDhDt(f, z, t, p, beta, w, guess);
}

// A one-phase state in the chosen root, or in the vapour- or liquid-like root,
// with dH/dT when asked.
void OnePhase(const Fluid& f, std::span<const double> z, double t, double p, const PreferredRoot& root, FlashState& out,
              const InnerFlash& inner)
{
    OnePhaseState(f, z, t, p, root, out);
    if (!inner.dhdt) return;
    double hDepDT = 0.0;
    f.model->Evaluate(t, p, z.data(), root.kind, {.hDepDT = &hDepDT});
    *inner.dhdt = FeedIdealGasCp(f, z, t) + hDepDT;
}
void OnePhase(const Fluid& f, std::span<const double> z, double t, double p, bool vapour, FlashState& out,
              const InnerFlash& inner)
{
    double hDep = 0.0;
    const PhaseKind kind = vapour ? PhaseKind::Vapour : PhaseKind::Liquid;
    f.model->Evaluate(t, p, z.data(), kind, nullptr, &hDep);
    OnePhase(f, z, t, p, PreferredRoot{kind, vapour, {}, hDep}, out, inner);
}

FlashStatus VapourLiquidTP(const Fluid& f, std::span<const double> z, double t, double p, FlashState& out,
                           FlashGuess* guess, const InnerFlash& inner)
{
    const std::size_t n = z.size();
    int only = -1;
    if (NonZeroCount(z, &only) == 1) {  // a pure fluid is one phase except exactly at saturation
        OnePhase(f, z, t, p, ChoosePhase(f, z, t, p), out, inner);
        return FlashStatus::Ok;
    }
    thread_local Work w;
    thread_local std::vector<double> lnK;
    w.Resize(n);
    lnK.resize(n);
    const bool warm = guess && guess->lnK.size() == n && !Trivial(z, guess->lnK);
    double start = 0.5;
    if (warm) {
        lnK = guess->lnK;
        start = guess->beta;
        if (guess->dlnKdT.size() == n && guess->t > 0.0) {
            const double dt = t - guess->t;
            for (std::size_t i = 0; i < n; ++i) lnK[i] += dt * guess->dlnKdT[i];
            start += dt * guess->dbetadT;
        }
    } else {
        WilsonLnK(f, t, p, lnK);
    }
    double beta = Split(z, lnK, w, std::clamp(start, 0.0, 1.0));
    // The feed as one phase, chosen once: for the stability test and a one-phase result.
    std::optional<PreferredRoot> feed;
    auto feedRoot = [&]() -> const PreferredRoot& {
        if (!feed) feed = ChoosePhase(f, z, t, p);
        return *feed;
    };
    bool tested = false;
    if (beta <= 0.0 || beta >= 1.0) {
        tested = true;
        if (IsStable(f, z, t, p, feedRoot(), lnK)) {
            OnePhase(f, z, t, p, feedRoot(), out, inner);
            return FlashStatus::Ok;
        }
        beta = 0.5;
    }
    bool ok = Converge(f, z, t, p, lnK, beta, w, inner, warm, !tested);
    if (!ok || beta <= 0.0 || beta >= 1.0) {
        if (!tested && !IsStable(f, z, t, p, feedRoot(), lnK)) {
            beta = 0.5;
            ok = Converge(f, z, t, p, lnK, beta, w, inner, false, false);
        } else {
            ok = false;
        }
        if (!ok || beta <= 0.0 || beta >= 1.0) {
            OnePhase(f, z, t, p, feedRoot(), out, inner);
            return FlashStatus::Ok;
        }
    }
    if (guess) {
        guess->lnK = lnK;
        guess->beta = beta;
        guess->dlnKdT.clear();
    }
    TwoPhaseState(f, z, t, p, beta, w, out, guess, inner);
    return FlashStatus::Ok;
}

double ForcedOrSplit(PhaseRule phases, std::span<const double> z, std::span<const double> lnK)
{
    switch (phases) {
        case PhaseRule::VapourOnly:
            return 1.0;
        case PhaseRule::LiquidOnly:
            return 0.0;
        case PhaseRule::VapourLiquid:
            break;
    }
    return std::clamp(RachfordRice(z, lnK), 0.0, 1.0);
}

// Free water: the water component forms a pure liquid phase in equilibrium
// with the vapour only: y_w = phi_w(pure liquid) / phi_w(vapour). The other
// components split between the vapour and the water-free liquid; on the
// water-free basis their K-values are K / (1 - y_w). With a one-phase rule the
// water-free part is all vapour or all liquid.
FlashStatus FreeWaterTP(const Fluid& f, std::span<const double> z, double t, double p, PhaseRule phases,
                        FlashState& out, FlashGuess* guess, const InnerFlash& inner)
{
    const std::size_t n = z.size();
    const std::size_t wi = static_cast<std::size_t>(f.WaterIndex());
    const double zw = z[wi], dryTotal = 1.0 - zw;
    auto withoutFreeWater = [&] {
        if (phases == PhaseRule::VapourLiquid) return VapourLiquidTP(f, z, t, p, out, guess, inner);
        OnePhase(f, z, t, p, phases == PhaseRule::VapourOnly, out, inner);
        return FlashStatus::Ok;
    };
    if (dryTotal <= 1e-14) return withoutFreeWater();
    if (inner.dhdt) *inner.dhdt = std::nan("");  // not derived for three phases
    std::vector<double> pure(n, 0.0), lnPure(n), dry(z.begin(), z.end());
    pure[wi] = 1.0;
    f.model->Evaluate(t, p, pure.data(), PhaseKind::Liquid, lnPure.data(), nullptr);
    dry[wi] = 0.0;
    for (double& d : dry) d /= dryTotal;
    std::vector<double> x(n), y(n), lnL(n), lnV(n), lnK(n), vapour(n);
    double yw = std::min(0.99, VapourPressure(f.components[wi], t) / p);
    WilsonLnK(f, t, p, lnK);
    for (double& k : lnK) k -= std::log(1.0 - yw);
    double beta = 0.0;
    bool converged = false;
    for (int it = 0; it < kSubstitutionLimit && !converged; ++it) {
        beta = ForcedOrSplit(phases, dry, lnK);
        PhaseCompositions(dry, lnK, beta, x, y);
        for (std::size_t i = 0; i < n; ++i) vapour[i] = y[i] * (1.0 - yw);
        vapour[wi] = yw;
        f.model->Evaluate(t, p, x.data(), PhaseKind::Liquid, lnL.data(), nullptr);
        f.model->Evaluate(t, p, vapour.data(), PhaseKind::Vapour, lnV.data(), nullptr);
        const double nextYw = std::exp(lnPure[wi] - lnV[wi]);
        if (nextYw >= 1.0) return withoutFreeWater();  // the water boils
        double change = std::abs(nextYw - yw);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == wi) continue;
            const double next = lnL[i] - lnV[i] - std::log(1.0 - nextYw);
            if (dry[i] > 0.0) change = std::max(change, std::abs(next - lnK[i]));
            lnK[i] = next;
        }
        yw = nextYw;
        converged = change < kConverged;
    }
    if (!converged) return FlashStatus::NotConverged;
    beta = ForcedOrSplit(phases, dry, lnK);
    PhaseCompositions(dry, lnK, beta, x, y);
    const double v = beta * dryTotal / (1.0 - yw);
    const double water = zw - v * yw;
    if (water < 0.0) return withoutFreeWater();  // all the water dissolves in the vapour
    out.t = t;
    out.p = p;
    out.vapourFraction = v;
    out.waterFraction = water;
    out.x = x;
    out.y.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) out.y[i] = y[i] * (1.0 - yw);
    out.y[wi] = yw;
    const double liquid = 1.0 - v - water;
    out.h = water * PhaseEnthalpy(f, pure, t, p, PhaseKind::Liquid);
    if (v > 0.0) out.h += v * PhaseEnthalpy(f, out.y, t, p, PhaseKind::Vapour);
    if (liquid > 0.0) out.h += liquid * PhaseEnthalpy(f, out.x, t, p, PhaseKind::Liquid);
    return FlashStatus::Ok;
}

}  // namespace

FlashStatus FlashTPInner(const Fluid& f, std::span<const double> z, double t, double p, const FlashOptions& o,
                         FlashState& out, FlashGuess* guess, const InnerFlash& inner)
{
    if (!(t > 0.0) || !(p > 0.0) || !std::isfinite(t) || !std::isfinite(p) || z.size() != f.Size())
        return FlashStatus::BadInput;
    const int wi = f.WaterIndex();
    if (o.freeWater && wi >= 0 && z[wi] > 0.0) return FreeWaterTP(f, z, t, p, o.phases, out, guess, inner);
    switch (o.phases) {
        case PhaseRule::VapourOnly:
            OnePhase(f, z, t, p, true, out, inner);
            return FlashStatus::Ok;
        case PhaseRule::LiquidOnly:
            OnePhase(f, z, t, p, false, out, inner);
            return FlashStatus::Ok;
        case PhaseRule::VapourLiquid:
            break;
    }
    return VapourLiquidTP(f, z, t, p, out, guess, inner);
}

FlashStatus FlashTP(const Fluid& f, std::span<const double> z, double t, double p, const FlashOptions& o,
                    FlashState& out, FlashGuess* guess)
{
    return FlashTPInner(f, z, t, p, o, out, guess, {});
}

}  // namespace qv::proplib
