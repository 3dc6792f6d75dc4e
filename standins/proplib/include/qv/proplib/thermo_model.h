// The interface every property method implements: what flashes, saturation
// points and curves need from a model, and nothing more.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "qv/proplib/component.h"

namespace qv::proplib {

// Which root of the model a phase takes: the liquid-like (smallest volume) or
// the vapour-like one. Where the model has a single root both give it.
enum class PhaseKind { Liquid, Vapour };

// What an evaluation of one phase computes besides its compressibility factor;
// a null pointer is not computed. The derivatives are those of one mole of the
// phase (mole-number derivatives of an intensive property scale with 1/n).
struct PhaseOutputs {
    double* lnPhi = nullptr;    // ln fugacity coefficients, Size()
    double* hDep = nullptr;     // enthalpy departure from the ideal gas at T, J/kmol
    double* lnPhiDn = nullptr;  // d ln phi_i / d n_j at T and P, row-major Size() x Size()
    double* lnPhiDT = nullptr;  // d ln phi_i / dT at P and composition, 1/K
    double* lnPhiDP = nullptr;  // d ln phi_i / dP at T and composition, 1/Pa
    double* hDepDT = nullptr;   // d hDep / dT at P and composition, J/(kmol K)
};

class ThermoModel {
public:
    virtual ~ThermoModel() = default;

    virtual std::size_t Size() const = 0;

    // One phase of composition x (mole fractions summing to 1, Size()) at
    // T (K), P (Pa): the outputs asked for; returns the compressibility factor
    // Z = P V / (R T).
    virtual double Evaluate(double t, double p, const double* x, PhaseKind kind, const PhaseOutputs& out) const = 0;

    // The ln fugacity coefficients and the enthalpy departure alone.
    double Evaluate(double t, double p, const double* x, PhaseKind kind, double* lnPhi, double* hDep) const
    {
        return Evaluate(t, p, x, kind, PhaseOutputs{lnPhi, hDep});
    }
};

enum class Method { PengRobinson, SoaveRedlichKwong, Ideal };

// kij is size() x size(), row-major, symmetric (ignored by the ideal method).
std::unique_ptr<ThermoModel> MakeModel(Method method, std::span<const Component> components,
                                       std::span<const double> kij);

}  // namespace qv::proplib
