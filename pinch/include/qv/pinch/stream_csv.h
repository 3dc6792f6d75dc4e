// The stream and utility tables as text: comma-separated, a header row of
// column names, a row of units, then one row per stream or utility.
//
//   streams:   zone,name,t_supply,t_target,heat_flow,dt_cont,htc
//   utilities: name,type,t_supply,t_target,dt_cont,price,htc,heat_flow
//
// Columns may come in any order; zone, dt_cont and htc (and, for utilities,
// dt_cont, price, htc and heat_flow) may be left out or left empty. Units:
// temperatures "°C", "degC", "C" or "K"; dt_cont "K"; heat flows "W", "kW" or
// "MW"; htc a heat-flow unit per "m2/K"; price CURRENCY/ENERGY ("$/MWh",
// "EUR/GJ"). A stream is hot when it is supplied above its target. Rows of one
// stream that follow each other under the same zone and name are that
// stream's segments, in order. A utility's type is "Hot" or "Cold"; its
// heat_flow is what the plant takes from it now.
#pragma once

#include <string>

#include "qv/pinch/stream_table.h"
#include "qv/pinch/units.h"

namespace qv::pinch {

struct StreamTable {
    Problem problem;  // in `units`
    TableUnits units;
};

// Reads the streams; the table takes the units of its t_supply and heat_flow
// columns. False with `error` ("SOURCE:ROW: column NAME: ...") for bad input.
bool ReadStreamTable(const std::string& text, const std::string& source, StreamTable& table, std::string& error);
// Adds the utilities, converted into the table's units.
bool ReadUtilityTable(const std::string& text, const std::string& source, StreamTable& table, std::string& error);

// The tables in the same form, in `units`; a stream of several segments takes
// one row per segment. Contributions and film coefficients are written as
// `settings` and the segments give them.
std::string WriteStreamTable(const Problem& problem, const TableUnits& units, const Settings& settings);
std::string WriteUtilityTable(const Problem& problem, const TableUnits& units, const Settings& settings);

}  // namespace qv::pinch
