// The property engine as the example cases see it: the case's components from
// the databank under the option set PR, the fluid the simulator stand-in's
// problem definition file gives the property library. Flows are component mole
// flows in kmol/s, enthalpies molar (J/kmol) unless a name says otherwise.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "qv/proplib/problem.h"

namespace qv::examples {

struct CaseComponent {
    std::string id;      // the case's component id
    std::string dbName;  // the databank row; empty when it is the id
};

class Thermo {
public:
    // Throws std::runtime_error when the databank or a component cannot be read.
    Thermo(const std::string& dataFolder, std::vector<CaseComponent> components);

    const std::vector<CaseComponent>& Components() const { return components_; }
    std::size_t Size() const { return components_.size(); }
    double MolarMass(std::size_t component) const;  // kg/kmol
    double MolecularWeight(std::span<const double> flows) const;

    // Each throws std::runtime_error naming the calculation when the engine finds no state.
    proplib::FlashState FlashTP(std::span<const double> flows, double t, double p) const;
    proplib::FlashState FlashPH(std::span<const double> flows, double p, double h) const;
    double BubbleTemperature(std::span<const double> flows, double p) const;
    double DewTemperature(std::span<const double> flows, double p) const;
    // The temperature at which a vapour fraction v of the flows is vapour at p.
    double TemperatureAtVapourFraction(std::span<const double> flows, double p, double v) const;
    // Mass density (kg/m3) of a flash's state: its phases' volumes added.
    double Density(std::span<const double> flows, const proplib::FlashState& state) const;

private:
    std::vector<double> Fractions(std::span<const double> flows) const;

    std::vector<CaseComponent> components_;
    std::unique_ptr<proplib::Problem> problem_;
    proplib::Fluid fluid_;
};

}  // namespace qv::examples
