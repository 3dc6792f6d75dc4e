/*
 * Turns unit texts into scale factors to watts or joules and converts temperatures between kelvin
 * and degrees Celsius. The scale lookups share one table search that answers 0.0 for unknown text,
 * so a caller must test for zero before using the factor. Matching is exact and case-sensitive.
 */
#include "qv/pinch/units.h"

namespace qv::pinch {
namespace {

constexpr double kCelsiusZero = 273.15;

struct Scaled {
    const char* text;
    double scale;
};

constexpr Scaled kHeatFlows[] = {{"W", 1.0}, {"kW", 1e3}, {"MW", 1e6}};
constexpr Scaled kEnergies[] = {{"J", 1.0},     {"kJ", 1e3},    {"MJ", 1e6},   {"GJ", 1e9},
                                {"Wh", 3600.0}, {"kWh", 3.6e6}, {"MWh", 3.6e9}};

template <std::size_t N>
double ScaleOf(const Scaled (&table)[N], const std::string& text)
{
    for (const Scaled& entry : table)
        if (text == entry.text) return entry.scale;
    return 0.0;
}

}  // namespace

double TableUnits::wattsPerHeatUnit() const { return HeatFlowScale(heatFlow); }

bool ParseTemperatureUnit(const std::string& text, TemperatureUnit& unit)
{
    if (text == "K") {
        unit = TemperatureUnit::Kelvin;
        return true;
    }
    if (text == "°C" || text == "degC" || text == "C") {
        unit = TemperatureUnit::Celsius;
        return true;
    }
    return false;
}

bool ParseDifferenceUnit(const std::string& text)
{
    // Only the verdict counts: a difference of 1 K equals one of 1 °C, so the parsed unit is
    // dropped.
    TemperatureUnit unit;
    return ParseTemperatureUnit(text, unit);
}

double HeatFlowScale(const std::string& text) { return ScaleOf(kHeatFlows, text); }

double HtcScale(const std::string& text)
{
    // "kW/m2/K" loses its area suffix and "kW" gives 1000; a bare "/m2/K" fails the size test.
    for (const char* area : {"/m2/K", "/m²/K"})
        if (text.size() > std::string(area).size() && text.ends_with(area))
            return HeatFlowScale(text.substr(0, text.size() - std::string(area).size()));
    return 0.0;
}

bool ParsePriceUnit(const std::string& text, std::string& currency, double& joules)
{
    // Splitting at the last slash reads "EUR/MWh" as EUR and 3.6e9. A second slash stays in the
    // currency and is rejected, but both outputs are overwritten by then.
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) return false;
    joules = ScaleOf(kEnergies, text.substr(slash + 1));
    currency = text.substr(0, slash);
    return joules > 0.0 && currency.find('/') == std::string::npos;
}

double ConvertTemperature(double value, TemperatureUnit from, TemperatureUnit to)
{
    if (from == to) return value;
    return from == TemperatureUnit::Celsius ? value + kCelsiusZero : value - kCelsiusZero;
}

double AbsoluteZero(TemperatureUnit unit) { return unit == TemperatureUnit::Kelvin ? 0.0 : -kCelsiusZero; }

}  // namespace qv::pinch
