/*
 * Turns component mole flows into flash states, temperatures and densities through the property
 * library. The constructor loads the databank, builds a problem definition and keeps the resulting
 * fluid, which the const methods then read. Flows are first normalised to mole fractions, so
 * results depend on composition and not on the amount. Failures become std::runtime_error.
 */
#include "thermo.h"

#include <numeric>
#include <stdexcept>

#include "qv/problem_file/problem_builder.h"
#include "qv/proplib/transport.h"

namespace qv::examples {

Thermo::Thermo(const std::string& dataFolder, std::vector<CaseComponent> components)
    : components_(std::move(components))
{
    pdf::Databank databank;
    // Load and BuildProblemDefinition both report through this text, which becomes the exception's
    // message.
    std::string error;
    if (!databank.Load(dataFolder, error)) throw std::runtime_error(error);
    pdf::CaseDescription description;
    for (const CaseComponent& c : components_) description.components.push_back({c.id, c.dbName, {}});
    description.globalOptionSet = "PR";
    pdf::ProblemDefinition definition;
    if (!pdf::BuildProblemDefinition(databank, description, definition, error)) throw std::runtime_error(error);
    problem_ = std::make_unique<proplib::Problem>(definition);
    fluid_ = problem_->FluidOf(problem_->GlobalOptionSet());
}

double Thermo::MolarMass(std::size_t component) const { return fluid_.components[component].mw; }

double Thermo::MolecularWeight(std::span<const double> flows) const
{
    const std::vector<double> z = Fractions(flows);
    return proplib::MolecularWeight(fluid_, z);
}

// Flows of 0.01 and 0.03 give 0.25 and 0.75.
std::vector<double> Thermo::Fractions(std::span<const double> flows) const
{
    const double total = std::accumulate(flows.begin(), flows.end(), 0.0);
    // Written as !(total > 0.0) so that a NaN total is rejected as well as zero; a vector of the
    // wrong length throws the same message.
    if (flows.size() != Size() || !(total > 0.0)) throw std::runtime_error("a stream without flow");
    std::vector<double> z;
    for (double n : flows) z.push_back(n / total);
    return z;
}

namespace {

void Check(proplib::FlashStatus status, const char* what)
{
    if (status != proplib::FlashStatus::Ok) throw std::runtime_error(std::string("the engine found no ") + what);
}

}  // namespace

proplib::FlashState Thermo::FlashTP(std::span<const double> flows, double t, double p) const
{
    proplib::FlashState state;
    Check(proplib::FlashTP(fluid_, Fractions(flows), t, p, {}, state), "T-P flash");
    return state;
}

// h is per kmol, so callers divide an enthalpy flow by the mole flow.
proplib::FlashState Thermo::FlashPH(std::span<const double> flows, double p, double h) const
{
    proplib::FlashState state;
    Check(proplib::FlashPH(fluid_, Fractions(flows), p, h, {}, state), "P-H flash");
    return state;
}

double Thermo::TemperatureAtVapourFraction(std::span<const double> flows, double p, double v) const
{
    proplib::FlashState state;
    Check(proplib::FlashPV(fluid_, Fractions(flows), p, v, {}, state), "temperature at a vapour fraction");
    return state.t;
}

double Thermo::BubbleTemperature(std::span<const double> flows, double p) const
{
    return TemperatureAtVapourFraction(flows, p, 0.0);
}

double Thermo::DewTemperature(std::span<const double> flows, double p) const
{
    return TemperatureAtVapourFraction(flows, p, 1.0);
}

double Thermo::Density(std::span<const double> flows, const proplib::FlashState& state) const
{
    const std::vector<double> z = Fractions(flows);
    const double beta = state.vapourFraction;
    const bool twoPhases = beta > 0.0 && beta < 1.0;
    // With a single phase the overall composition is that phase's composition, so the flash's x
    // and y are used just for two phases.
    const std::span<const double> x = twoPhases ? std::span<const double>(state.x) : z;
    const std::span<const double> y = twoPhases ? std::span<const double>(state.y) : z;
    double volume = 0.0;  // m3 per kmol of the whole
    // An absent phase is skipped, so its density is not asked for. At a vapour fraction of 0.25,
    // 0.75 of the liquid's molar volume and 0.25 of the vapour's are added.
    if (beta < 1.0)
        volume += (1.0 - beta) * proplib::MolecularWeight(fluid_, x) / proplib::LiquidDensity(fluid_, x, state.t);
    if (beta > 0.0)
        volume += beta * proplib::MolecularWeight(fluid_, y) / proplib::VapourDensity(fluid_, y, state.t, state.p);
    return proplib::MolecularWeight(fluid_, z) / volume;
}

}  // namespace qv::examples
