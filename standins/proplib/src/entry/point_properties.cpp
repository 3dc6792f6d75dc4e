/*
 * Turns the selectors into an ordered list of columns, then computes one number per column from a
 * flashed state. The columns from SelectedColumns go one at a time to ColumnValue, which picks the
 * phase's composition and its correlation.
 */
#include "point_properties.h"

#include <cmath>

#include "qv/proplib/transport.h"

namespace qv::proplib::entry {
namespace {

// Indexed by selector position, so the order here fixes the meaning of the first four selectors.
constexpr Transport kSelectorProperty[4] = {Transport::Viscosity, Transport::Conductivity, Transport::Density,
                                            Transport::HeatCapacity};
constexpr QvInt kLiquid = 1, kVapour = 2, kBoth = 3;

}  // namespace

std::vector<PropertyColumn> SelectedColumns(const QvInt* selectors)
{
    std::vector<PropertyColumn> columns;
    if (!selectors) return columns;
    for (int s = 0; s < 4; ++s) {
        const QvInt v = selectors[s];
        // Selectors 3, 0, 1, 0, 1 give liquid viscosity, vapour viscosity, liquid density and
        // surface tension, in that order.
        if (v == kLiquid || v == kBoth) columns.push_back({kSelectorProperty[s], PhaseKind::Liquid});
        if (v == kVapour || v == kBoth) columns.push_back({kSelectorProperty[s], PhaseKind::Vapour});
    }
    if (selectors[4] != 0) columns.push_back({Transport::SurfaceTension, PhaseKind::Liquid});
    return columns;
}

namespace {

double Value(const Fluid& f, const FlashState& s, const PropertyColumn& column)
{
    const bool liquid = column.phase == PhaseKind::Liquid;
    // Declared out here because x may become a view of it and must stay valid until the
    // correlation returns.
    std::vector<double> pureWater;
    std::span<const double> x = liquid ? std::span<const double>(s.x) : std::span<const double>(s.y);
    if (liquid) {
        // Vapour 0.75 and water 0.25 leave 0, so the liquid is computed as pure water.
        const double hydrocarbonLiquid = 1.0 - s.vapourFraction - s.waterFraction;
        if (hydrocarbonLiquid <= 0.0) {
            if (s.waterFraction <= 0.0) return kMissing;
            pureWater.assign(f.Size(), 0.0);  // only the free water is liquid
            pureWater[f.WaterIndex()] = 1.0;
            x = pureWater;
        }
    } else if (!(s.vapourFraction > 0.0)) {
        return kMissing;
    }
    switch (column.property) {
        case Transport::Viscosity:
            return liquid ? LiquidViscosity(f, x, s.t) : VapourViscosity(f, x, s.t);
        case Transport::Conductivity:
            return liquid ? LiquidConductivity(f, x, s.t) : VapourConductivity(f, x, s.t);
        case Transport::Density:
            return liquid ? LiquidDensity(f, x, s.t) : VapourDensity(f, x, s.t, s.p);
        case Transport::HeatCapacity:
            return HeatCapacity(f, x, s.t, s.p, column.phase);
        case Transport::SurfaceTension:
            return SurfaceTension(f, x, s.t);
    }
    return kMissing;
}

}  // namespace

double ColumnValue(const Fluid& f, const FlashState& s, const PropertyColumn& column)
{
    const double v = Value(f, s, column);
    return std::isfinite(v) ? v : kMissing;  // a correlation outside its sense is no number
}

}  // namespace qv::proplib::entry
