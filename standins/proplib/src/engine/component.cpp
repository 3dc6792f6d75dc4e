// Ideal-gas enthalpy and vapour pressure of a pure component.
#include <algorithm>
#include <cmath>
#include <limits>

#include "qv/proplib/component.h"

namespace qv::proplib {
namespace {

// Gauss-Legendre nodes and weights on [-1, 1], 8 points.
constexpr double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
constexpr double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
constexpr double kMaxPanel = 100.0;   // K per quadrature panel
constexpr double kMaxPanels = 1.0e6;  // panels of one integral (1e8 K)

double CpIntegral(const Component& c, double t0, double t1)
{
    // Far beyond any process temperature (or NaN) the panel count would not fit
    // an int and the time would grow without bound: no integral.
    const double span = std::abs(t1 - t0) / kMaxPanel;
    if (!(span <= kMaxPanels)) return std::numeric_limits<double>::quiet_NaN();
    const int panels = std::max(1, static_cast<int>(std::ceil(span)));
    const double width = (t1 - t0) / panels;
    double sum = 0.0;
    for (int p = 0; p < panels; ++p) {
        const double mid = t0 + (p + 0.5) * width, half = 0.5 * width;
        for (int k = 0; k < 4; ++k)
            sum += kWeights[k] * half * (IdealGasCp(c, mid - half * kNodes[k]) + IdealGasCp(c, mid + half * kNodes[k]));
    }
    return sum;
}

// Lee-Kesler: ln Pr = f0(Tr) + omega f1(Tr).
double LeeKeslerLnPr(double tr, double omega)
{
    const double f0 = 5.92714 - 6.09648 / tr - 1.28862 * std::log(tr) + 0.169347 * std::pow(tr, 6);
    const double f1 = 15.2518 - 15.6875 / tr - 13.4721 * std::log(tr) + 0.43577 * std::pow(tr, 6);
    return f0 + omega * f1;
}

}  // namespace

double IdealGasCp(const Component& c, double t)
{
    if (!c.cpIdealGas.Present()) return 4.0 * kGasConstant;
    // Used beyond its range as well: the form extrapolates smoothly, and clamping
    // would put a kink into the enthalpy.
    return c.cpIdealGas.Extrapolated(t);
}

double IdealGasEnthalpy(const Component& c, double t) { return CpIntegral(c, kReferenceTemperature, t); }

double VapourPressure(const Component& c, double t)
{
    const Correlation& k = c.CorrelationOf(Property::VapourPressure);
    if (k.Present() && t <= k.tMax && t >= k.tMin) return k(t);
    const double lnPr = LeeKeslerLnPr(t / c.tc, c.omega);
    if (!k.Present()) return c.pc * std::exp(lnPr);
    // Outside the correlation's range: continue from its end with the slope of
    // the corresponding-states estimate, so the curve stays continuous.
    const double edge = t > k.tMax ? k.tMax : k.tMin;
    return k(edge) * std::exp(lnPr - LeeKeslerLnPr(edge / c.tc, c.omega));
}

double VapourPressureSlope(const Component& c, double t)
{
    const double h = 1e-3;
    return (std::log(VapourPressure(c, t + h)) - std::log(VapourPressure(c, t - h))) / (2.0 * h);
}

}  // namespace qv::proplib
