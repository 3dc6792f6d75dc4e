// Physical and transport properties of one phase of known composition, in
// mass units: viscosity Pa s, thermal conductivity W/(m K), density kg/m3,
// heat capacity J/(kg K), surface tension N/m. Pure-component values come from
// the databank's temperature correlations; the mixing rules are named in
// transport.cpp. Components without a correlation are left out of the mixing
// rule; a phase none of whose components has one gives kMissing.
#pragma once

#include <span>

#include "qv/proplib/flash.h"

namespace qv::proplib {

double LiquidViscosity(const Fluid& f, std::span<const double> x, double t);
double VapourViscosity(const Fluid& f, std::span<const double> y, double t);
double LiquidConductivity(const Fluid& f, std::span<const double> x, double t);
double VapourConductivity(const Fluid& f, std::span<const double> y, double t);
double LiquidDensity(const Fluid& f, std::span<const double> x, double t);
double VapourDensity(const Fluid& f, std::span<const double> y, double t, double p);
double HeatCapacity(const Fluid& f, std::span<const double> x, double t, double p, PhaseKind kind);
double SurfaceTension(const Fluid& f, std::span<const double> x, double t);

double MolecularWeight(const Fluid& f, std::span<const double> x);

}  // namespace qv::proplib
