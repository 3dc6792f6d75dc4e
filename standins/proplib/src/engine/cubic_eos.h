// Peng-Robinson and Soave-Redlich-Kwong as one cubic model.
#pragma once

#include <vector>

#include "qv/proplib/thermo_model.h"

namespace qv::proplib {

struct CubicConstants {
    double omegaA, omegaB, d1, d2, m0, m1, m2;
};

class CubicEos final : public ThermoModel {
public:
    CubicEos(Method method, std::span<const Component> components, std::span<const double> kij);

    std::size_t Size() const override { return n_; }
    double Evaluate(double t, double p, const double* x, PhaseKind kind, double* lnPhi, double* hDep) const override;

private:
    // sqrt(a_i alpha_i(T)) and its temperature derivative, kept for the last T:
    // flashes evaluate many compositions at one temperature.
    struct TemperatureTerms {
        double t = -1.0;
        std::vector<double> s, ds;
    };
    const TemperatureTerms& Terms(double t) const;

    CubicConstants constants_;
    std::size_t n_;
    std::vector<double> kij_, sqrtA_, m_, tc_, b_;
    mutable TemperatureTerms cache_;
    mutable std::vector<double> scratch_;
};

std::unique_ptr<ThermoModel> MakeCubic(Method method, std::span<const Component> components,
                                       std::span<const double> kij);

}  // namespace qv::proplib
