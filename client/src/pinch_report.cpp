/*
 * Turns finished pinch targets into the command's JSON document and text tables, for one run and
 * for a sweep. Both outputs of a run take the present utility use from CurrentUseOf, and both JSON
 * forms build their target objects with TargetsJson. Utilities and their loads are separate lists
 * matched by position, so the order has to be kept throughout. Numbers go out as they stand, with
 * the names of the input's units beside them; nothing is converted.
 */
#include "pinch_report.h"

#include <algorithm>

#include "qv/pinch/cross_pinch.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

using namespace qv::pinch;

// Long lists in the tables are cut here; the JSON always holds them whole.
constexpr std::size_t kRowsShown = 40;

// An unset value becomes null, so a reader can tell a load that was not given from a load of zero.
Json Number(double value) { return IsSet(value) ? Json(value) : Json(); }

Json UnitsJson(const TableUnits& units)
{
    return {{"temperature", units.temperatureText()},
            {"heat_flow", units.heatFlow},
            {"htc", units.htcText()},
            {"cost", units.costText()}};
}

Json StreamsJson(const Problem& problem, const Settings& settings)
{
    Json streams = Json::array();
    for (const Stream& s : problem.streams) {
        Json segments = Json::array();
        // A film coefficient that is not above zero is written as null, so 0 never appears as if
        // it were a given value.
        for (const Segment& segment : s.segments)
            segments.push_back({{"t_supply", segment.tSupply},
                                {"t_target", segment.tTarget},
                                {"heat_flow", segment.heat},
                                {"htc", segment.htc > 0.0 ? Json(segment.htc) : Json()}});
        Json stream = {{"name", s.name},
                       {"type", SideName(s.side)},
                       {"t_supply", s.tSupply()},
                       {"t_target", s.tTarget()},
                       {"heat_flow", s.heat()},
                       {"dt_cont", Contribution(s.dtCont, settings)},
                       {"segments", std::move(segments)}};
        if (!s.zone.empty()) stream["zone"] = s.zone;
        streams.push_back(std::move(stream));
    }
    return streams;
}

// The cascade value belongs to the lower edge, t_low, where GrandCompositeSvg plots it. The heat
// entering at the top is not in these rows; it is hot_utility in the targets.
Json ProblemTableJson(const HeatCascade& cascade)
{
    Json table = Json::array();
    for (const Interval& i : cascade.intervals)
        table.push_back({{"t_high", i.tHigh}, {"t_low", i.tLow}, {"net", i.net}, {"cascade", i.cascade}});
    return table;
}

// Serves target and current loads alike, so `loads` needs one entry for each utility, in the order
// of problem.utilities. A load of 2000 at a price of 0.00002 costs 0.04; an unset load gives null
// for the cost too, not zero.
Json UtilitiesJson(const Problem& problem, const std::vector<double>& loads)
{
    Json utilities = Json::array();
    for (std::size_t i = 0; i < problem.utilities.size(); ++i) {
        const Utility& u = problem.utilities[i];
        utilities.push_back({{"name", u.name},
                             {"type", SideName(u.side)},
                             {"load", Number(loads[i])},
                             {"cost", IsSet(loads[i]) ? Json(loads[i] * u.price) : Json()}});
    }
    return utilities;
}

std::vector<double> TargetLoads(const Targets& targets)
{
    std::vector<double> loads;
    for (const UtilityLoad& load : targets.utilities.loads) loads.push_back(load.load);
    return loads;
}

// Unset entries are kept instead of skipped, because UtilitiesJson and PrintPinch look loads up by
// position: dropping one would hand each later utility its neighbour's load.
std::vector<double> CurrentLoads(const Problem& problem)
{
    std::vector<double> loads;
    for (const Utility& u : problem.utilities) loads.push_back(u.currentUse);
    return loads;
}

Json TargetsJson(const PinchInput& input, const Targets& targets)
{
    const HeatCascade& cascade = targets.cascade;
    Json pinches = Json::array();
    for (const PinchPoint& p : cascade.pinches)
        pinches.push_back({{"shifted", p.shifted}, {"hot", p.hot}, {"cold", p.cold}});
    // The area is null when targets.area is not available, because a zero would read as a result.
    Json result = {{"dtmin", targets.settings.dtmin},
                   {"hot_utility", cascade.hotUtility},
                   {"cold_utility", cascade.coldUtility},
                   {"pinches", std::move(pinches)},
                   {"threshold", cascade.threshold},
                   {"utilities", UtilitiesJson(input.table.problem, TargetLoads(targets))},
                   {"cost", targets.utilities.cost},
                   {"area", targets.area.available ? Json(targets.area.area) : Json()},
                   {"units", {{"minimum", targets.units.minimum}, {"least_energy", targets.units.leastEnergy}}}};
    // One side with heat left over is enough to add the object, and then both numbers are written:
    // 500 unplaced hot and none cold gives 500 and 0.
    if (targets.utilities.hotUnplaced > 0.0 || targets.utilities.coldUnplaced > 0.0)
        result["unplaced"] = {{"hot_utility", targets.utilities.hotUnplaced},
                              {"cold_utility", targets.utilities.coldUnplaced}};
    return result;
}

Json CrossPinchJson(const PinchInput& input, const Targets& targets)
{
    Json entries = Json::array();
    // Each pinch is paired with each unit, zero heats included, so 2 pinches and 5 units give 10
    // entries; the printed table leaves the zeros out.
    for (const PinchPoint& pinch : targets.cascade.pinches)
        for (const PlannedUnit& unit : input.units)
            entries.push_back({{"block", unit.block},
                               {"kind", unit.kind},
                               {"pinch", pinch.shifted},
                               {"heat", HeatAcrossPinch(input.table.problem, targets.settings, targets.cascade, pinch,
                                                        unit.streams)}});
    return entries;
}

std::string Quantity(double value, const std::string& unit) { return ShortNumber(value) + " " + unit; }

// Labels and their values, the values in one column after the widest label.
class Summary {
public:
    void Add(std::string label, std::string value) { rows_.emplace_back(std::move(label), std::move(value)); }
    void Print(std::ostream& out) const
    {
        // The widest label has to be known before the first row is written, since the padding is
        // an unsigned subtraction that must not go below zero. With a width of 20, "area" gets 20
        // - 4 + 2 = 18 spaces.
        std::size_t width = 0;
        for (const auto& row : rows_) width = std::max(width, row.first.size());
        for (const auto& [label, value] : rows_)
            out << label << std::string(width - label.size() + 2, ' ') << value << "\n";
    }

private:
    std::vector<std::pair<std::string, std::string>> rows_;
};

// `rows` is how many rows the table already holds and `total` how many exist: 40 of 55 streams
// adds a line saying 15 more, and equal numbers add none.
void PrintRows(std::ostream& out, TextTable& table, std::size_t rows, std::size_t total, const char* what)
{
    table.Print(out);
    if (rows < total) out << "... " << total - rows << " more " << what << " (--json lists them all)\n";
}

}  // namespace

// Sums the present use from the units of a case or from the figures in a utility table. A table
// without such figures leaves `known` false, and the callers then omit the comparison.
CurrentUse CurrentUseOf(const PinchInput& input)
{
    CurrentUse use;
    const Problem& problem = input.table.problem;
    if (input.fromCase) {
        use.known = true;
        for (const PlannedUnit& unit : input.units) {
            // An exchanger moves heat between process streams and takes none from a utility, so
            // counting it would inflate both sums. The match is on the exact text; units of other
            // kinds are counted.
            if (unit.kind == "exchanger") continue;
            // The sides swap here: heat given to a cold stream comes from a hot utility, and heat
            // taken from a hot stream goes to a cold one. A heater whose cold stream needs 3000 W
            // adds 3000 to use.hot. Units hold indices into problem.streams, so its order must
            // stay as planned.
            for (std::size_t i : unit.streams.cold) use.hot += problem.streams[i].heat();
            for (std::size_t i : unit.streams.hot) use.cold += problem.streams[i].heat();
        }
    } else {
        for (const Utility& u : problem.utilities) {
            if (!IsSet(u.currentUse)) continue;
            use.known = true;
            (u.side == Side::Hot ? use.hot : use.cold) += u.currentUse;
        }
    }
    // For a case too, the cost comes from the utilities' own current use, since the price is held
    // by the utility and not the unit; a utility without a figure adds nothing.
    for (const Utility& u : problem.utilities)
        if (IsSet(u.currentUse)) use.cost += u.currentUse * u.price;
    return use;
}

Json PinchJson(const PinchInput& input, const Targets& targets)
{
    const Problem& problem = input.table.problem;
    Json result = {{"units", UnitsJson(input.table.units)},
                   {"streams", StreamsJson(problem, targets.settings)},
                   {"problem_table", ProblemTableJson(targets.cascade)},
                   {"targets", TargetsJson(input, targets)}};
    // The "current" object is missing when nothing is known, so no saving is taken against a false
    // zero. A saving is present use less target: 5000 now against 3200 gives 1800.
    const CurrentUse use = CurrentUseOf(input);
    if (use.known)
        result["current"] = {{"hot_utility", use.hot},
                             {"cold_utility", use.cold},
                             {"utilities", UtilitiesJson(problem, CurrentLoads(problem))},
                             {"cost", use.cost},
                             {"saving",
                              {{"hot_utility", use.hot - targets.cascade.hotUtility},
                               {"cold_utility", use.cold - targets.cascade.coldUtility},
                               {"cost", use.cost - targets.utilities.cost}}}};
    if (input.fromCase) result["cross_pinch"] = CrossPinchJson(input, targets);
    return result;
}

void PrintPinch(std::ostream& out, const PinchInput& input, const Targets& targets)
{
    const Problem& problem = input.table.problem;
    const TableUnits& units = input.table.units;
    const HeatCascade& cascade = targets.cascade;
    const std::string t = units.temperatureText(), q = units.heatFlow;
    out << "pinch targets of " << input.title << ": " << problem.streams.size() << " streams, ΔTmin "
        << ShortNumber(targets.settings.dtmin) << " K\n\n";

    Summary summary;
    summary.Add("minimum hot utility", Quantity(cascade.hotUtility, q));
    summary.Add("minimum cold utility", Quantity(cascade.coldUtility, q));
    for (const PinchPoint& p : cascade.pinches)
        summary.Add("pinch", ShortNumber(p.shifted) + " " + t + " shifted (hot " + ShortNumber(p.hot) + ", cold " +
                                 ShortNumber(p.cold) + " " + t + ")");
    // Both utilities at zero is tested first, as it would also match the test on the hot one
    // alone. The last text has no test of its own and relies on a threshold problem having one of
    // the two at exactly zero.
    if (cascade.threshold)
        summary.Add("threshold problem", cascade.hotUtility == 0.0 && cascade.coldUtility == 0.0 ? "no utility needed"
                                         : cascade.hotUtility == 0.0 ? "no hot utility needed"
                                                                     : "no cold utility needed");
    summary.Add("utility cost", Quantity(targets.utilities.cost, units.costText()));
    if (targets.utilities.hotUnplaced > 0.0)
        summary.Add("hot utility no utility can give", Quantity(targets.utilities.hotUnplaced, q));
    if (targets.utilities.coldUnplaced > 0.0)
        summary.Add("cold utility no utility can take", Quantity(targets.utilities.coldUnplaced, q));
    summary.Add("area", targets.area.available ? Quantity(targets.area.area, "m2") : "-");
    summary.Add("units", std::to_string(targets.units.minimum) + " (" + std::to_string(targets.units.leastEnergy) +
                             " for the least energy)");
    summary.Print(out);

    const std::vector<double> current = CurrentLoads(problem);
    if (!problem.utilities.empty()) {
        out << "\n";
        TextTable table({"utility", "type", "supply (" + t + ")", "target (" + t + ")", "target load (" + q + ")",
                         "cost (" + units.costText() + ")", "current load (" + q + ")"});
        for (std::size_t i = 0; i < problem.utilities.size(); ++i) {
            const Utility& u = problem.utilities[i];
            const UtilityLoad& load = targets.utilities.loads[i];
            table.Row({u.name, SideName(u.side), ShortNumber(u.tSupply), ShortNumber(u.tTarget), ShortNumber(load.load),
                       ShortNumber(load.cost), IsSet(current[i]) ? ShortNumber(current[i]) : "-"});
        }
        table.Print(out);
    }

    const CurrentUse use = CurrentUseOf(input);
    if (use.known) {
        out << "\n";
        TextTable table({"current use", "now", "target", "saving"});
        table.Row({"hot utility (" + q + ")", ShortNumber(use.hot), ShortNumber(cascade.hotUtility),
                   ShortNumber(use.hot - cascade.hotUtility)});
        table.Row({"cold utility (" + q + ")", ShortNumber(use.cold), ShortNumber(cascade.coldUtility),
                   ShortNumber(use.cold - cascade.coldUtility)});
        table.Row({"cost (" + units.costText() + ")", ShortNumber(use.cost), ShortNumber(targets.utilities.cost),
                   ShortNumber(use.cost - targets.utilities.cost)});
        table.Print(out);
    }

    out << "\n";
    TextTable streams({"stream", "type", "supply (" + t + ")", "target (" + t + ")", "heat flow (" + q + ")",
                       "dt_cont (K)", "segments"});
    std::size_t shown = 0;
    // The counter goes up for each stream, shown or not, so it ends at the full count and has to
    // be cut again below: with 55 streams it reaches 55 and PrintRows gets 40.
    for (const Stream& s : problem.streams)
        if (shown++ < kRowsShown)
            streams.Row({s.name, SideName(s.side), ShortNumber(s.tSupply()), ShortNumber(s.tTarget()),
                         ShortNumber(s.heat()), ShortNumber(Contribution(s.dtCont, targets.settings)),
                         std::to_string(s.segments.size())});
    PrintRows(out, streams, std::min(shown, kRowsShown), problem.streams.size(), "streams");

    out << "\n";
    TextTable intervals({"shifted from (" + t + ")", "to (" + t + ")", "net (" + q + ")", "cascade (" + q + ")"});
    for (std::size_t i = 0; i < cascade.intervals.size() && i < kRowsShown; ++i) {
        const Interval& interval = cascade.intervals[i];
        intervals.Row({ShortNumber(interval.tHigh), ShortNumber(interval.tLow), ShortNumber(interval.net),
                       ShortNumber(interval.cascade)});
    }
    PrintRows(out, intervals, std::min(cascade.intervals.size(), kRowsShown), cascade.intervals.size(), "intervals");

    for (const PinchPoint& pinch : cascade.pinches) {
        if (input.units.empty()) break;
        out << "\nheat moved across the pinch at " << ShortNumber(pinch.shifted) << " " << t << " shifted\n";
        TextTable across({"block", "kind", "heat (" + q + ")"});
        double total = 0.0;
        std::size_t rows = 0;
        for (const PlannedUnit& unit : input.units) {
            const double heat = HeatAcrossPinch(problem, targets.settings, cascade, pinch, unit.streams);
            // Added before the row is filtered, so the total covers units past kRowsShown too.
            // Units that move nothing get no row and, by the short circuit, do not use up the
            // limit.
            total += heat;
            if (heat != 0.0 && rows++ < kRowsShown) across.Row({unit.block, unit.kind, ShortNumber(heat)});
        }
        across.Row({"total", "", ShortNumber(total)});
        across.Print(out);
    }
}

Json SweepJson(const PinchInput& input, const std::vector<Targets>& sweep)
{
    Json points = Json::array();
    for (const Targets& targets : sweep) points.push_back(TargetsJson(input, targets));
    return {{"units", UnitsJson(input.table.units)}, {"sweep", std::move(points)}};
}

void PrintSweep(std::ostream& out, const PinchInput& input, const std::vector<Targets>& sweep)
{
    const TableUnits& units = input.table.units;
    const std::string q = units.heatFlow;
    out << "pinch targets of " << input.title << " across ΔTmin\n\n";
    TextTable table({"ΔTmin (K)", "hot utility (" + q + ")", "cold utility (" + q + ")",
                     "pinch (" + std::string(units.temperatureText()) + " shifted)", "cost (" + units.costText() + ")",
                     "area (m2)", "units"});
    for (const Targets& targets : sweep) {
        std::string pinches;
        // The separator goes before each pinch but the first, giving "350, 410"; with no pinch the
        // row below shows "-".
        for (const PinchPoint& p : targets.cascade.pinches)
            pinches += (pinches.empty() ? "" : ", ") + ShortNumber(p.shifted);
        table.Row({ShortNumber(targets.settings.dtmin), ShortNumber(targets.cascade.hotUtility),
                   ShortNumber(targets.cascade.coldUtility), pinches.empty() ? "-" : pinches,
                   ShortNumber(targets.utilities.cost), targets.area.available ? ShortNumber(targets.area.area) : "-",
                   std::to_string(targets.units.minimum) + "/" + std::to_string(targets.units.leastEnergy)});
    }
    table.Print(out);
}

}  // namespace qvclient
