// Physical and transport properties of a phase. Pure-component values: the
// databank's correlations (ChemSep forms). Mixing rules, all from Poling,
// Prausnitz & O'Connell, The Properties of Gases and Liquids, 5th ed.:
// - liquid viscosity: Grunberg-Nissan without interaction term,
//   ln mu = sum x_i ln mu_i (sec. 9-13);
// - vapour viscosity: Wilke's rule (sec. 9-5, Eqs. 9-5.13 and 9-5.14), low pressure;
// - liquid thermal conductivity: Vredeveld's power law,
//   lambda = (sum w_i lambda_i^-2)^-1/2 (sec. 10-12);
// - vapour thermal conductivity: Wassiljewa with the Mason-Saxena coefficients
//   (Wilke's phi_ij) (sec. 10-6);
// - liquid density: additive molar volumes of the saturated-liquid correlation,
//   else the Rackett equation with Spencer and Danner's Z_RA (sec. 4-11);
// - vapour density: P M / (Z R T) with Z of the property method;
// - heat capacity: dH/dT of the phase at constant pressure and composition,
//   from the property method's enthalpy;
// - surface tension: mole-fraction average of the pure values (sec. 12-5,
//   the simplest of its rules).
#include "qv/proplib/transport.h"

#include <cmath>
#include <vector>

namespace qv::proplib {
namespace {

double Pure(const Component& c, Property p, double t)
{
    const Correlation& k = c.CorrelationOf(p);
    return k.Present() ? k(t) : 0.0;
}

// Wilke's phi_ij.
double WilkePhi(double muI, double muJ, double mwI, double mwJ)
{
    const double r = 1.0 + std::sqrt(muI / muJ) * std::pow(mwJ / mwI, 0.25);
    return r * r / std::sqrt(8.0 * (1.0 + mwI / mwJ));
}

// sum_i y_i v_i / sum_j y_j phi_ij over components with data (value > 0).
double WilkeAverage(const Fluid& f, std::span<const double> y, double t, Property value)
{
    const std::size_t n = f.Size();
    std::vector<double> v(n), mu(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = Pure(f.components[i], value, t);
        mu[i] = Pure(f.components[i], Property::VapourViscosity, t);
    }
    double sum = 0.0, weight = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (y[i] <= 0.0 || v[i] <= 0.0 || mu[i] <= 0.0) continue;
        double den = 0.0;
        for (std::size_t j = 0; j < n; ++j)
            if (y[j] > 0.0 && mu[j] > 0.0) den += y[j] * WilkePhi(mu[i], mu[j], f.components[i].mw, f.components[j].mw);
        sum += y[i] * v[i] / den;
        weight += y[i];
    }
    return weight > 0.0 ? sum : kMissing;
}

}  // namespace

double MolecularWeight(const Fluid& f, std::span<const double> x)
{
    double mw = 0.0;
    for (std::size_t i = 0; i < f.Size(); ++i) mw += x[i] * f.components[i].mw;
    return mw;
}

double LiquidViscosity(const Fluid& f, std::span<const double> x, double t)
{
    double lnMu = 0.0, weight = 0.0;
    for (std::size_t i = 0; i < f.Size(); ++i) {
        const double mu = Pure(f.components[i], Property::LiquidViscosity, t);
        if (x[i] <= 0.0 || mu <= 0.0) continue;
        lnMu += x[i] * std::log(mu);
        weight += x[i];
    }
    return weight > 0.0 ? std::exp(lnMu / weight) : kMissing;
}

double VapourViscosity(const Fluid& f, std::span<const double> y, double t)
{
    return WilkeAverage(f, y, t, Property::VapourViscosity);
}

double LiquidConductivity(const Fluid& f, std::span<const double> x, double t)
{
    double sum = 0.0, mass = 0.0;
    for (std::size_t i = 0; i < f.Size(); ++i) {
        const double k = Pure(f.components[i], Property::LiquidConductivity, t);
        if (x[i] <= 0.0 || k <= 0.0) continue;
        const double m = x[i] * f.components[i].mw;
        sum += m / (k * k);
        mass += m;
    }
    return mass > 0.0 ? 1.0 / std::sqrt(sum / mass) : kMissing;
}

double VapourConductivity(const Fluid& f, std::span<const double> y, double t)
{
    return WilkeAverage(f, y, t, Property::VapourConductivity);
}

double LiquidDensity(const Fluid& f, std::span<const double> x, double t)
{
    double volume = 0.0, mass = 0.0;
    for (std::size_t i = 0; i < f.Size(); ++i) {
        if (x[i] <= 0.0) continue;
        const Component& c = f.components[i];
        const double molarDensity = Pure(c, Property::LiquidDensity, t);
        double v;
        if (molarDensity > 0.0) v = 1.0 / molarDensity;
        else {
            const double zra = c.zra > 0.0 ? c.zra : (c.zc > 0.0 ? c.zc : 0.29056 - 0.08775 * c.omega);
            const double tr = std::min(t / c.tc, 1.0);
            v = kGasConstant * c.tc / c.pc * std::pow(zra, 1.0 + std::pow(1.0 - tr, 2.0 / 7.0));
        }
        volume += x[i] * v;
        mass += x[i] * c.mw;
    }
    return volume > 0.0 ? mass / volume : kMissing;
}

double VapourDensity(const Fluid& f, std::span<const double> y, double t, double p)
{
    const double z = f.model->Evaluate(t, p, y.data(), PhaseKind::Vapour, nullptr, nullptr);
    return p * MolecularWeight(f, y) / (z * kGasConstant * t);
}

double HeatCapacity(const Fluid& f, std::span<const double> x, double t, double p, PhaseKind kind)
{
    const double h = 1e-2;
    const double cp = (PhaseEnthalpy(f, x, t + h, p, kind) - PhaseEnthalpy(f, x, t - h, p, kind)) / (2.0 * h);
    const double mw = MolecularWeight(f, x);
    return mw > 0.0 && std::isfinite(cp) ? cp / mw : kMissing;
}

double SurfaceTension(const Fluid& f, std::span<const double> x, double t)
{
    double sum = 0.0, weight = 0.0;
    for (std::size_t i = 0; i < f.Size(); ++i) {
        const Component& c = f.components[i];
        if (x[i] <= 0.0 || !c.CorrelationOf(Property::SurfaceTension).Present()) continue;
        sum += x[i] * (t < c.tc ? std::max(0.0, Pure(c, Property::SurfaceTension, t)) : 0.0);
        weight += x[i];
    }
    return weight > 0.0 ? sum / weight : kMissing;
}

}  // namespace qv::proplib
