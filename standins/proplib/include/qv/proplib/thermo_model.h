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

class ThermoModel {
public:
    virtual ~ThermoModel() = default;

    virtual std::size_t Size() const = 0;

    // One phase of composition x (mole fractions, size()) at T (K), P (Pa).
    // Writes ln fugacity coefficients into lnPhi and the enthalpy departure from
    // the ideal gas at T (J/kmol) into hDep when they are not null; returns the
    // compressibility factor Z = P V / (R T).
    virtual double Evaluate(double t, double p, const double* x, PhaseKind kind, double* lnPhi, double* hDep) const = 0;
};

enum class Method { PengRobinson, SoaveRedlichKwong, Ideal };

// kij is size() x size(), row-major, symmetric (ignored by the ideal method).
std::unique_ptr<ThermoModel> MakeModel(Method method, std::span<const Component> components,
                                       std::span<const double> kij);

}  // namespace qv::proplib
