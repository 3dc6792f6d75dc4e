// Two-parameter cubic equations of state with van der Waals one-fluid mixing:
// P = RT/(V - b) - a(T) / ((V + d1 b)(V + d2 b)).
// Peng-Robinson (1976): d1 = 1 + sqrt 2, d2 = 1 - sqrt 2,
//   m = 0.37464 + 1.54226 w - 0.26992 w^2.
// Soave-Redlich-Kwong (1972): d1 = 1, d2 = 0, m = 0.480 + 1.574 w - 0.176 w^2.
// alpha = (1 + m (1 - sqrt(T/Tc)))^2, a_ij = (1 - k_ij) sqrt(a_i a_j).
// Fugacity and enthalpy departure: Michelsen & Mollerup, Thermodynamic Models:
// Fundamentals & Computational Aspects, ch. 3 (general cubic form).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cubic_eos.h"

namespace qv::proplib {
namespace {

const double kSqrt2 = std::sqrt(2.0);
const CubicConstants kPengRobinson{
    0.45723552892138219, 0.077796073903888456, 1.0 + kSqrt2, 1.0 - kSqrt2, 0.37464, 1.54226, -0.26992};
const CubicConstants kSoave{0.42748023354034140, 0.086640349964957722, 1.0, 0.0, 0.480, 1.574, -0.176};

// The root of z^3 + c2 z^2 + c1 z + c0 = 0 a phase takes: of the real roots
// above zMin, the smallest (liquid) or the largest (vapour); 1 when there is
// none. Only the roots that may be chosen are computed and polished.
double ChosenRoot(double c2, double c1, double c0, double zMin, PhaseKind kind)
{
    auto polished = [&](double z) {
        for (int it = 0; it < 3; ++it) {  // polish: the closed forms lose digits
            const double f = ((z + c2) * z + c1) * z + c0;
            const double df = (3.0 * z + 2.0 * c2) * z + c1;
            if (df == 0.0) break;
            z -= f / df;
        }
        return z;
    };
    auto kept = [zMin](double z) { return z > zMin && std::isfinite(z); };
    const double q = (c2 * c2 - 3.0 * c1) / 9.0;
    const double r = (2.0 * c2 * c2 * c2 - 9.0 * c2 * c1 + 27.0 * c0) / 54.0;
    if (r * r < q * q * q) {
        const double theta = std::acos(std::clamp(r / std::sqrt(q * q * q), -1.0, 1.0));
        const double s = -2.0 * std::sqrt(q);
        // Smallest, middle and largest root, in the order the phase prefers them.
        const double angles[3] = {theta / 3.0, (theta - 2.0 * std::numbers::pi) / 3.0,
                                  (theta + 2.0 * std::numbers::pi) / 3.0};
        for (int k = 0; k < 3; ++k) {
            const double angle = angles[kind == PhaseKind::Liquid ? k : 2 - k];
            const double z = polished(s * std::cos(angle) - c2 / 3.0);
            if (kept(z)) return z;
        }
        return 1.0;
    }
    const double a = -std::copysign(std::cbrt(std::abs(r) + std::sqrt(r * r - q * q * q)), r);
    const double b = a != 0.0 ? q / a : 0.0;
    const double z = polished(a + b - c2 / 3.0);
    return kept(z) ? z : 1.0;
}

}  // namespace

CubicEos::CubicEos(Method method, std::span<const Component> components, std::span<const double> kij)
    : constants_(method == Method::SoaveRedlichKwong ? kSoave : kPengRobinson), n_(components.size()),
      kij_(kij.begin(), kij.end()), sqrtA_(n_), m_(n_), tc_(n_), b_(n_), chi_(n_), dchi_(n_), di_(n_), pi_(n_)
{
    if (kij_.size() != n_ * n_) kij_.assign(n_ * n_, 0.0);
    noKij_ = std::all_of(kij_.begin(), kij_.end(), [](double k) { return k == 0.0; });
    const double r = kGasConstant;
    for (std::size_t i = 0; i < n_; ++i) {
        const Component& c = components[i];
        const double w = c.omega;
        sqrtA_[i] = std::sqrt(constants_.omegaA * r * r * c.tc * c.tc / c.pc);
        b_[i] = constants_.omegaB * r * c.tc / c.pc;
        m_[i] = constants_.m0 + w * (constants_.m1 + w * constants_.m2);
        tc_[i] = c.tc;
    }
}

const CubicEos::TemperatureTerms& CubicEos::Terms(double t) const
{
    if (cache_.t == t) return cache_;
    cache_.t = t;
    cache_.s.resize(n_);
    cache_.ds.resize(n_);
    cache_.d2s.resize(n_);
    for (std::size_t i = 0; i < n_; ++i) {
        const double sqrtTr = std::sqrt(t / tc_[i]);
        cache_.s[i] = sqrtA_[i] * (1.0 + m_[i] * (1.0 - sqrtTr));
        cache_.ds[i] = -sqrtA_[i] * m_[i] * sqrtTr / (2.0 * t);
        cache_.d2s[i] = -cache_.ds[i] / (2.0 * t);
    }
    if (!noKij_) {
        cache_.ks.resize(n_ * n_);
        for (std::size_t i = 0; i < n_; ++i)
            for (std::size_t j = 0; j < n_; ++j) cache_.ks[i * n_ + j] = (1.0 - kij_[i * n_ + j]) * cache_.s[j];
    }
    return cache_;
}

double CubicEos::Evaluate(double t, double p, const double* x, PhaseKind kind, const PhaseOutputs& out) const
{
    const TemperatureTerms& tt = Terms(t);
    const double rt = kGasConstant * t;
    // chi_i = sum_j x_j (1 - k_ij) sqrt(a_j alpha_j), the mixture a and b, and d a / dT.
    if (noKij_) {
        double sum = 0.0;
        for (std::size_t j = 0; j < n_; ++j) sum += x[j] * tt.s[j];
        std::fill(chi_.begin(), chi_.end(), sum);
    } else {
        for (std::size_t i = 0; i < n_; ++i) {
            const double* ks = &tt.ks[i * n_];
            double sum = 0.0;
            for (std::size_t j = 0; j < n_; ++j) sum += x[j] * ks[j];
            chi_[i] = sum;
        }
    }
    double a = 0.0, b = 0.0, dadt = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
        a += x[i] * (tt.s[i] * chi_[i]);
        dadt += 2.0 * x[i] * tt.ds[i] * chi_[i];
        b += x[i] * b_[i];
    }
    const double d1 = constants_.d1, d2 = constants_.d2;
    const double bigA = a * p / (rt * rt), bigB = b * p / rt;
    const double u = d1 + d2, w = d1 * d2;
    const double z = ChosenRoot(-(1.0 + bigB - u * bigB), bigA + w * bigB * bigB - u * bigB - u * bigB * bigB,
                                -(bigA * bigB + w * bigB * bigB + w * bigB * bigB * bigB), bigB, kind);
    const double logTerm = std::log((z + d1 * bigB) / (z + d2 * bigB)) / (d1 - d2);
    if (out.lnPhi) {
        // ln phi_i = b_i/b (Z - 1) - ln(Z - B) - A/B (2 sum_j x_j a_ij / a - b_i/b) L
        const double lnZB = std::log(z - bigB), q = bigA / bigB * logTerm;
        const double perB = (z - 1.0 + q) / b, perS = 2.0 * q / a;
        for (std::size_t i = 0; i < n_; ++i) out.lnPhi[i] = b_[i] * perB - lnZB - perS * (tt.s[i] * chi_[i]);
    }
    if (out.hDep) *out.hDep = rt * (z - 1.0) + (t * dadt - a) / b * logTerm;
    if (out.lnPhiDn || out.lnPhiDT || out.lnPhiDP || out.hDepDT) Derivatives(t, p, z, x, {a, b, dadt, logTerm}, out);
    return z;
}

// From the reduced residual Helmholtz energy of one mole, F(T, V, n) =
// -n ln(1 - B/V) - D(T)/T f(V, B), B = sum n_i b_i, D = sum sum n_i n_j a_ij,
// and its derivatives (Michelsen & Mollerup, ch. 3 and the relations of ch. 2).
void CubicEos::Derivatives(double t, double p, double z, const double* x, const Mixture& m,
                           const PhaseOutputs& out) const
{
    const TemperatureTerms& tt = cache_;
    const double r = kGasConstant, rt = r * t;
    const double d1 = constants_.d1, d2 = constants_.d2, a = m.a, b = m.b, dadt = m.dadt;
    // The second temperature derivative of a, for the temperature derivatives only.
    double d2adt2 = 0.0;
    if (out.lnPhiDT || out.hDepDT) {
        if (noKij_) {
            double sum = 0.0;
            for (std::size_t j = 0; j < n_; ++j) sum += x[j] * tt.ds[j];
            std::fill(dchi_.begin(), dchi_.end(), sum);
        } else {
            for (std::size_t i = 0; i < n_; ++i) {
                double sum = 0.0;
                for (std::size_t j = 0; j < n_; ++j) sum += (1.0 - kij_[i * n_ + j]) * x[j] * tt.ds[j];
                dchi_[i] = sum;
            }
        }
        for (std::size_t i = 0; i < n_; ++i) d2adt2 += 2.0 * x[i] * (tt.d2s[i] * chi_[i] + tt.ds[i] * dchi_[i]);
    }
    const double v = z * rt / p, vb = v - b, v1 = v + d1 * b, v2 = v + d2 * b;
    const double iv = 1.0 / v, ivb = 1.0 / vb, ib = 1.0 / b, it = 1.0 / t, ir = 1.0 / r, iv12 = 1.0 / (v1 * v2);
    const double gV = b * iv * ivb, gB = -ivb, gBV = ivb * ivb, gVV = iv * iv - gBV, gBB = -gBV;
    const double f = m.logTerm * ir * ib, fV = -ir * iv12;  // (V + d1 B) / (V + d2 B) = (Z + d1 B') / (Z + d2 B')
    const double fB = -(f + v * fV) * ib, fVV = (v1 + v2) * ir * iv12 * iv12;
    const double fBV = -(2.0 * fV + v * fVV) * ib, fBB = -(2.0 * fB + v * fBV) * ib;
    const double at = a * it;
    const double FD = -f * it, FnV = -gV, FnB = -gB, FBV = -gBV - at * fBV, FBB = -gBB - at * fBB;
    const double FBD = -fB * it, FDV = -fV * it, FVV = -gVV - at * fVV;
    const double w = (a - t * dadt) * it * it;
    const double FT = f * w, FTV = fV * w, FBT = fB * w, FDT = f * it * it;
    const double FTT = f * it * (2.0 * dadt * it - d2adt2 - 2.0 * a * it * it);
    const double pV = -rt * FVV - rt * iv * iv, pT = -rt * FTV + p * it;
    // D_i = d D / d n_i and d P / d n_i at T and V, whose ratio to -dP/dV is
    // the partial molar volume.
    double* di = di_.data();
    double* pi = pi_.data();
    for (std::size_t i = 0; i < n_; ++i) {
        di[i] = 2.0 * tt.s[i] * chi_[i];
        pi[i] = -rt * (FnV + FBV * b_[i] + FDV * di[i]) + rt / v;
    }
    for (std::size_t i = 0; i < n_; ++i) {
        const double volume = -pi[i] / pV;
        if (out.lnPhiDP) out.lnPhiDP[i] = volume / rt - 1.0 / p;
        if (out.lnPhiDT) {
            const double diT = 2.0 * (tt.ds[i] * chi_[i] + tt.s[i] * dchi_[i]);
            out.lnPhiDT[i] = FBT * b_[i] + FDT * di[i] + FD * diT + 1.0 / t - volume * pT / rt;
        }
    }
    if (out.lnPhiDn) {
        // F_ij = F_nB (b_i + b_j) + F_BD (b_i D_j + b_j D_i) + F_BB b_i b_j + F_D D_ij, and
        // d ln phi_i / d n_j = F_ij + 1 + P_i P_j / (R T dP/dV).
        const double c = 1.0 / (rt * pV);
        for (std::size_t i = 0; i < n_; ++i) {
            const double bi = b_[i], ai = FnB * bi + 1.0, ci = FnB + FBD * di[i] + FBB * bi, ei = FBD * bi;
            const double fi = 2.0 * FD * tt.s[i], gi = pi[i] * c;
            const double* s = noKij_ ? tt.s.data() : &tt.ks[i * n_];
            double* row = out.lnPhiDn + i * n_;
            for (std::size_t j = 0; j <= i; ++j) row[j] = ai + ci * b_[j] + ei * di[j] + fi * s[j] + gi * pi[j];
        }
        for (std::size_t i = 0; i < n_; ++i)
            for (std::size_t j = i + 1; j < n_; ++j) out.lnPhiDn[i * n_ + j] = out.lnPhiDn[j * n_ + i];
    }
    if (out.hDepDT) *out.hDepDT = -r * t * t * FTT - 2.0 * r * t * FT - t * pT * pT / pV - r;
}

std::unique_ptr<ThermoModel> MakeCubic(Method method, std::span<const Component> components,
                                       std::span<const double> kij)
{
    return std::make_unique<CubicEos>(method, components, kij);
}

}  // namespace qv::proplib
