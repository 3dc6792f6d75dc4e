// The numbered temperature-correlation forms of the component databank.
#include <algorithm>
#include <cmath>

#include "qv/proplib/component.h"

namespace qv::proplib {
namespace {

// Computes the form chosen by eqno with no range check on t; the callers handle tMin, tMax and
// non-finite results. An unknown number gives 0.
double Evaluate(int eqno, const std::array<double, 5>& k, double tc, double t)
{
    const double a = k[0], b = k[1], c = k[2], d = k[3], e = k[4];
    switch (eqno) {
        case 1:
            return a;
        case 2:
            return a + b * t;
        case 3:
            return a + t * (b + t * c);
        case 4:
            return a + t * (b + t * (c + t * d));
        case 10:
            return std::exp(a - b / (c + t));
        case 16:
            return a + std::exp(b / t + c + d * t + e * t * t);
        case 100:
            return a + t * (b + t * (c + t * (d + t * e)));
        case 101:
            return std::exp(a + b / t + c * std::log(t) + d * std::pow(t, e));
        case 102:
            return a * std::pow(t, b) / (1.0 + c / t + d / (t * t));
        case 104:
            return a + b / t + c / std::pow(t, 3) + d / std::pow(t, 8) + e / std::pow(t, 9);
        case 105:
            // Above t = c the inner base is held at 0, so with positive d the exponent is 1 and
            // the result stays a / b.
            return a / std::pow(b, 1.0 + std::pow(std::max(0.0, 1.0 - t / c), d));
        case 106: {
            // Capping tr at 1 keeps the base of the power from going negative, which would give
            // NaN for fractional exponents.
            const double tr = std::min(t / tc, 1.0);
            return a * std::pow(1.0 - tr, b + tr * (c + tr * (d + tr * e)));
        }
        case 116: {
            const double tau = std::max(0.0, 1.0 - t / tc);
            return a + b * std::pow(tau, 0.35) + c * std::pow(tau, 2.0 / 3.0) + d * tau + e * std::pow(tau, 4.0 / 3.0);
        }
        default:
            return 0.0;
    }
}

}  // namespace

double Correlation::operator()(double t) const
{
    if (!Present()) return 0.0;
    // The limits apply only when tMax exceeds tMin; equal or reversed limits leave t unclamped,
    // which also meets std::clamp's need for ordered bounds.
    const double tt = tMax > tMin ? std::clamp(t, tMin, tMax) : t;
    const double y = Evaluate(eqno, c, tc, tt);
    return std::isfinite(y) ? y : 0.0;
}

double Correlation::Extrapolated(double t) const
{
    if (!Present()) return 0.0;
    const double y = Evaluate(eqno, c, tc, t);
    return std::isfinite(y) ? y : 0.0;
}

double Correlation::Derivative(double t) const
{
    // The step scales with t, 0.03 at t = 300, and never drops below 1e-4. Samples go through the
    // clamped operator, so further than h outside valid limits the slope is 0.
    const double h = 1e-4 * std::max(t, 1.0);
    return ((*this)(t + h) - (*this)(t - h)) / (2.0 * h);
}

}  // namespace qv::proplib
