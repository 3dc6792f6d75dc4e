/*
 * Turns a flowsheet's JSON into the hot and cold streams of a pinch analysis, the units they
 * belong to and the utilities that serve them. One pass over the case does all the work: streams
 * and utilities are indexed first, because the blocks, exchangers and columns that follow look
 * them up by name. Each piece of equipment becomes streams with a supply, a target and a positive
 * duty, and units refer to those streams by index. A stream carries either a method name with
 * arguments for its heat curve or the reason why a straight segment is used; no curve is computed
 * here. Equipment whose data is missing or contradictory goes on a left-out list with a reason,
 * while a zero duty is passed over silently. The last step adds up the present use of each
 * utility, so it needs the finished list of units.
 */
#include "pinch_plan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace qvclient {
namespace {

using qv::pinch::FilmCoefficients;
using qv::pinch::IsSet;
using qv::pinch::kUnset;
using qv::pinch::Side;

// A number of the flowsheet; unset when absent or not available (1e35).
double Known(const Json& object, const char* key)
{
    // A null or a string under the key counts as unset too, so callers need only test IsSet.
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return kUnset;
    const double value = it->get<double>();
    return value >= 1e35 ? kUnset : value;
}

// A temperature or pressure: unset unless positive.
double Positive(const Json& object, const char* key)
{
    const double value = Known(object, key);
    return IsSet(value) && value > 0.0 ? value : kUnset;
}

// Absent and non-string values both give an empty string, which callers test with empty().
std::string Text(const Json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference into `object`, or to one shared empty array, so a loop over a missing list
// simply does nothing. The object must outlive the reference: do not pass a temporary.
const Json& Members(const Json& object, const char* key)
{
    static const Json kNone = Json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : kNone;
}

// Only `text` is upper-cased, so `word` must be given in capitals. The lengths must agree as well:
// "Heater" matches "HEATER", "heaters" does not.
bool Is(const std::string& text, const char* word)
{
    return std::equal(text.begin(), text.end(), word, word + std::char_traits<char>::length(word),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The state of a stream at one end of a unit.
struct EndState {
    // Empty when several streams mix.
    std::string stream;  // the material stream whose composition it has
    double temperature = kUnset, pressure = kUnset;
};

// The film coefficients of one side of an exchanger: its film coefficients
// by phase, else twice the U values of its phase, else twice the constant U,
// else the defaults.
FilmCoefficients ExchangerFilms(const Json& block, Side side)
{
    // The sources are applied from weakest to strongest, each overwriting what the earlier ones
    // set, so the order of the steps below is the order of precedence. A rigorous side result
    // comes last and beats them all.
    FilmCoefficients films = qv::pinch::DefaultFilmCoefficients::For(side);
    // These point into `films`, which is later assigned as a whole but never replaced by another
    // object, so they stay valid.
    double* byPhase[] = {&films.liquid, &films.twoPhase, &films.vapour};  // the order of the case's phases
    const double u = Known(block.value("sizing", Json::object()), "u_value");
    // With two equal films in series and no wall resistance 1/U = 1/h + 1/h, hence h = 2U: a U of
    // 500 gives 1000 on either side.
    if (IsSet(u) && u > 0.0) films = {2 * u, 2 * u, 2 * u};
    // Nine U values by phase pair, hot phase first: L_L, L_B, L_V, B_L, ...
    const Json& pairs = Members(block, "phase_u_values");
    if (pairs.size() == 9)
        for (int phase = 0; phase < 3; ++phase) {
            // The film of one phase comes from the mean of the U values it has with the three
            // phases of the other side. With 400, none and 600 the mean is 500 and the film 1000.
            double sum = 0.0;
            int count = 0;
            for (int other = 0; other < 3; ++other) {
                // Rows are hot phases and columns cold ones: for phase 1 the hot side reads
                // entries 3, 4, 5 and the cold side 1, 4, 7.
                const Json& value = pairs[side == Side::Hot ? phase * 3 + other : other * 3 + phase];
                if (value.is_number() && value.get<double>() > 0.0 && value.get<double>() < 1e35) {
                    sum += value.get<double>();
                    ++count;
                }
            }
            // A phase with no usable pair keeps the value from the constant U or the defaults.
            if (count > 0) *byPhase[phase] = 2.0 * sum / count;
        }
    const Json& coefficients = Members(block, side == Side::Hot ? "hot_film_coefficients" : "cold_film_coefficients");
    // A short list sets only its leading phases, and an unusable entry leaves its phase as it was.
    for (std::size_t phase = 0; phase < 3 && phase < coefficients.size(); ++phase)
        if (coefficients[phase].is_number() && coefficients[phase].get<double>() > 0.0 &&
            coefficients[phase].get<double>() < 1e35)
            *byPhase[phase] = coefficients[phase].get<double>();
    for (const Json& rigorous : Members(block, "rigorous_sides"))
        if (Is(Text(rigorous, "side"), side == Side::Hot ? "HOT" : "COLD")) {
            // A rigorous side has a single coefficient, so it stands for all three phases; of
            // several matching entries the last usable one wins.
            const double h = Positive(rigorous, "film_coefficient");
            if (IsSet(h)) films = {h, h, h};
        }
    return films;
}

// Fills in what every stream needs. The caller still has to set either a method with its arguments
// or a reason for a straight segment, and may replace the default films. `duty` is a magnitude;
// the direction is in `side`.
PlannedStream Planned(std::string name, Side side, double tSupply, double tTarget, double duty)
{
    PlannedStream stream;
    stream.name = std::move(name);
    stream.side = side;
    stream.tSupply = tSupply;
    stream.tTarget = tTarget;
    stream.duty = duty;
    stream.films = qv::pinch::DefaultFilmCoefficients::For(side);
    return stream;
}

// A straight segment where the case cannot give the curve.
void StandIn(PlannedStream& stream, const char* why)
{
    // Marks the stream approximate as well. Streams that are straight because supply and target
    // are equal set only the reason, since nothing is lost there.
    stream.straightBecause = why;
    stream.approximate = true;
}

// Both temperatures and both pressures must be set before this is called. End 1 is the supply and
// end 2 the target. The braces build a JSON object because each element is a pair that starts with
// a string.
Json StreamCurveArgs(const EndState& from, const EndState& to, const std::string& fluid)
{
    return {{"bStreamId", fluid},
            {"dbTemp1", from.temperature},
            {"dbTemp2", to.temperature},
            {"dbPres1", from.pressure},
            {"dbPres2", to.pressure},
            {"PVFlashLow", 0},
            {"VFracLow", 0.0},
            {"PVFlashHi", 0},
            {"VFracHi", 0.0},
            {"saPropCalc", {0, 0, 0, 0, 0}}};
}

// Builds the plan in its constructor; afterwards Take is the one thing left to call.
class Planner {
public:
    Planner(const Json& flowsheet, double dtmin) : dtmin_(dtmin)
    {
        // Stores pointers into the caller's flowsheet, not copies. A repeated name keeps its last
        // stream.
        for (const Json& stream : Members(flowsheet, "streams")) streams_[Text(stream, "name")] = &stream;
        // Must precede the exchangers, which ask UtilitySide which of their sides is the utility's
        // own.
        for (const Json& utility : Members(flowsheet, "utilities")) AddUtility(utility);
        for (const Json& block : Members(flowsheet, "blocks")) {
            if (Is(Text(block, "type"), "HEATER")) AddHeater(block);
            // Called for every block whatever its type; one without machine stages adds nothing.
            AddIntercoolers(block);
        }
        for (const Json& block : Members(flowsheet, "exchangers")) AddExchanger(block);
        for (const Json& block : Members(flowsheet, "columns")) AddColumnBlock(block);
        // What the plant takes from each utility now.
        for (const PlannedUnit& unit : plan_.units) {
            auto it = utilityIndex_.find(unit.utility);
            // A unit whose utility was not indexed, such as a process exchanger or one on
            // electricity, counts towards no utility.
            if (it == utilityIndex_.end()) continue;
            // Starts unset and becomes a number with the first stream served, so an unused utility
            // stays distinct from one with a use of zero. Heaters of 2e6 and 3e6 on one utility
            // give 5e6.
            double& use = plan_.utilities[it->second].currentUse;
            for (const auto* side : {&unit.streams.hot, &unit.streams.cold})
                for (std::size_t i : *side) use = (IsSet(use) ? use : 0.0) + plan_.streams[i].duty;
        }
    }

    // Moves the plan out, so call it once.
    CasePlan Take() { return std::move(plan_); }

private:
    void LeaveOut(const std::string& block, const std::string& why) { plan_.leftOut.push_back(block + ": " + why); }

    void AddUtility(const Json& u);
    void AddHeater(const Json& block);
    void AddIntercoolers(const Json& block);
    void AddExchanger(const Json& block);
    void AddColumnBlock(const Json& block);
    void AddColumn(const Json& block, const Json& column, const std::string& prefix);

    // The end state of the streams of `role` (one stream, or several mixed:
    // their mass-flow-weighted temperature and lowest pressure).
    bool End(const Json& block, const char* role, EndState& state) const;
    // Returns the position in the plan. Units keep such positions rather than pointers because the
    // vector may reallocate as it grows.
    std::size_t AddStream(PlannedStream stream)
    {
        plan_.streams.push_back(std::move(stream));
        return plan_.streams.size() - 1;
    }
    void AddUnit(const std::string& block, const std::string& kind, std::vector<std::size_t> hot,
                 std::vector<std::size_t> cold, const std::string& utility)
    {
        plan_.units.push_back({block, kind, {std::move(hot), std::move(cold)}, utility});
    }
    // A stream served by a utility (or a process exchanger's side) made one unit of its own.
    void AddServed(const std::string& block, const std::string& kind, PlannedStream stream, const std::string& utility)
    {
        // Read before the stream is moved away on the next line.
        const Side side = stream.side;
        const std::size_t index = AddStream(std::move(stream));
        if (side == Side::Hot) AddUnit(block, kind, {index}, {}, utility);
        else AddUnit(block, kind, {}, {index}, utility);
    }
    // Gives nothing for an unknown utility; AddExchanger then treats the exchanger as one between
    // process streams.
    std::optional<Side> UtilitySide(const std::string& name) const
    {
        auto it = utilityIndex_.find(name);
        if (it == utilityIndex_.end()) return std::nullopt;
        return plan_.utilities[it->second].side;
    }

    double dtmin_;
    // Points into the flowsheet given to the constructor, which must stay alive and unchanged
    // while the planner reads it.
    std::map<std::string, const Json*> streams_;
    // Positions in plan_.utilities by name; they hold because utilities are only appended.
    std::map<std::string, std::size_t> utilityIndex_;
    CasePlan plan_;
};

void Planner::AddUtility(const Json& u)
{
    const std::string type = Text(u, "type");
    const double tIn = Positive(u, "inlet_temperature"), tOut = Positive(u, "outlet_temperature");
    if (Is(type, "ELECTRICITY") || !IsSet(tIn) || !IsSet(tOut)) return;  // not a heat carrier
    // The direction of its temperature, else of its vapour fraction, else its type.
    const double vIn = Known(u, "inlet_vapour_fraction"), vOut = Known(u, "outlet_vapour_fraction");
    Side side;
    // A utility that cools gives off heat and is therefore hot. Steam condensing at one
    // temperature, with a vapour fraction from 1 to 0, is settled by the next test.
    if (tIn != tOut) side = tIn > tOut ? Side::Hot : Side::Cold;
    else if (IsSet(vIn) && IsSet(vOut) && vIn != vOut) side = vIn > vOut ? Side::Hot : Side::Cold;
    else if (Is(type, "STEAM")) side = Side::Hot;
    else if (Is(type, "WATER") || Is(type, "REFRIGERATION")) side = Side::Cold;
    else return;

    qv::pinch::Utility utility;
    utility.name = Text(u, "name");
    utility.side = side;
    utility.tSupply = tIn;
    utility.tTarget = tOut;
    const double approach = Known(u, "min_approach_temperature");
    // The contribution is the utility's own approach less half of dtmin, and not below zero: with
    // dtmin 10, an approach of 12 gives 7 and one of 3 gives 0.
    if (IsSet(approach) && approach > 0.0) utility.dtCont = std::max(0.0, approach - dtmin_ / 2.0);
    // The price per joule, or per kilogram over the heat a kilogram carries;
    // kept per watt and hour.
    double price = Known(u, "energy_price");
    const double massPrice = Known(u, "mass_price"), perKilogram = Known(u, "heating_cooling_value");
    // A positive energy price wins; the mass price is used only without one. At 0.02 per kilogram
    // and 2e6 joules per kilogram the price is 1e-8 per joule, or 3.6e-5 per watt-hour after the
    // factor of 3600.
    if (!(IsSet(price) && price > 0.0) && IsSet(massPrice) && IsSet(perKilogram) && perKilogram > 0.0)
        price = massPrice / perKilogram;
    utility.price = IsSet(price) ? price * 3600.0 : 0.0;
    // Equal temperatures count as a change of phase even when no vapour fractions are given.
    const bool changesPhase = tIn == tOut || (IsSet(vIn) && IsSet(vOut) && vIn != vOut);
    const FilmCoefficients defaults =
        qv::pinch::DefaultFilmCoefficients::For(side == Side::Hot ? Side::Cold : Side::Hot);
    const double htc = Positive(u, "heat_transfer_coefficient");
    // A condensing hot utility or a boiling cold one has the coefficient of
    // that change of phase.
    utility.htc = IsSet(htc)     ? htc
                  : changesPhase ? qv::pinch::DefaultFilmCoefficients::For(side).twoPhase
                                 : defaults.liquid;
    // Taken before the push, so it is the position the new utility is about to get.
    utilityIndex_[utility.name] = plan_.utilities.size();
    plan_.utilities.push_back(utility);
}

// Returns false when no stream has the role, when a named stream is unknown, or when a temperature
// or the total flow is missing. `state` may be partly filled by then, so use it only after true.
bool Planner::End(const Json& block, const char* role, EndState& state) const
{
    double flow = 0.0, weighted = 0.0;
    int count = 0;
    for (const Json& member : Members(block, "streams")) {
        if (Text(member, "role") != role) continue;
        auto it = streams_.find(Text(member, "stream"));
        if (it == streams_.end()) return false;
        const Json& stream = *it->second;
        const double t = Positive(stream, "temperature"), p = Positive(stream, "pressure");
        if (!IsSet(t)) return false;
        // A stream without a flow weighs 1. Flows of 2 at 300 and 1 at 330 mix to (600 + 330) / 3
        // = 310.
        const double m = IsSet(Known(stream, "mass_flow")) ? Known(stream, "mass_flow") : 1.0;
        flow += m;
        weighted += m * t;
        state.pressure = IsSet(state.pressure) && IsSet(p) ? std::min(state.pressure, p) : p;
        if (count++ == 0) state.stream = it->first;
    }
    if (count == 0) return false;
    // Streams that all have zero flow have no mean, which makes the result false instead of
    // dividing by zero.
    state.temperature = flow > 0.0 ? weighted / flow : kUnset;
    if (count > 1) state.stream.clear();  // a mixture: no one stream has its composition
    return IsSet(state.temperature);
}

// Whether a stream of `side` runs the right way from `from` to `to`.
bool RunsRightWay(Side side, double from, double to) { return side == Side::Hot ? to <= from : to >= from; }

void Planner::AddHeater(const Json& block)
{
    const std::string name = Text(block, "name");
    const double duty = Known(block, "duty");
    // LeaveOut returns nothing, so this both records the reason and ends the method.
    if (!IsSet(duty)) return LeaveOut(name, "no duty");
    if (duty == 0.0) return;
    EndState in, out;
    if (!End(block, "FEED", in) || !End(block, "PRODUCT", out))
        return LeaveOut(name, "no feed or product stream with a temperature");
    // A positive duty heats the fluid, which makes it a cold stream; a duty of -5e5 becomes a hot
    // stream of 5e5.
    PlannedStream stream =
        Planned(name, duty > 0.0 ? Side::Cold : Side::Hot, in.temperature, out.temperature, std::abs(duty));
    // Equal temperatures pass this check and become a straight segment below.
    if (!RunsRightWay(stream.side, in.temperature, out.temperature))
        return LeaveOut(name, duty > 0.0 ? "its duty heats, but the outlet is colder than the inlet"
                                         : "its duty cools, but the outlet is warmer than the inlet");
    // The fluid of the curve: the feed, or the product where several feeds mix.
    const std::string fluid = !in.stream.empty() ? in.stream : out.stream;
    // The tests run in this order so that a curve is requested only with one fluid, two different
    // temperatures and two pressures.
    if (fluid.empty()) StandIn(stream, "several feeds and several products: no one fluid for the curve");
    else if (in.temperature == out.temperature) stream.straightBecause = "supply and target at one temperature";
    else if (!IsSet(in.pressure) || !IsSet(out.pressure)) StandIn(stream, "no pressure");
    else {
        stream.method = "ComputeStreamProp";
        stream.args = StreamCurveArgs(in, out, fluid);
    }
    AddServed(name, duty > 0.0 ? "heater" : "cooler", std::move(stream), Text(block, "utility"));
}

// The coolers between the stages of a multi-stage compressor: the gas (the
// feed's composition) from the stage's outlet to the cooler's outlet.
void Planner::AddIntercoolers(const Json& block)
{
    const std::string name = Text(block, "name");
    EndState feed;
    // The feed only supplies the composition. Without a single feed stream the coolers are still
    // planned from the stage temperatures, as approximate segments.
    const bool haveFeed = End(block, "FEED", feed) && !feed.stream.empty();
    for (const Json& stage : Members(block, "machine_stages")) {
        const std::string what = name + " stage " + std::to_string(stage.value("stage", 0)) + " cooler";
        const double duty = Known(stage, "cooler_duty");
        // A stage without a cooler is normal and is not reported as left out.
        if (!IsSet(duty) || duty == 0.0) continue;
        const EndState from{feed.stream, Positive(stage, "temperature"), Positive(stage, "pressure")};
        const EndState to{feed.stream, Positive(stage, "cooler_temperature"), Positive(stage, "cooler_pressure")};
        const Side side = duty < 0.0 ? Side::Hot : Side::Cold;
        if (!IsSet(from.temperature) || !IsSet(to.temperature) ||
            !RunsRightWay(side, from.temperature, to.temperature)) {
            LeaveOut(what, "no stage and cooler temperatures that agree with its duty");
            continue;
        }
        PlannedStream stream = Planned(what, side, from.temperature, to.temperature, std::abs(duty));
        if (!haveFeed) StandIn(stream, "no feed stream with the gas's composition");
        else if (from.temperature == to.temperature) stream.straightBecause = "supply and target at one temperature";
        else if (!IsSet(from.pressure) || !IsSet(to.pressure)) StandIn(stream, "no pressure");
        else {
            stream.method = "ComputeStreamProp";
            stream.args = StreamCurveArgs(from, to, feed.stream);
        }
        // The unit carries the block's name, so all coolers of one compressor share it; the stage
        // number is only in the stream's name.
        AddServed(name, side == Side::Hot ? "intercooler" : "interheater", std::move(stream), Text(stage, "utility"));
    }
}

void Planner::AddExchanger(const Json& block)
{
    const std::string name = Text(block, "name");
    struct ExchangerSide {
        std::string inlet, outlet;
        Side side;
        double duty;
    };
    std::vector<ExchangerSide> sides;
    // In this form each side has its own duty and there may be several hot or cold ones; in the
    // other form the shell and tube sides share the block's duty.
    if (block.contains("sides")) {
        for (const Json& s : Members(block, "sides"))
            sides.push_back({Text(s, "inlet"), Text(s, "outlet"), Is(Text(s, "side"), "HOT") ? Side::Hot : Side::Cold,
                             std::abs(Known(s, "duty"))});
    } else {
        const double duty = std::abs(Known(block, "duty"));
        for (const char* key : {"shell_side", "tube_side"})
            if (block.contains(key))
                for (const Json& s : Members(block, key))
                    sides.push_back({Text(s, "inlet"), Text(s, "outlet"),
                                     Is(Text(s, "side"), "HOT") ? Side::Hot : Side::Cold, duty});
    }
    if (sides.empty()) return LeaveOut(name, "no exchanger sides");
    // An exchanger on a utility serves only its process side.
    const std::string utility = Text(block, "utility");
    const std::optional<Side> utilitySide = UtilitySide(utility);
    // Collected here first, because a later side can still cause the whole exchanger to be left
    // out. Adding to the plan at once would leave streams there that belong to no unit.
    std::vector<PlannedStream> planned;
    for (const ExchangerSide& side : sides) {
        // On a hot utility such as steam the hot side is the utility itself. Planning it too would
        // count the heat on both sides.
        if (utilitySide && side.side == *utilitySide) continue;
        if (!IsSet(side.duty)) return LeaveOut(name, "no duty");
        if (side.duty == 0.0) continue;
        auto in = streams_.find(side.inlet), out = streams_.find(side.outlet);
        if (in == streams_.end() || out == streams_.end())
            return LeaveOut(name, std::string(side.side == Side::Hot ? "hot" : "cold") +
                                      " side without an inlet and an outlet stream");
        const EndState from{in->first, Positive(*in->second, "temperature"), Positive(*in->second, "pressure")};
        const EndState to{out->first, Positive(*out->second, "temperature"), Positive(*out->second, "pressure")};
        if (!IsSet(from.temperature) || !IsSet(to.temperature))
            return LeaveOut(name, "a side's stream has no temperature");
        if (!RunsRightWay(side.side, from.temperature, to.temperature))
            return LeaveOut(name, side.side == Side::Hot ? "its hot side warms" : "its cold side cools");
        PlannedStream stream = Planned(name + (side.side == Side::Hot ? " hot side" : " cold side"), side.side,
                                       from.temperature, to.temperature, side.duty);
        // Several sides can be hot or cold here, so the inlet's name tells them apart.
        if (block.contains("sides")) stream.name += " " + side.inlet;
        stream.films = ExchangerFilms(block, side.side);
        if (from.temperature == to.temperature) stream.straightBecause = "supply and target at one temperature";
        else if (!IsSet(from.pressure) || !IsSet(to.pressure)) StandIn(stream, "no pressure");
        else {
            stream.method = "ComputeStreamProp";
            stream.args = StreamCurveArgs(from, to, from.stream);
        }
        planned.push_back(std::move(stream));
    }
    // Reached with nothing planned when the sides are all the utility's own or have zero duty;
    // that is not an omission to report.
    if (planned.empty()) return;
    // Each process side becomes a heater or cooler unit of its own, which lets the sum over units
    // charge it to the utility.
    if (utilitySide) {
        for (PlannedStream& s : planned)
            AddServed(name, s.side == Side::Hot ? "cooler" : "heater", std::move(s), utility);
        return;
    }
    // Between process streams all sides stay in one unit with no utility, which keeps the record
    // of which streams exchange heat with each other.
    std::vector<std::size_t> hot, cold;
    for (PlannedStream& s : planned) (s.side == Side::Hot ? hot : cold).push_back(AddStream(std::move(s)));
    AddUnit(name, "exchanger", std::move(hot), std::move(cold), "");
}

void Planner::AddColumnBlock(const Json& block)
{
    const std::string name = Text(block, "name");
    // The column number enters the stream names only when there is more than one column to tell
    // apart.
    const bool several = Members(block, "columns").size() > 1;
    for (const Json& column : Members(block, "columns")) {
        const std::string number = std::to_string(column.value("column", 1));
        AddColumn(block, column, several ? name + " column " + number : name);
    }
}

// `prefix` only labels the streams; the units and the curve requests use the block's own name.
void Planner::AddColumn(const Json& block, const Json& column, const std::string& prefix)
{
    const std::string name = Text(block, "name");
    struct Stage {
        double temperature = kUnset, pressure = kUnset, duty = kUnset;
        std::string utility;
    };
    // Keyed by stage number, so gaps are allowed and a repeated number keeps its last entry.
    std::map<int, Stage> stages;
    for (const Json& s : Members(column, "stages"))
        stages[s.value("stage", 0)] = {Positive(s, "temperature"), Positive(s, "pressure"), Known(s, "duty"),
                                       Text(s, "utility")};
    const int count = column.value("stage_count", static_cast<int>(stages.size()));
    // Decides which end is stage 1: order 2 numbers from the bottom, anything else or no value
    // from the top.
    const bool fromTop = block.value("stage_order", 1) != 2;
    const int colNo = column.value("column", 1);
    // A stage that is not listed, including one past either end, gives an all-unset Stage. The
    // count test keeps the lookup from inserting it into the map, which is looped over later.
    auto stageAt = [&](int n) { return stages.count(n) ? stages[n] : Stage(); };
    auto usageAt = [&](const char* location) -> const Json* {
        for (const Json& usage : Members(column, "utility_usages"))
            if (Text(usage, "location") == location && Text(usage, "pumparound").empty()) return &usage;
        return nullptr;
    };
    // Stages whose duty already went to the condenser or reboiler, so that the loop over stages
    // does not count it again.
    std::vector<int> taken;

    // The condenser (a hot stream: the vapour rising into it, condensed) and
    // the reboiler (a cold stream: the liquid falling into it, boiled).
    struct End {
        const char* what;
        const char* dutyKey;
        const char* location;
        Side side;
        int defaultStage;
        int inward;  // towards the column's inside
        const char* phase;
    };
    // With 20 stages numbered from the top, the condenser is stage 1 looking in to 2 and the
    // reboiler stage 20 looking in to 19. Numbered from the bottom, they are 20 looking to 19 and
    // 1 looking to 2.
    const End ends[] = {
        {"condenser", "condenser_duty", "CONDENSER", Side::Hot, fromTop ? 1 : count, fromTop ? 1 : -1, "VAPOR"},
        {"reboiler", "reboiler_duty", "REBOILER", Side::Cold, fromTop ? count : 1, fromTop ? -1 : 1, "LIQUID"},
    };
    for (const End& end : ends) {
        const Json* usage = usageAt(end.location);
        const int stage = usage && usage->value("stage", -1) > 0 ? usage->value("stage", -1) : end.defaultStage;
        double duty = Known(column, end.dutyKey);
        // The column's own figure comes first, then the utility usage, then the stage's duty.
        if (!IsSet(duty) && usage) duty = Known(*usage, "duty");
        if (!IsSet(duty)) duty = stageAt(stage).duty;
        // A condenser must remove heat and a reboiler add it. With the other sign the stage is not
        // marked as taken, so its own duty can still be planned as a stage heater or cooler.
        if (!IsSet(duty) || duty == 0.0 || (end.side == Side::Hot) != (duty < 0.0)) continue;
        // Marked before the temperature check; otherwise a stage without a temperature would be
        // reported a second time by the loop over stages.
        taken.push_back(stage);
        const std::string what = prefix + " " + end.what;
        const Stage at = stageAt(stage), inside = stageAt(stage + end.inward);
        if (!IsSet(at.temperature)) {
            LeaveOut(what, "no stage temperature");
            continue;
        }
        // The fluid arrives at the temperature of the next stage inward. A condenser at 340 with
        // 355 inside runs from 355 to 340; if the inside were 335 it would run the wrong way, so
        // the heat is taken at 340 alone.
        const double supply = IsSet(inside.temperature) && RunsRightWay(end.side, inside.temperature, at.temperature)
                                  ? inside.temperature
                                  : at.temperature;
        PlannedStream stream = Planned(what, end.side, supply, at.temperature, std::abs(duty));
        const double pIn = IsSet(inside.pressure) ? inside.pressure : at.pressure;
        if (supply == at.temperature) stream.straightBecause = "supply and target at one temperature";
        else if (!IsSet(pIn) || !IsSet(at.pressure)) StandIn(stream, "no stage pressure");
        else {
            stream.method = "ComputeStagedUnitProp";
            stream.args = {{"bBlockId", name},
                           {"colNo", colNo},
                           {"fromStage", stage + end.inward},
                           {"VapOrLiq", end.phase},
                           {"ICStreamNo", 0},
                           {"bPAid", ""},
                           {"dbTemp1", supply},
                           {"dbTemp2", at.temperature},
                           {"dbPres1", pIn},
                           {"dbPres2", at.pressure},
                           {"PVFlashLow", 0},
                           {"VFracLow", 0.0},
                           {"PVFlashHi", 0},
                           {"VFracHi", 0.0},
                           {"saPropCalc", {0, 0, 0, 0, 0}}};
        }
        std::string utility = usage ? Text(*usage, "utility") : std::string();
        // The usage names the utility first; the stage's own entry is the fallback.
        if (utility.empty()) utility = at.utility;
        AddServed(name, end.what, std::move(stream), utility);
    }

    // Heat added or removed on other stages, at the stage's temperature.
    for (const auto& [number, stage] : stages) {
        if (!IsSet(stage.duty) || stage.duty == 0.0 || std::count(taken.begin(), taken.end(), number)) continue;
        const Side side = stage.duty > 0.0 ? Side::Cold : Side::Hot;
        const std::string what =
            prefix + " stage " + std::to_string(number) + (side == Side::Cold ? " heater" : " cooler");
        if (!IsSet(stage.temperature)) {
            LeaveOut(what, "no stage temperature");
            continue;
        }
        // Supply and target are the same, so this stream is a flat step, not a slope.
        PlannedStream stream = Planned(what, side, stage.temperature, stage.temperature, std::abs(stage.duty));
        stream.straightBecause = "heat on a stage is taken at the stage's temperature";
        AddServed(name, side == Side::Cold ? "stage heater" : "stage cooler", std::move(stream), stage.utility);
    }

    for (const Json& pa : Members(column, "pumparounds")) {
        const std::string id = Text(pa, "pumparound");
        const std::string what = prefix + " pumparound " + id;
        const double duty = Known(pa, "duty"), change = Known(pa, "temperature_change");
        const int draw = pa.value("draw_stage", 0);
        const Stage at = stageAt(draw);
        if (!IsSet(duty) || duty == 0.0) continue;
        // The change is a magnitude and must be positive; its direction comes from the sign of the
        // duty.
        if (!IsSet(at.temperature) || !IsSet(change) || change <= 0.0) {
            LeaveOut(what, "no draw temperature or temperature change");
            continue;
        }
        const Side side = duty < 0.0 ? Side::Hot : Side::Cold;
        // Drawn at 400 with a change of 30, the liquid returns at 370 when cooled and at 430 when
        // heated.
        const double target = side == Side::Hot ? at.temperature - change : at.temperature + change;
        PlannedStream stream = Planned(what, side, at.temperature, target, std::abs(duty));
        // One pressure serves both ends: the pumparound's own, else that of its draw stage.
        const double pressure = IsSet(Positive(pa, "pressure")) ? Positive(pa, "pressure") : at.pressure;
        if (!IsSet(pressure)) StandIn(stream, "no pressure");
        else {
            stream.method = "ComputeStagedUnitProp";
            stream.args = {{"bBlockId", name},
                           {"colNo", colNo},
                           {"fromStage", draw},
                           {"VapOrLiq", "LIQUID"},
                           {"ICStreamNo", 0},
                           {"bPAid", id},
                           {"dbTemp1", at.temperature},
                           {"dbTemp2", target},
                           {"dbPres1", pressure},
                           {"dbPres2", pressure},
                           {"PVFlashLow", 0},
                           {"VFracLow", 0.0},
                           {"PVFlashHi", 0},
                           {"VFracHi", 0.0},
                           {"saPropCalc", {0, 0, 0, 0, 0}}};
        }
        AddServed(name, "pumparound", std::move(stream), Text(pa, "utility"));
    }

    // A side stripper's reboiler boils within the few kelvin between its two
    // lowest stages; the interface has no curve for a stripper's stages.
    for (const Json& stripper : Members(column, "side_strippers")) {
        const std::string what = prefix + " stripper " + Text(stripper, "stripper") + " reboiler";
        const double duty = Known(stripper, "reboiler_duty");
        if (!IsSet(duty) || duty <= 0.0) continue;
        const double above = Positive(stripper, "temperature_above_bottom"),
                     bottom = Positive(stripper, "bottom_temperature");
        if (!IsSet(bottom)) {
            LeaveOut(what, "no bottom temperature");
            continue;
        }
        // A stage above that is hotter than the bottom would make a cold stream cool down, so the
        // bottom temperature then serves as supply too. With 395 above and 400 below, the stream
        // runs from 395 to 400.
        const double supply = IsSet(above) && above <= bottom ? above : bottom;
        PlannedStream stream = Planned(what, Side::Cold, supply, bottom, duty);
        // The liquid boils over the whole range, so the two-phase coefficient applies whichever
        // phase is looked up.
        stream.films.liquid = stream.films.vapour = stream.films.twoPhase;
        stream.straightBecause = "the reboiler of a side stripper boils between its two lowest stages";
        AddServed(name, "side-stripper reboiler", std::move(stream), Text(stripper, "utility"));
    }
}

}  // namespace

// The planner lives only for this expression, so its pointers into the flowsheet are gone when the
// plan is returned.
CasePlan PlanCaseStreams(const Json& flowsheet, double dtmin) { return Planner(flowsheet, dtmin).Take(); }

}  // namespace qvclient
