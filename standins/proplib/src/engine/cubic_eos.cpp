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

// Real roots of z^3 + c2 z^2 + c1 z + c0 above zMin, in ascending order.
int CubicRoots(double c2, double c1, double c0, double zMin, double roots[3])
{
    const double q = (c2 * c2 - 3.0 * c1) / 9.0;
    const double r = (2.0 * c2 * c2 * c2 - 9.0 * c2 * c1 + 27.0 * c0) / 54.0;
    double found[3];
    int n = 0;
    if (r * r < q * q * q) {
        const double theta = std::acos(std::clamp(r / std::sqrt(q * q * q), -1.0, 1.0));
        const double s = -2.0 * std::sqrt(q);
        found[0] = s * std::cos(theta / 3.0) - c2 / 3.0;
        found[1] = s * std::cos((theta + 2.0 * std::numbers::pi) / 3.0) - c2 / 3.0;
        found[2] = s * std::cos((theta - 2.0 * std::numbers::pi) / 3.0) - c2 / 3.0;
        n = 3;
    } else {
        const double a = -std::copysign(std::cbrt(std::abs(r) + std::sqrt(r * r - q * q * q)), r);
        const double b = a != 0.0 ? q / a : 0.0;
        found[0] = a + b - c2 / 3.0;
        n = 1;
    }
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        double z = found[i];
        for (int it = 0; it < 3; ++it) {  // polish: the closed forms lose digits
            const double f = ((z + c2) * z + c1) * z + c0;
            const double df = (3.0 * z + 2.0 * c2) * z + c1;
            if (df == 0.0) break;
            z -= f / df;
        }
        if (z > zMin && std::isfinite(z)) roots[kept++] = z;
    }
    for (int i = 1; i < kept; ++i)  // at most three: insertion order
        for (int j = i; j > 0 && roots[j] < roots[j - 1]; --j) std::swap(roots[j], roots[j - 1]);
    return kept;
}

}  // namespace

CubicEos::CubicEos(Method method, std::span<const Component> components, std::span<const double> kij)
    : constants_(method == Method::SoaveRedlichKwong ? kSoave : kPengRobinson), n_(components.size()),
      kij_(kij.begin(), kij.end()), sqrtA_(n_), m_(n_), tc_(n_), b_(n_)
{
    if (kij_.size() != n_ * n_) kij_.assign(n_ * n_, 0.0);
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
    for (std::size_t i = 0; i < n_; ++i) {
        const double sqrtTr = std::sqrt(t / tc_[i]);
        cache_.s[i] = sqrtA_[i] * (1.0 + m_[i] * (1.0 - sqrtTr));
        cache_.ds[i] = -sqrtA_[i] * m_[i] * sqrtTr / (2.0 * t);
    }
    return cache_;
}

double CubicEos::Evaluate(double t, double p, const double* x, PhaseKind kind, double* lnPhi, double* hDep) const
{
    const TemperatureTerms& tt = Terms(t);
    const double rt = kGasConstant * t;
    // sum_j x_j a_ij for each i, the mixture a and b, and d a / dT.
    scratch_.resize(n_);
    double a = 0.0, b = 0.0, dadt = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
        double si = 0.0;
        const double* k = &kij_[i * n_];
        for (std::size_t j = 0; j < n_; ++j) si += x[j] * (1.0 - k[j]) * tt.s[j];
        scratch_[i] = tt.s[i] * si;
        a += x[i] * scratch_[i];
        dadt += 2.0 * x[i] * tt.ds[i] * si;
        b += x[i] * b_[i];
    }
    const double d1 = constants_.d1, d2 = constants_.d2;
    const double bigA = a * p / (rt * rt), bigB = b * p / rt;
    const double u = d1 + d2, w = d1 * d2;
    double roots[3];
    const int count = CubicRoots(-(1.0 + bigB - u * bigB), bigA + w * bigB * bigB - u * bigB - u * bigB * bigB,
                                 -(bigA * bigB + w * bigB * bigB + w * bigB * bigB * bigB), bigB, roots);
    const double z = count == 0 ? 1.0 : (kind == PhaseKind::Liquid ? roots[0] : roots[count - 1]);
    const double logTerm = std::log((z + d1 * bigB) / (z + d2 * bigB)) / (d1 - d2);
    if (lnPhi) {
        const double lnZB = std::log(z - bigB);
        for (std::size_t i = 0; i < n_; ++i) {
            const double bi = b_[i] / b;
            lnPhi[i] = bi * (z - 1.0) - lnZB - bigA / bigB * (2.0 * scratch_[i] / a - bi) * logTerm;
        }
    }
    if (hDep) *hDep = rt * (z - 1.0) + (t * dadt - a) / b * logTerm;
    return z;
}

std::unique_ptr<ThermoModel> MakeCubic(Method method, std::span<const Component> components,
                                       std::span<const double> kij)
{
    return std::make_unique<CubicEos>(method, components, kij);
}

}  // namespace qv::proplib
