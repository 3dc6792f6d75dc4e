// The ideal method: ideal-gas vapour and an ideal liquid solution (Raoult's
// law), K_i = Psat_i(T) / P. The liquid's enthalpy lies below the ideal gas by
// the heat of vaporisation that the vapour-pressure curve implies
// (Clausius-Clapeyron, negligible liquid volume: dH = R T^2 d ln Psat / dT), so
// enthalpies and K-values are consistent.
#include <cmath>

#include "cubic_eos.h"
#include "qv/proplib/thermo_model.h"

namespace qv::proplib {
namespace {

class IdealModel final : public ThermoModel {
public:
    explicit IdealModel(std::span<const Component> components) : components_(components.begin(), components.end()) {}

    std::size_t Size() const override { return components_.size(); }

    double Evaluate(double t, double p, const double* x, PhaseKind kind, double* lnPhi, double* hDep) const override
    {
        const bool liquid = kind == PhaseKind::Liquid;
        double h = 0.0, volume = 0.0;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            const Component& c = components_[i];
            if (lnPhi) lnPhi[i] = liquid ? std::log(VapourPressure(c, t) / p) : 0.0;
            if (liquid) {
                h -= x[i] * kGasConstant * t * t * VapourPressureSlope(c, t);
                volume += x[i] * (c.vstd > 0.0 ? c.vstd : c.vc / 3.0);
            }
        }
        if (hDep) *hDep = h;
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
