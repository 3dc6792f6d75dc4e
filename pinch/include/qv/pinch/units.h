// The units a stream or utility table states in its second row, and the
// conversions between them. A problem keeps the temperature and heat-flow
// units of its stream table; everything else is converted into those.
#pragma once

#include <string>

namespace qv::pinch {

enum class TemperatureUnit { Kelvin, Celsius };

struct TableUnits {
    TemperatureUnit temperature = TemperatureUnit::Kelvin;
    std::string heatFlow = "W";  // "W", "kW" or "MW"
    std::string currency = "$";  // of the prices

    double wattsPerHeatUnit() const;
    const char* temperatureText() const { return temperature == TemperatureUnit::Kelvin ? "K" : "°C"; }
    std::string htcText() const { return heatFlow + "/m2/K"; }
    std::string priceText() const { return currency + "/" + heatFlow + "h"; }  // per heat-flow unit and hour
    std::string costText() const { return currency + "/h"; }
};

// "°C", "degC" or "C" (degrees Celsius) or "K"; false for anything else.
bool ParseTemperatureUnit(const std::string& text, TemperatureUnit& unit);
// A temperature difference: "K", or a Celsius spelling (the same size).
bool ParseDifferenceUnit(const std::string& text);
// "W", "kW" or "MW": watts per unit; 0 for anything else.
double HeatFlowScale(const std::string& text);
// A heat-flow unit per m2 and kelvin ("W/m2/K", "kW/m2/K", also with "m²"):
// W/m2/K per unit; 0 for anything else.
double HtcScale(const std::string& text);
// CURRENCY/ENERGY (energy J, kJ, MJ, GJ, Wh, kWh, MWh): the currency and the
// joules of the energy unit; false for anything else.
bool ParsePriceUnit(const std::string& text, std::string& currency, double& joules);

// A temperature in `from` expressed in `to`.
double ConvertTemperature(double value, TemperatureUnit from, TemperatureUnit to);
// The absolute zero in `unit`.
double AbsoluteZero(TemperatureUnit unit);

}  // namespace qv::pinch
