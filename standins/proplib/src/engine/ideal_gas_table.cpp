// The ideal-gas enthalpy by segments of Chebyshev fits of the heat capacity.
#include <cmath>
#include <numbers>

#include "qv/proplib/component.h"

namespace qv::proplib {
namespace {

constexpr double kFirst = 10.0;  // K, start of the first segment
constexpr double kWidth = 50.0;  // K per segment
constexpr int kSegments = 100;
constexpr int kNodes = 16;  // Chebyshev nodes per segment: terms of the fit of Cp

// Sum of c_j T_j(u), j = 0..n-1 (Clenshaw).
double Chebyshev(const double* c, int n, double u)
{
    double b1 = 0.0, b2 = 0.0;
    for (int j = n - 1; j >= 1; --j) {
        const double b0 = c[j] + 2.0 * u * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    return c[0] + u * b1 - b2;
}

}  // namespace

void IdealGasTable::Build(Segment& s, int index) const
{
    const double start = kFirst + index * kWidth, half = 0.5 * kWidth, mid = start + half;
    std::array<double, kNodes> cp{}, fit{};
    for (int m = 0; m < kNodes; ++m)
        cp[m] = IdealGasCp(component_, mid + half * std::cos(std::numbers::pi * (m + 0.5) / kNodes));
    for (int j = 0; j < kNodes; ++j) {
        double sum = 0.0;
        for (int m = 0; m < kNodes; ++m) sum += cp[m] * std::cos(std::numbers::pi * j * (m + 0.5) / kNodes);
        fit[j] = (j == 0 ? 1.0 : 2.0) * sum / kNodes;
    }
    // The integral over [start, T] in u = (T - mid) / half: coefficient j of the
    // antiderivative is half (c_{j-1} - c_{j+1}) / (2 j), the constant makes it 0 at u = -1.
    s.terms.fill(0.0);
    for (int j = 1; j <= kNodes; ++j) {
        const double before = j - 1 == 0 ? 2.0 * fit[0] : fit[j - 1], after = j + 1 < kNodes ? fit[j + 1] : 0.0;
        s.terms[j] = half * (before - after) / (2.0 * j);
    }
    double atStart = 0.0;
    for (int j = 1; j <= kNodes; ++j) atStart += s.terms[j] * (j % 2 == 0 ? 1.0 : -1.0);
    s.terms[0] = -atStart;
    s.h0 = IdealGasEnthalpy(component_, start);
    // The fit is used only where it reproduces the direct values: the heat
    // capacity between the nodes and the enthalpy at the segment's end.
    const double scale = kGasConstant * (start + kWidth);
    bool close = std::abs(s.h0 + Chebyshev(s.terms.data(), kNodes + 1, 1.0) -
                          IdealGasEnthalpy(component_, start + kWidth)) <= 1e-13 * std::max(std::abs(s.h0), scale);
    for (int m = 0; close && m + 1 < kNodes; ++m) {
        const double u = std::cos(std::numbers::pi * (m + 1.0) / kNodes);
        const double direct = IdealGasCp(component_, mid + half * u);
        close = std::abs(Chebyshev(fit.data(), kNodes, u) - direct) <= 1e-13 * std::max(std::abs(direct), kGasConstant);
    }
    s.state = close ? Segment::State::Fitted : Segment::State::Direct;
}

double IdealGasTable::Enthalpy(double t) const
{
    const double position = (t - kFirst) / kWidth;
    if (!(position >= 0.0 && position < kSegments)) return IdealGasEnthalpy(component_, t);
    const int index = static_cast<int>(position);
    if (segments_.empty()) segments_.resize(kSegments);
    Segment& s = segments_[index];
    if (s.state == Segment::State::Unbuilt) Build(s, index);
    if (s.state == Segment::State::Direct) return IdealGasEnthalpy(component_, t);
    return s.h0 + Chebyshev(s.terms.data(), kNodes + 1, 2.0 * (position - index) - 1.0);
}

}  // namespace qv::proplib
