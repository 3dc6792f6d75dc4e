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
    using ThermoModel::Evaluate;
    double Evaluate(double t, double p, const double* x, PhaseKind kind, const PhaseOutputs& out) const override;

private:
    // sqrt(a_i alpha_i(T)) with its first and second temperature derivatives,
    // and (1 - k_ij) sqrt(a_j alpha_j), kept for the last T: flashes evaluate
    // many compositions at one temperature.
    struct TemperatureTerms {
        double t = -1.0;
        std::vector<double> s, ds, d2s, ks;
    };
    const TemperatureTerms& Terms(double t) const;
    // The mixture parameters of an evaluated phase: a, b, d a / dT and
    // ln((Z + d1 B) / (Z + d2 B)) / (d1 - d2).
    struct Mixture {
        double a, b, dadt, logTerm;
    };
    // The mole-number and temperature derivatives of one evaluated phase.
    void Derivatives(double t, double p, double z, const double* x, const Mixture& m, const PhaseOutputs& out) const;

    CubicConstants constants_;
    std::size_t n_;
    bool noKij_;  // all k_ij zero: the mixing sums collapse to one sum
    std::vector<double> kij_, sqrtA_, m_, tc_, b_;
    mutable TemperatureTerms cache_;
    mutable std::vector<double> chi_, dchi_;  // sum_j (1 - k_ij) x_j sqrt(a_j alpha_j), and its T derivative
    mutable std::vector<double> di_, pi_;     // d D / d n_i and d P / d n_i of the phase being differentiated
};

std::unique_ptr<ThermoModel> MakeCubic(Method method, std::span<const Component> components,
                                       std::span<const double> kij);

}  // namespace qv::proplib
