// The temperature-pressure flash: Wilson start (or the caller's K-values),
// Rachford-Rice, successive substitution accelerated by Michelsen's dominant
// eigenvalue extrapolation, a Newton stage where substitution crawls (near the
// critical point), and the tangent-plane stability test whenever the result is
// one phase. Free water: the water component forms its own pure liquid phase,
// in equilibrium with the vapour only.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "flash_support.h"

namespace qv::proplib {
namespace {

constexpr double kConverged = 1e-12;  // max |d ln K| of a converged flash
constexpr int kSubstitutionLimit = 400;
constexpr int kSlowAfter = 25;  // substitution steps before the Newton stage

struct Work {
    explicit Work(std::size_t n) : x(n), y(n), lnL(n), lnV(n), next(n), step(n), prevStep(n) {}
    std::vector<double> x, y, lnL, lnV, next, step, prevStep;
};

// One substitution step: new ln K from the fugacity coefficients at the
// compositions the current K give. Returns beta.
double Substitute(const Fluid& f, std::span<const double> z, double t, double p, std::span<const double> lnK, Work& w,
                  double start = 0.5)
{
    const double beta = RachfordRice(z, lnK, start);
    PhaseCompositions(z, lnK, beta, w.x, w.y);
    f.model->Evaluate(t, p, w.x.data(), PhaseKind::Liquid, w.lnL.data(), nullptr);
    f.model->Evaluate(t, p, w.y.data(), PhaseKind::Vapour, w.lnV.data(), nullptr);
    for (std::size_t i = 0; i < z.size(); ++i) w.next[i] = w.lnL[i] - w.lnV[i];
    return beta;
}

// Residual of the equal-fugacity condition for the Newton stage.
void Residual(const Fluid& f, std::span<const double> z, double t, double p, std::span<const double> lnK, Work& w,
              std::span<double> r)
{
    Substitute(f, z, t, p, lnK, w);
    for (std::size_t i = 0; i < z.size(); ++i) r[i] = lnK[i] - w.next[i];
}

// Newton on ln K with a difference Jacobian; true when it converged.
bool NewtonStage(const Fluid& f, std::span<const double> z, double t, double p, std::vector<double>& lnK, Work& w)
{
    const std::size_t n = z.size();
    std::vector<double> r(n), rh(n), jac(n * n), lnKh(n);
    for (int it = 0; it < 30; ++it) {
        Residual(f, z, t, p, lnK, w, r);
        double norm = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            if (z[i] > 0.0) norm = std::max(norm, std::abs(r[i]));
        if (norm < kConverged) return true;
        for (std::size_t j = 0; j < n; ++j) {
            lnKh = lnK;
            const double h = 1e-7 * std::max(1.0, std::abs(lnK[j]));
            lnKh[j] += h;
            Residual(f, z, t, p, lnKh, w, rh);
            for (std::size_t i = 0; i < n; ++i) jac[i * n + j] = (rh[i] - r[i]) / h;
        }
        // Gaussian elimination with partial pivoting: jac * step = -r.
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i) b[i] = -r[i];
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t piv = k;
            for (std::size_t i = k + 1; i < n; ++i)
                if (std::abs(jac[i * n + k]) > std::abs(jac[piv * n + k])) piv = i;
            if (jac[piv * n + k] == 0.0) return false;
            if (piv != k) {
                for (std::size_t j = 0; j < n; ++j) std::swap(jac[k * n + j], jac[piv * n + j]);
                std::swap(b[k], b[piv]);
            }
            for (std::size_t i = k + 1; i < n; ++i) {
                const double m = jac[i * n + k] / jac[k * n + k];
                for (std::size_t j = k; j < n; ++j) jac[i * n + j] -= m * jac[k * n + j];
                b[i] -= m * b[k];
            }
        }
        for (std::size_t k = n; k-- > 0;) {
            double s = b[k];
            for (std::size_t j = k + 1; j < n; ++j) s -= jac[k * n + j] * b[j];
            b[k] = s / jac[k * n + k];
        }
        for (std::size_t i = 0; i < n; ++i) lnK[i] += std::clamp(b[i], -1.0, 1.0);
    }
    return false;
}

bool Trivial(std::span<const double> z, std::span<const double> lnK)
{
    double s = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0.0) s += lnK[i] * lnK[i];
    return s < 1e-8;
}

// Converges ln K by substitution (and Newton when slow). Returns false when the
// iteration collapsed onto the trivial solution or did not converge.
bool Converge(const Fluid& f, std::span<const double> z, double t, double p, std::vector<double>& lnK, double& beta,
              Work& w)
{
    const std::size_t n = z.size();
    std::fill(w.prevStep.begin(), w.prevStep.end(), 0.0);
    for (int it = 0; it < kSubstitutionLimit; ++it) {
        beta = Substitute(f, z, t, p, lnK, w, it == 0 ? 0.5 : std::clamp(beta, 0.0, 1.0));
        double change = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            w.step[i] = w.next[i] - lnK[i];
            if (z[i] > 0.0) change = std::max(change, std::abs(w.step[i]));
        }
        lnK.swap(w.next);
        if (change < kConverged) return !Trivial(z, lnK);
        if (Trivial(z, lnK)) return false;
        if (it % 5 == 4) {  // dominant-eigenvalue extrapolation
            double num = 0.0, den = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                num += w.step[i] * w.step[i];
                den += w.step[i] * w.prevStep[i];
            }
            const double lambda = den != 0.0 ? num / den : 0.0;
            if (lambda > 0.0 && lambda < 0.98)
                for (std::size_t i = 0; i < n; ++i) lnK[i] += w.step[i] * lambda / (1.0 - lambda);
        }
        w.prevStep.swap(w.step);
        if (it == kSlowAfter && change > 1e-6) {
            if (NewtonStage(f, z, t, p, lnK, w) && !Trivial(z, lnK)) {
                beta = Substitute(f, z, t, p, lnK, w);
                return true;
            }
        }
    }
    return false;
}

void TwoPhaseState(const Fluid& f, std::span<const double> z, double t, double p, double beta, const Work& w,
                   FlashState& out)
{
    out.t = t;
    out.p = p;
    out.vapourFraction = beta;
    out.waterFraction = 0.0;
    out.x = w.x;
    out.y = w.y;
    // The ideal-gas part is that of the feed; the phases add their departures.
    double hV = 0.0, hL = 0.0;
    f.model->Evaluate(t, p, w.y.data(), PhaseKind::Vapour, nullptr, &hV);
    f.model->Evaluate(t, p, w.x.data(), PhaseKind::Liquid, nullptr, &hL);
    out.h = beta * hV + (1.0 - beta) * hL;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] > 0.0) out.h += z[i] * IdealGasEnthalpy(f.components[i], t);
}

FlashStatus VapourLiquidTP(const Fluid& f, std::span<const double> z, double t, double p, FlashState& out,
                           FlashGuess* guess)
{
    const std::size_t n = z.size();
    int only = -1;
    if (NonZeroCount(z, &only) == 1) {  // a pure fluid is one phase except exactly at saturation
        OnePhaseState(f, z, t, p, ChoosePhase(f, z, t, p).vapour, out);
        return FlashStatus::Ok;
    }
    Work w(n);
    std::vector<double> lnK(n);
    const bool warm = guess && guess->lnK.size() == n && !Trivial(z, guess->lnK);
    if (warm) lnK = guess->lnK;
    else WilsonLnK(f, t, p, lnK);
    double beta = RachfordRice(z, lnK);
    bool tested = false;
    if (beta <= 0.0 || beta >= 1.0) {
        tested = true;
        if (IsStable(f, z, t, p, lnK)) {
            OnePhaseState(f, z, t, p, ChoosePhase(f, z, t, p).vapour, out);
            return FlashStatus::Ok;
        }
    }
    bool ok = Converge(f, z, t, p, lnK, beta, w);
    if (!ok || beta <= 0.0 || beta >= 1.0) {
        if (!tested && !IsStable(f, z, t, p, lnK)) ok = Converge(f, z, t, p, lnK, beta, w);
        else ok = false;
        if (!ok || beta <= 0.0 || beta >= 1.0) {
            OnePhaseState(f, z, t, p, ChoosePhase(f, z, t, p).vapour, out);
            return FlashStatus::Ok;
        }
    }
    if (guess) guess->lnK = lnK;
    TwoPhaseState(f, z, t, p, beta, w, out);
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
                        FlashState& out, FlashGuess* guess)
{
    const std::size_t n = z.size();
    const std::size_t wi = static_cast<std::size_t>(f.WaterIndex());
    const double zw = z[wi], dryTotal = 1.0 - zw;
    auto withoutFreeWater = [&] {
        if (phases == PhaseRule::VapourLiquid) return VapourLiquidTP(f, z, t, p, out, guess);
        OnePhaseState(f, z, t, p, phases == PhaseRule::VapourOnly, out);
        return FlashStatus::Ok;
    };
    if (dryTotal <= 1e-14) return withoutFreeWater();
    std::vector<double> pure(n, 0.0), lnPure(n), dry(z.begin(), z.end());
    pure[wi] = 1.0;
    f.model->Evaluate(t, p, pure.data(), PhaseKind::Liquid, lnPure.data(), nullptr);
    dry[wi] = 0.0;
    for (double& d : dry) d /= dryTotal;
    Work w(n);
    std::vector<double> lnK(n), vapour(n);
    double yw = std::min(0.99, VapourPressure(f.components[wi], t) / p);
    WilsonLnK(f, t, p, lnK);
    for (double& k : lnK) k -= std::log(1.0 - yw);
    double beta = 0.0;
    bool converged = false;
    for (int it = 0; it < kSubstitutionLimit && !converged; ++it) {
        beta = ForcedOrSplit(phases, dry, lnK);
        PhaseCompositions(dry, lnK, beta, w.x, w.y);
        for (std::size_t i = 0; i < n; ++i) vapour[i] = w.y[i] * (1.0 - yw);
        vapour[wi] = yw;
        f.model->Evaluate(t, p, w.x.data(), PhaseKind::Liquid, w.lnL.data(), nullptr);
        f.model->Evaluate(t, p, vapour.data(), PhaseKind::Vapour, w.lnV.data(), nullptr);
        const double nextYw = std::exp(lnPure[wi] - w.lnV[wi]);
        if (nextYw >= 1.0) return withoutFreeWater();  // the water boils
        double change = std::abs(nextYw - yw);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == wi) continue;
            const double next = w.lnL[i] - w.lnV[i] - std::log(1.0 - nextYw);
            if (dry[i] > 0.0) change = std::max(change, std::abs(next - lnK[i]));
            lnK[i] = next;
        }
        yw = nextYw;
        converged = change < kConverged;
    }
    if (!converged) return FlashStatus::NotConverged;
    beta = ForcedOrSplit(phases, dry, lnK);
    PhaseCompositions(dry, lnK, beta, w.x, w.y);
    const double v = beta * dryTotal / (1.0 - yw);
    const double water = zw - v * yw;
    if (water < 0.0) return withoutFreeWater();  // all the water dissolves in the vapour
    out.t = t;
    out.p = p;
    out.vapourFraction = v;
    out.waterFraction = water;
    out.x = w.x;
    out.y.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) out.y[i] = w.y[i] * (1.0 - yw);
    out.y[wi] = yw;
    const double liquid = 1.0 - v - water;
    out.h = water * PhaseEnthalpy(f, pure, t, p, PhaseKind::Liquid);
    if (v > 0.0) out.h += v * PhaseEnthalpy(f, out.y, t, p, PhaseKind::Vapour);
    if (liquid > 0.0) out.h += liquid * PhaseEnthalpy(f, out.x, t, p, PhaseKind::Liquid);
    return FlashStatus::Ok;
}

}  // namespace

FlashStatus FlashTP(const Fluid& f, std::span<const double> z, double t, double p, const FlashOptions& o,
                    FlashState& out, FlashGuess* guess)
{
    if (!(t > 0.0) || !(p > 0.0) || !std::isfinite(t) || !std::isfinite(p) || z.size() != f.Size())
        return FlashStatus::BadInput;
    const int wi = f.WaterIndex();
    if (o.freeWater && wi >= 0 && z[wi] > 0.0) return FreeWaterTP(f, z, t, p, o.phases, out, guess);
    switch (o.phases) {
        case PhaseRule::VapourOnly:
            OnePhaseState(f, z, t, p, true, out);
            return FlashStatus::Ok;
        case PhaseRule::LiquidOnly:
            OnePhaseState(f, z, t, p, false, out);
            return FlashStatus::Ok;
        case PhaseRule::VapourLiquid:
            break;
    }
    return VapourLiquidTP(f, z, t, p, out, guess);
}

}  // namespace qv::proplib
