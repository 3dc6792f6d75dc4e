// The ideal method: ideal-gas vapour and an ideal liquid solution (Raoult's
// law), K_i = Psat_i(T) / P. The liquid's enthalpy lies below the ideal gas by
// the heat of vaporisation that the vapour-pressure curve implies
// (Clausius-Clapeyron, negligible liquid volume: dH = R T^2 d ln Psat / dT), so
// enthalpies and K-values are consistent.
#include <algorithm>
#include <cmath>

#include "cubic_eos.h"
#include "qv/proplib/thermo_model.h"

namespace qv::proplib {
namespace {

class IdealModel final : public ThermoModel {
public:
    explicit IdealModel(std::span<const Component> components) : components_(components.begin(), components.end()) {}

    std::size_t Size() const override { return components_.size(); }

    using ThermoModel::Evaluate;
    double Evaluate(double t, double p, const double* x, PhaseKind kind, const PhaseOutputs& out) const override
    {
        const bool liquid = kind == PhaseKind::Liquid;
        const std::size_t n = components_.size();
        double h = 0.0, dhdt = 0.0, volume = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const Component& c = components_[i];
            if (out.lnPhi) out.lnPhi[i] = liquid ? std::log(VapourPressure(c, t) / p) : 0.0;
            if (out.lnPhiDT) out.lnPhiDT[i] = liquid ? VapourPressureSlope(c, t) : 0.0;
            if (out.lnPhiDP) out.lnPhiDP[i] = liquid ? -1.0 / p : 0.0;
            if (liquid) {
                const double slope = VapourPressureSlope(c, t);
                h -= x[i] * kGasConstant * t * t * slope;
                volume += x[i] * (c.vstd > 0.0 ? c.vstd : c.vc / 3.0);
                if (out.hDepDT) {
                    const double dt = 1e-2;  // the slope is itself a difference quotient
                    const double curvature =
                        (VapourPressureSlope(c, t + dt) - VapourPressureSlope(c, t - dt)) / (2 * dt);
                    dhdt -= x[i] * kGasConstant * t * (2.0 * slope + t * curvature);
                }
            }
        }
        if (out.lnPhiDn) std::fill(out.lnPhiDn, out.lnPhiDn + n * n, 0.0);  // ideal solutions
        if (out.hDep) *out.hDep = h;
        if (out.hDepDT) *out.hDepDT = dhdt;
        return liquid ? p * volume / (kGasConstant * t) : 1.0;
    }

private:
    std::vector<Component> components_;
};

}  // namespace

std::unique_ptr<ThermoModel> MakeModel(Method method, std::span<const Component> components,
                                       std::span<const double> kij)
{
    if (method == Method::Ideal) return std::make_unique<IdealModel>(components);
    return MakeCubic(method, components, kij);
}

}  // namespace qv::proplib
