// The properties FLCURVE reports point by point, chosen by five selectors:
// selectors 1 to 4 are viscosity, thermal conductivity, density and heat
// capacity, each 1 for the liquid, 2 for the vapour, 3 for both (liquid
// first), anything else for none; selector 5 non-zero adds the liquid's surface
// tension.
#pragma once

#include <vector>

#include "qv/contracts/proplib_api.h"
#include "qv/proplib/flash.h"

namespace qv::proplib::entry {

enum class Transport { Viscosity, Conductivity, Density, HeatCapacity, SurfaceTension };

struct PropertyColumn {
    Transport property;
    PhaseKind phase;
};

std::vector<PropertyColumn> SelectedColumns(const QvInt* selectors);

// The value of a column at a state; kMissing where the phase is absent.
double ColumnValue(const Fluid& f, const FlashState& s, const PropertyColumn& column);

}  // namespace qv::proplib::entry
