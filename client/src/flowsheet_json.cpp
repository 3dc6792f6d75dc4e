/*
 * Builds a structured flowsheet from a stream of recorded automation calls. The table kFilings
 * says, for each dispid and kind, which object a call belongs to, where inside it the arguments go
 * and under which field names. Add finds the row, finds or creates the owning object and files the
 * fields; Result then sorts the objects into lists by category. The order of calls matters: later
 * values replace earlier ones, aliases depend on a type filed before, and a reset call discards
 * what was gathered so far.
 */
#include "flowsheet_json.h"

#include <algorithm>
#include <array>

namespace qvclient {
namespace {

using Owner = FlowsheetBuilder::Owner;
using Category = FlowsheetBuilder::Category;

// Where inside the owner a call's fields go.
enum class Scope { Object, Column, Stage };
// Merge sets the fields on the scoped object (or its sub-object `list`);
// Append adds a new item of the fields to its list `list`.
enum class Action { Merge, Append };

// One row of the table: a call is matched by dispid and kind together, and the remaining members
// steer Scoped and File.
struct Filing {
    DISPID dispid;
    const char* kind;  // "method" or "put"
    Owner owner;
    // Index of the argument naming the owner. It is mostly 0, but dispids 124 and 125 give the
    // utility first and the block second. The flowsheet rows hold -1, which is never read, because
    // Add files them without looking up an object.
    int ownerArg;
    Scope scope;
    Action action;
    // Null with Merge means the fields go straight onto the scoped object. Append needs a name
    // here, since File uses it as the member key.
    const char* list;
    Category category;
    // Field names of the arguments in call order; null skips an argument.
    std::array<const char*, 16> fields;
    // Read only for the Column and Stage scopes. Dispid 125 overrides it with 2, because its
    // column number follows the utility and the block.
    int columnArg = 1;
    // Read only for the Stage scope.
    int stageArg = 2;
    // The heat or work stream the call names, filed as an energy stream.
    int energyStreamArg = -1;
};

using O = Owner;
using S = Scope;
using A = Action;
using C = Category;
// Keeps the table narrow. It means "no list" in the list position and "skip this argument" among
// the field names.
constexpr const char* _ = nullptr;

// The server's "not available".
constexpr double kNotAvailable = 1e35;

// Example: dispid 60 with the arguments ["E1", 1, "S2"] appends {"role": 1, "stream": "S2"} to the
// "streams" list of block E1; argument 0 is skipped because it only names the owner. Unfilled
// places of `fields` are null, so surplus arguments are dropped. A row's position in `fields` must
// match the argument order of the call, including a null for each skipped argument.
constexpr Filing kFilings[] = {
    {1, "put", O::Flowsheet, -1, S::Object, A::Merge, _, C::None, {"source_program"}},
    {4, "put", O::Flowsheet, -1, S::Object, A::Merge, _, C::None, {"case"}},
    // Blocks.
    {58,
     "method",
     O::Block,
     0,
     S::Object,
     A::Merge,
     _,
     C::None,
     {_, "type", "feed_count", "product_count", "duty", "utility", "curve_count"}},
    {119, "method", O::Block, 0, S::Object, A::Merge, _, C::None, {_, "id"}},
    {141, "method", O::Block, 0, S::Object, A::Merge, _, C::None, {_, "description", "status"}},
    {73, "put", O::Block, 0, S::Object, A::Merge, _, C::None, {_, "feed_count"}},
    {74, "put", O::Block, 0, S::Object, A::Merge, _, C::None, {_, "product_count"}},
    {75, "put", O::Block, 0, S::Object, A::Merge, _, C::None, {_, "duty"}},
    {76, "put", O::Block, 0, S::Object, A::Merge, _, C::None, {_, "utility"}},
    {124, "method", O::Block, 1, S::Object, A::Append, "utility_usages", C::None, {"utility", _, "duty", "usage"}},
    {60, "method", O::Block, 0, S::Object, A::Append, "streams", C::None, {_, "role", "stream"}},
    {59,
     "method",
     O::Block,
     0,
     S::Object,
     A::Append,
     "energy_streams",
     C::None,
     {_, "stream", "source", "destination", "direction", "kind", "value"},
     1,
     2,
     1},
    {140,
     "method",
     O::Block,
     0,
     S::Object,
     A::Append,
     "machine_stages",
     C::None,
     {_, _, _, "stage_count", "stage", "temperature", "pressure", "cooler_temperature", "cooler_pressure",
      "cooler_duty", "utility", "usage"}},
    // Staged blocks.
    {40,
     "method",
     O::Block,
     0,
     S::Object,
     A::Merge,
     _,
     C::Column,
     {_, "type", "column_count", "connect_stream_count", "stage_order"}},
    {51,
     "method",
     O::Block,
     0,
     S::Column,
     A::Merge,
     _,
     C::Column,
     {_, _, "stage_count", "condenser_curve_count", "reboiler_curve_count", "condenser_duty", "reboiler_duty"}},
    {68, "method", O::Block, 0, S::Stage, A::Merge, _, C::Column, {_, _, _, "pressure", "temperature", "duty"}},
    {169, "method", O::Block, 0, S::Stage, A::Merge, _, C::Column, {_, _, _, "vapour_mass_flow", "liquid_mass_flow"}},
    {94, "put", O::Block, 0, S::Stage, A::Merge, _, C::Column, {_, _, _, "pressure"}},
    {99, "put", O::Block, 0, S::Stage, A::Merge, _, C::Column, {_, _, _, "utility"}},
    {67, "method", O::Block, 0, S::Column, A::Append, "stage_streams", C::Column, {_, _, "stage", "role", "stream"}},
    {61,
     "method",
     O::Block,
     0,
     S::Column,
     A::Append,
     "stage_energy_streams",
     C::Column,
     {_, _, "stage", "stream", "source", "destination", "direction", "kind", "value"},
     1,
     2,
     3},
    {126,
     "method",
     O::Block,
     0,
     S::Column,
     A::Append,
     "side_strippers",
     C::Column,
     {_, _, "stripper", "stage_count", "draw_stage", "return_stage", "temperature_above_bottom",
      "pressure_above_bottom", "bottom_temperature", "bottom_pressure", "reboiler_duty", "liquid_flow_above_bottom",
      "steam_stream", "utility", "product_stream"}},
    {69,
     "method",
     O::Block,
     0,
     S::Column,
     A::Append,
     "decanters",
     C::Column,
     {_, _, "return_stage", "decanter_stage", "temperature", "duty", "flow"}},
    {137,
     "method",
     O::Block,
     0,
     S::Column,
     A::Append,
     "pumparounds",
     C::Column,
     {_, _, "pumparound", "return_stage", "draw_stage", "temperature_change", "duty", "mole_flow", "draw_phase",
      "curve_count", "pressure", "utility"}},
    {125,
     "method",
     O::Block,
     1,
     S::Column,
     A::Append,
     "utility_usages",
     C::Column,
     {"utility", _, _, "stage", "connect_stream", "pumparound", "location", "duty", "usage"},
     2},
    {158,
     "method",
     O::Block,
     0,
     S::Column,
     A::Merge,
     "thermosyphon_reboiler",
     C::Column,
     {_, _, "reboiler_type", "flow_specification", "outlet_specification", "spec_value", "mass_flow", "mole_flow",
      "standard_volume_flow", "outlet_pressure", "outlet_temperature", "outlet_vapour_fraction"}},
    {41,
     "method",
     O::Block,
     0,
     S::Object,
     A::Append,
     "connect_streams",
     C::Column,
     {_, "stream_number", "source_column", "source_stage", "destination_column", "destination_stage", _, "flow",
      "source_stage_temperature", "source_stage_pressure", "vapour_flag", "duty", "temperature", "pressure",
      "vapour_fraction", "curve_count"}},
    // Exchangers.
    {65, "method", O::Block, 0, S::Object, A::Append, "sides", C::Exchanger, {_, "inlet", "outlet", "side", "duty"}},
    {103, "put", O::Block, 0, S::Object, A::Append, "shell_side", C::Exchanger, {_, "inlet", "outlet", "side"}},
    {104, "put", O::Block, 0, S::Object, A::Append, "tube_side", C::Exchanger, {_, "inlet", "outlet", "side"}},
    {174, "put", O::Block, 0, S::Object, A::Merge, _, C::Exchanger, {_, "hot_side_location"}},
    {155, "put", O::Block, 0, S::Object, A::Merge, _, C::Exchanger, {_, "cold_column_pressure"}},
    {151,
     "method",
     O::Block,
     0,
     S::Object,
     A::Merge,
     "sizing",
     C::Exchanger,
     {_, "mode", "program_mode", "u_option", "u_value", "shells_in_series", "shells_in_parallel"}},
    {152, "method", O::Block, 0, S::Object, A::Merge, _, C::Exchanger, {_, "phase_u_values"}},
    {153, "method", O::Block, 0, S::Object, A::Merge, _, C::Exchanger, {_, "hot_film_coefficients"}},
    {154, "method", O::Block, 0, S::Object, A::Merge, _, C::Exchanger, {_, "cold_film_coefficients"}},
    {115,
     "method",
     O::Block,
     0,
     S::Object,
     A::Merge,
     "rigorous",
     C::Exchanger,
     {_, "input_file", "create_file", "unit_set"}},
    {116,
     "method",
     O::Block,
     0,
     S::Object,
     A::Append,
     "rigorous_sides",
     C::Exchanger,
     {_, "side", "save_stream", "save_curve", "fouling", "film_coefficient", "pressure_factor"}},
    {117,
     "method",
     O::Block,
     0,
     S::Object,
     A::Append,
     "rigorous_convergence",
     C::Exchanger,
     {_, "side", _, "max_iterations", "tolerance"}},
    {121, "method", O::Block, 0, S::Object, A::Merge, "rigorous", C::Exchanger, {_, "design_mode"}},
    {122,
     "method",
     O::Block,
     0,
     S::Object,
     A::Merge,
     "rigorous",
     C::Exchanger,
     {_, "design_spec_kind", "design_spec_value"}},
    // Streams.
    {35,
     "method",
     O::Stream,
     0,
     S::Object,
     A::Merge,
     _,
     C::None,
     {_, "source", "destination", "temperature", "pressure", "vapour_fraction", "mass_enthalpy", _, "mass_flow", _,
      "molecular_weight"}},
    {120, "method", O::Stream, 0, S::Object, A::Merge, _, C::None, {_, "id"}},
    {142, "put", O::Stream, 0, S::Object, A::Merge, _, C::None, {_, "total_mass_flow"}},
    {167, "method", O::Stream, 0, S::Object, A::Merge, _, C::None, {_, "substream_mass_flows", "substream_densities"}},
    {82, "put", O::Stream, 0, S::Object, A::Merge, _, C::None, {_, "class"}},
    // Utilities.
    {123,
     "method",
     O::Utility,
     0,
     S::Object,
     A::Merge,
     _,
     C::None,
     {_, "type", _, "inlet_temperature", "inlet_pressure", "inlet_vapour_fraction", "inlet_phase", "outlet_temperature",
      "outlet_pressure", "outlet_vapour_fraction", "outlet_phase", "heating_cooling_value", "energy_price",
      "mass_price"}},
    {149,
     "method",
     O::Utility,
     0,
     S::Object,
     A::Merge,
     _,
     C::None,
     {_, "energy_analysis_option", "heat_transfer_coefficient", "viscosity", "conductivity", "density"}},
    {159, "method", O::Utility, 0, S::Object, A::Merge, _, C::None, {_, "min_approach_temperature"}},
};

// The calls that register an object; anything else only names it.
constexpr DISPID kRegistering[] = {58, 40, 35, 123};
// Add handles this one before the table lookup, as it has no row of its own.
constexpr DISPID kResetExtract = 21;
constexpr DISPID kSetBlockId = 119;

// The kind has to match as well: dispid 58 recorded as a "put" finds nothing. A null result tells
// Add to ignore the call.
const Filing* FindFiling(DISPID dispid, const std::string& kind)
{
    for (const Filing& f : kFilings)
        if (f.dispid == dispid && kind == f.kind) return &f;
    return nullptr;
}

// The item of `list` in `parent` whose `key` equals `value`, created when absent.
Json& Keyed(Json& parent, const char* list, const char* key, const Json& value)
{
    // Indexing creates a null member when the list is absent, which the next line turns into an
    // array.
    Json& items = parent[list];
    if (!items.is_array()) items = Json::array();
    for (Json& item : items)
        if (item[key] == value) return item;
    items.push_back(Json{{key, value}});
    // The reference stays valid only until `items` grows again, because the array may then move
    // its elements.
    return items.back();
}

// An index out of range, including -1, gives null instead of failing. A call that lacks its owner
// argument is thus filed under an object whose name is null.
Json Arg(const Json& args, int i) { return i >= 0 && i < static_cast<int>(args.size()) ? args[i] : Json(); }

// Walks from the owner down to the place the row asks for, creating columns and stages on the way.
// Dispid 68 with the arguments ["C1", 1, 5, ...] leads to the item with "stage" 5 in the "stages"
// list of the item with "column" 1 in C1's "columns". Adding to a column's stages leaves the
// column itself where it is, so the references taken here hold.
Json& Scoped(Json& owner, const Filing& f, const Json& args)
{
    if (f.scope == Scope::Object) return owner;
    Json& column = Keyed(owner, "columns", "column", Arg(args, f.columnArg));
    if (f.scope == Scope::Column) return column;
    return Keyed(column, "stages", "stage", Arg(args, f.stageArg));
}

// A value as the flowsheet shows it: "not available" (1e35 and above) as null,
// also inside number lists.
Json Shown(const Json& value)
{
    // Only reals are tested, so an integer is kept as it is, and so is a large negative real.
    if (value.is_number_float() && value.get<double>() >= kNotAvailable) return nullptr;
    if (!value.is_array()) return value;
    Json items = Json::array();
    for (const Json& item : value) items.push_back(Shown(item));
    return items;
}

// Names the arguments by the row's fields and stores them on the target. Append keeps one item for
// each call, even for identical calls; Merge overwrites fields of the same name and leaves the
// others alone.
void File(Json& target, const Filing& f, const Json& args)
{
    Json fields = Json::object();
    // Stops at the shorter of the two: missing arguments leave their fields out, and arguments
    // beyond the sixteenth are ignored.
    for (std::size_t i = 0; i < args.size() && i < f.fields.size(); ++i)
        if (f.fields[i]) fields[f.fields[i]] = Shown(args[i]);
    if (f.action == Action::Append) {
        Json& items = target[f.list];
        if (!items.is_array()) items = Json::array();
        items.push_back(std::move(fields));
        return;
    }
    // With a list name the fields go into a sub-object, which starts as null and becomes an object
    // at the first field. So dispids 115, 121 and 122 all add to the same "rigorous" object.
    // Without a name they land on the target: a "duty" from dispid 75 replaces the one dispid 58
    // gave.
    Json& into = f.list ? target[f.list] : target;
    for (auto& field : fields.items()) into[field.key()] = field.value();
}

// A block with no type yet compares null with the text and is no connector.
bool IsConnector(const Json& block) { return block.value("type", Json()) == "CONNECT"; }

}  // namespace

// Returns the position of the named object, creating it at the end when it is new. Positions are
// handed out and stored instead of references, because `items` may move its elements as it grows.
std::size_t FlowsheetBuilder::Objects::Find(const Json& name)
{
    // The JSON text serves as the key, so the text "1" and the number 1 remain different names.
    const std::string key = JsonKey(name);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    // Aliases come second, so an object's own name wins over an alias with the same text.
    it = aliases.find(key);
    if (it != aliases.end()) return it->second;
    // The three vectors must grow together, since one position describes the same object in each
    // of them.
    items.push_back(Json{{"name", name}});
    // Stays false until Add sees a registering call, so an object that was merely mentioned can be
    // told apart.
    registered.push_back(false);
    categories.push_back(Category::None);
    return index[key] = items.size() - 1;
}

// Owner::Flowsheet would fall through to the blocks, so Add has to deal with it before calling
// this.
FlowsheetBuilder::Objects& FlowsheetBuilder::Of(Owner owner)
{
    if (owner == Owner::Stream) return streams_;
    if (owner == Owner::Utility) return utilities_;
    return blocks_;
}

// Files one call. The steps depend on each other: the owner must exist before its fields are
// filed, and the alias test reads the type from the filed fields.
void FlowsheetBuilder::Add(const Json& record)
{
    // A record without a dispid gets 0, which matches no row and is ignored.
    const DISPID dispid = record.value("dispid", 0);
    const Json args = record.value("args", Json::array());
    // Replaces the whole builder: objects, aliases and the flowsheet's own fields all go, so
    // Result shows only what follows the last reset.
    if (dispid == kResetExtract) {
        *this = FlowsheetBuilder();
        return;
    }
    const Filing* f = FindFiling(dispid, record.value("kind", std::string()));
    // Leaves before Find, so a call that is not filed creates no object.
    if (!f || !args.is_array()) return;
    if (f->owner == Owner::Flowsheet) {
        File(flowsheet_, *f, args);
        return;
    }
    Objects& objects = Of(f->owner);
    // Creates the owner even when this call is not a registering one; Result then marks it with
    // "registered": false.
    const std::size_t at = objects.Find(Arg(args, f->ownerArg));
    if (std::find(std::begin(kRegistering), std::end(kRegistering), dispid) != std::end(kRegistering))
        objects.registered[at] = true;
    // A column block stays a column; exchanger calls mark a plain unit.
    if (f->category != Category::None && objects.categories[at] != Category::Column)
        objects.categories[at] = f->category;
    // The reference into objects.items is safe to hold during this line, as neither Scoped nor
    // File adds an object to that vector.
    File(Scoped(objects.items[at], *f, args), *f, args);
    // Works only when the type arrived earlier. If block "X" has type "CONNECT" and then gets the
    // id "P1", later calls naming "P1" reach X, unless an object named "P1" already exists.
    if (dispid == kSetBlockId && IsConnector(objects.items[at])) objects.aliases[JsonKey(Arg(args, 1))] = at;
    if (f->energyStreamArg >= 0) {
        const std::size_t stream = streams_.Find(Arg(args, f->energyStreamArg));
        // Being named in such a call is enough to count as registered; no separate registering
        // call is needed.
        streams_.registered[stream] = true;
        // Set whatever the category was before, which moves a stream from "streams" to
        // "energy_streams" even if dispid 35 had described it earlier.
        streams_.categories[stream] = Category::Energy;
    }
}

// Sorts copies of the objects into lists and leaves the builder unchanged, so it can be called
// again after further calls to Add. The lists appear even when empty.
Json FlowsheetBuilder::Result() const
{
    // The flowsheet's own fields come first, as the members keep their insertion order.
    Json result = flowsheet_;
    // `keep` receives a position, not an item, because the category and the registered flag sit in
    // vectors beside the items.
    auto list = [](const Objects& objects, auto keep) {
        Json items = Json::array();
        for (std::size_t i = 0; i < objects.items.size(); ++i) {
            if (!keep(i)) continue;
            Json item = objects.items[i];
            // Written only when false; an item without the member was registered.
            if (!objects.registered[i]) item["registered"] = false;
            items.push_back(std::move(item));
        }
        return items;
    };
    // `c` is captured by value, because the returned lambda outlives the parameter of the one that
    // made it.
    auto stream = [&](Category c) { return [&, c](std::size_t i) { return streams_.categories[i] == c; }; };
    auto category = [&](Category c, bool connector) {
        return [&, c, connector](std::size_t i) {
            return blocks_.categories[i] == c && IsConnector(blocks_.items[i]) == connector;
        };
    };
    result["streams"] = list(streams_, stream(Category::None));
    result["energy_streams"] = list(streams_, stream(Category::Energy));
    result["utilities"] = list(utilities_, [](std::size_t) { return true; });
    // Plain blocks and connectors share Category::None and are told apart only by their type.
    result["blocks"] = list(blocks_, category(Category::None, false));
    result["exchangers"] = list(blocks_, category(Category::Exchanger, false));
    result["columns"] = list(blocks_, category(Category::Column, false));
    result["connectors"] = list(blocks_, category(Category::None, true));
    return result;
}

}  // namespace qvclient
