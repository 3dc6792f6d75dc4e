/*
 * Reads stream and utility tables from comma-separated text into a problem, and writes them back.
 * A TableReader checks the header and units row and keeps the data rows; for each of these a
 * RowValues converts the cells to the table's units, and AddStreamRow or AddUtilityRow builds the
 * stream or utility. The reader also holds the first error found. ReadStreamTable must run before
 * ReadUtilityTable on the same table: it clears the table and sets the temperature and heat-flow
 * units that utilities are converted to.
 */
#include "qv/pinch/stream_csv.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <span>

#include "csv_text.h"

namespace qv::pinch {
namespace {

enum class Kind { Text, Temperature, Difference, HeatFlow, Htc, Price };

struct ColumnSpec {
    const char* name;
    Kind kind;
    bool required;
};

// The order here is the order of the written columns: WriteStreamTable spells out its units row
// and cells by hand and must be changed along with it. A file being read may order its columns
// freely.
constexpr ColumnSpec kStreamColumns[] = {
    {"zone", Kind::Text, false},
    {"name", Kind::Text, true},
    {"t_supply", Kind::Temperature, true},
    {"t_target", Kind::Temperature, true},
    {"heat_flow", Kind::HeatFlow, true},
    {"dt_cont", Kind::Difference, false},
    {"htc", Kind::Htc, false},
};
// WriteUtilityTable depends on this order in the same way.
constexpr ColumnSpec kUtilityColumns[] = {
    {"name", Kind::Text, true},
    {"type", Kind::Text, true},
    {"t_supply", Kind::Temperature, true},
    {"t_target", Kind::Temperature, true},
    {"dt_cont", Kind::Difference, false},
    {"price", Kind::Price, false},
    {"htc", Kind::Htc, false},
    {"heat_flow", Kind::HeatFlow, false},
};

const char* UnitChoices(Kind kind)
{
    switch (kind) {
        case Kind::Temperature:
            return "°C, degC, C or K";
        case Kind::Difference:
            return "K";
        case Kind::HeatFlow:
            return "W, kW or MW";
        case Kind::Htc:
            return "W/m2/K or kW/m2/K";
        case Kind::Price:
            return "CURRENCY/ENERGY, e.g. $/MWh or EUR/GJ";
        case Kind::Text:
            break;
    }
    return "";
}

// A column's unit as the units row states it.
struct ColumnUnit {
    bool given = false;
    std::string text;
    TemperatureUnit temperature = TemperatureUnit::Kelvin;
    double scale = 1.0;  // W per heat-flow unit, W/m2/K per htc unit, joules per price energy unit
    std::string currency;
};

// Records the text before judging it, so given means that the cell held something, not that the
// unit was understood; the caller reports a false return.
bool ParseUnit(Kind kind, const std::string& text, ColumnUnit& unit)
{
    unit.text = text;
    unit.given = true;
    switch (kind) {
        case Kind::Text:
            return true;
        case Kind::Temperature:
            return ParseTemperatureUnit(text, unit.temperature);
        case Kind::Difference:
            return ParseDifferenceUnit(text);
        case Kind::HeatFlow:
            return (unit.scale = HeatFlowScale(text)) > 0.0;
        case Kind::Htc:
            return (unit.scale = HtcScale(text)) > 0.0;
        case Kind::Price:
            return ParsePriceUnit(text, unit.currency, unit.scale);
    }
    return false;
}

// Ignores case in a only, so b must be lower case: T_Supply matches t_supply. Lengths must agree
// as well, so a prefix does not match.
bool SameName(const std::string& a, const char* b)
{
    // tolower is undefined for negative values, which a plain char can have for bytes outside
    // ASCII; hence the cast.
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
}

// A table's header, units and data rows, and the first problem found in them.
class TableReader {
public:
    // The specs are not copied; the reader must not outlive the array they come from.
    TableReader(std::string source, std::span<const ColumnSpec> specs) : source_(std::move(source)), specs_(specs) {}

    bool Open(const std::string& text);
    const std::vector<CsvRow>& rows() const { return data_; }
    // Works for any column in the specs once Open has succeeded, present in the file or not; any
    // other name makes at() throw.
    const ColumnUnit& UnitOf(const char* name) const { return units_.at(name); }

    std::string Text(const CsvRow& row, const char* name) const
    {
        auto it = index_.find(name);
        return it == index_.end() || it->second >= row.cells.size() ? std::string() : row.cells[it->second];
    }
    // The number in the column's own unit; none when the cell is empty.
    std::optional<double> Number(const CsvRow& row, const char* name);
    // Keeps the first error only, so checks can go on with fallback values without hiding the real
    // cause. The text reads like streams.csv:4: column htc: must be positive.
    void Fail(std::size_t line, const std::string& message)
    {
        if (error_.empty()) error_ = source_ + ":" + std::to_string(line) + ": " + message;
    }
    void Fail(const CsvRow& row, const char* name, const std::string& message)
    {
        Fail(row.line, std::string("column ") + name + ": " + message);
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::string source_;
    std::span<const ColumnSpec> specs_;
    std::vector<CsvRow> data_;
    std::map<std::string, std::size_t> index_;
    std::map<std::string, ColumnUnit> units_;
    std::size_t unitsLine_ = 0;
    std::string error_;
};

// Takes header, units and data in that order and must succeed before values are asked for. Header
// problems end it early, as the later steps rely on index_; unit and row problems are recorded and
// the rest is still read.
bool TableReader::Open(const std::string& text)
{
    std::vector<CsvRow> rows;
    std::size_t badLine = 0;
    if (!SplitCsv(text, rows, badLine)) {
        Fail(badLine, "a quoted cell is not closed");
        return false;
    }
    if (rows.empty()) {
        error_ = source_ + ": needs a header row of column names and a row of units";
        return false;
    }
    const CsvRow& header = rows[0];
    // index_ maps each known name to its position in this file, which is what lets columns come in
    // any order.
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
        auto spec = std::find_if(specs_.begin(), specs_.end(),
                                 [&](const ColumnSpec& s) { return SameName(header.cells[i], s.name); });
        std::string known;
        for (const ColumnSpec& s : specs_) known += std::string(known.empty() ? "" : ", ") + s.name;
        if (spec == specs_.end())
            Fail(header.line, "unknown column \"" + header.cells[i] + "\" (columns: " + known + ")");
        else if (index_.count(spec->name)) Fail(header.line, std::string("column ") + spec->name + " appears twice");
        else index_[spec->name] = i;
    }
    if (rows.size() < 2) Fail(header.line, "needs a row of units after the header");
    if (!ok()) return false;
    const CsvRow& units = rows[1];
    unitsLine_ = units.line;
    for (const ColumnSpec& spec : specs_) {
        auto it = index_.find(spec.name);
        if (it == index_.end()) {
            if (spec.required) Fail(header.line, std::string("no column ") + spec.name);
            // Naming the entry creates it with default values, so UnitOf finds a column that the
            // file leaves out.
            units_[spec.name];
            continue;
        }
        const std::string unit = it->second < units.cells.size() ? units.cells[it->second] : std::string();
        ColumnUnit& parsed = units_[spec.name];
        if (spec.kind == Kind::Text || unit.empty()) {
            // An optional column may lack a unit as long as it has no values; Number catches the
            // case where it has.
            if (spec.kind != Kind::Text && spec.required)
                Fail(units.line, std::string("column ") + spec.name +
                                     ": no unit (the second row gives the units: " + UnitChoices(spec.kind) + ")");
            continue;
        }
        if (!ParseUnit(spec.kind, unit, parsed))
            Fail(units.line, std::string("column ") + spec.name + ": unit \"" + unit + "\" is not " +
                                 UnitChoices(spec.kind) + " (the second row gives the units)");
    }
    for (std::size_t r = 2; r < rows.size(); ++r) {
        CsvRow& row = rows[r];
        // Extra cells are an error even when empty; a shorter row is filled up with empty cells
        // below.
        if (row.cells.size() > header.cells.size())
            Fail(row.line, std::to_string(row.cells.size()) + " cells, but the header names " +
                               std::to_string(header.cells.size()) + " columns");
        row.cells.resize(header.cells.size());
        data_.push_back(std::move(row));
    }
    return ok();
}

std::optional<double> TableReader::Number(const CsvRow& row, const char* name)
{
    const std::string text = Text(row, name);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    // The whole cell must be used up: 12 kW stops after 12 and fails. from_chars ignores the
    // locale, so the decimal sign is a point everywhere; it accepts inf and nan, which the
    // isfinite test turns away.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        Fail(row, name, "\"" + text + "\" is not a number");
        return std::nullopt;
    }
    if (!units_.at(name).given) {
        Fail(unitsLine_, std::string("column ") + name + ": values are given but no unit");
        return std::nullopt;
    }
    return value;
}

// Converts the values of one row into the table's units, checking each.
class RowValues {
public:
    // Holds references only; reader, row and units must live as long as this object.
    RowValues(TableReader& reader, const CsvRow& row, const TableUnits& base) : reader_(reader), row_(row), base_(base)
    {}

    std::string Text(const char* name) const { return reader_.Text(row_, name); }
    void Fail(const char* name, const std::string& message) { reader_.Fail(row_, name, message); }

    // A temperature in the table's unit; 0 (after an error) when missing.
    double Temperature(const char* name)
    {
        const ColumnUnit& unit = reader_.UnitOf(name);
        const std::optional<double> value = Required(name);
        if (!value) return 0.0;
        if (*value < AbsoluteZero(unit.temperature)) Fail(name, "below absolute zero");
        // Each temperature column may have its own unit; the result is in the one that the stream
        // table's t_supply names.
        return ConvertTemperature(*value, unit.temperature, base_.temperature);
    }
    // Goes through watts: 2 in a column of MW becomes 2 * 1000000 / 1000 = 2000 in a table kept in
    // kW. Zero is refused only where a value is required; an absent one gives the fallback.
    double HeatFlow(const char* name, double fallback, bool required)
    {
        const std::optional<double> value = required ? Required(name) : reader_.Number(row_, name);
        if (!value) return fallback;
        if (*value < 0.0 || (required && *value == 0.0))
            Fail(name, required ? "must be positive" : "must not be negative");
        return *value * reader_.UnitOf(name).scale / base_.wattsPerHeatUnit();
    }
    // An empty cell gives kUnset rather than 0, because 0 is a valid contribution while
    // Contribution replaces an unset one by half of dtmin.
    double Difference(const char* name)
    {
        const std::optional<double> value = reader_.Number(row_, name);
        if (value && *value < 0.0) Fail(name, "must not be negative");
        return value ? *value : kUnset;
    }
    // 0 stands for no coefficient and cannot be mistaken for one that was read, since those must
    // be positive. FillMissingFilmCoefficients looks for such values.
    double Htc(const char* name)
    {
        const std::optional<double> value = reader_.Number(row_, name);
        if (value && *value <= 0.0) Fail(name, "must be positive");
        return value ? *value * reader_.UnitOf(name).scale / base_.wattsPerHeatUnit() : 0.0;
    }
    // For example, 36 per MWh with heat flows in kW is 36 / 3.6e9 * 1000 * 3600 = 0.036 per kW and
    // hour.
    double Price(const char* name)
    {
        // A negative price is a credit (steam raised, for one).
        const std::optional<double> value = reader_.Number(row_, name);
        // Per joule, then per heat-flow unit and hour.
        return value ? *value / reader_.UnitOf(name).scale * base_.wattsPerHeatUnit() * 3600.0 : 0.0;
    }

private:
    std::optional<double> Required(const char* name)
    {
        std::optional<double> value = reader_.Number(row_, name);
        // A cell that is not a number has been reported by Number already; only an empty one still
        // needs its message.
        if (!value && Text(name).empty()) Fail(name, "empty");
        return value;
    }

    TableReader& reader_;
    const CsvRow& row_;
    const TableUnits& base_;
};

// Adds one row to the streams: a new stream, or the next segment of the one
// the previous row began.
void AddStreamRow(RowValues& values, std::map<std::string, std::size_t>& seen, std::size_t line, Problem& problem)
{
    Stream stream;
    stream.zone = values.Text("zone");
    stream.name = values.Text("name");
    if (stream.name.empty()) values.Fail("name", "empty");
    Segment segment;
    segment.tSupply = values.Temperature("t_supply");
    segment.tTarget = values.Temperature("t_target");
    segment.heat = values.HeatFlow("heat_flow", 0.0, true);
    segment.htc = values.Htc("htc");
    stream.dtCont = values.Difference("dt_cont");
    // When both cells were unreadable they are both 0 and this fires too, but the earlier error is
    // the one kept.
    if (segment.tSupply == segment.tTarget)
        values.Fail("t_target", "equals t_supply, so the stream is neither hot nor cold");
    stream.side = SideOf(segment.tSupply, segment.tTarget);

    // A line break cannot occur in a cell, so zone A with name BC and zone AB with name C get
    // different keys.
    const std::string key = stream.zone + '\n' + stream.name;
    // Only the stream added last can grow. Rows S1, S1, S2 give two streams, the first with two
    // segments in file order; a further S1 is refused below as a repeat.
    if (!problem.streams.empty() && problem.streams.back().zone == stream.zone &&
        problem.streams.back().name == stream.name) {
        Stream& previous = problem.streams.back();
        if (previous.side != stream.side)
            values.Fail("t_target", "a segment of " + stream.name + " runs the other way");
        const bool sameContribution = IsSet(previous.dtCont) == IsSet(stream.dtCont) &&
                                      (!IsSet(stream.dtCont) || previous.dtCont == stream.dtCont);
        if (!sameContribution) values.Fail("dt_cont", "differs from the previous segment of " + stream.name);
        previous.segments.push_back(segment);
        return;
    }
    if (auto it = seen.find(key); it != seen.end())
        values.Fail("name", "\"" + stream.name + "\" repeats the stream of row " + std::to_string(it->second));
    seen[key] = line;
    stream.segments.push_back(segment);
    problem.streams.push_back(std::move(stream));
}

void AddUtilityRow(RowValues& values, std::map<std::string, std::size_t>& seen, std::size_t line, Problem& problem)
{
    Utility utility;
    utility.name = values.Text("name");
    if (utility.name.empty()) values.Fail("name", "empty");
    const std::string type = values.Text("type");
    if (SameName(type, "hot")) utility.side = Side::Hot;
    else if (SameName(type, "cold")) utility.side = Side::Cold;
    else values.Fail("type", "\"" + type + "\" is neither Hot nor Cold");
    utility.tSupply = values.Temperature("t_supply");
    utility.tTarget = values.Temperature("t_target");
    // Equal temperatures pass for both sides, unlike for streams: the type already gives the side,
    // and a condensing or boiling utility can stay at one temperature.
    if (utility.side == Side::Hot && utility.tSupply < utility.tTarget)
        values.Fail("t_target", "above t_supply, but a hot utility cools as it gives heat");
    if (utility.side == Side::Cold && utility.tSupply > utility.tTarget)
        values.Fail("t_target", "below t_supply, but a cold utility warms as it takes heat");
    utility.dtCont = values.Difference("dt_cont");
    utility.price = values.Price("price");
    utility.htc = values.Htc("htc");
    // kUnset tells a use that was not stated from a use of 0; WriteUtilityTable leaves the cell
    // empty for it.
    utility.currentUse = values.HeatFlow("heat_flow", kUnset, false);
    if (auto it = seen.find(utility.name); it != seen.end())
        values.Fail("name", "\"" + utility.name + "\" repeats the utility of row " + std::to_string(it->second));
    seen[utility.name] = line;
    problem.utilities.push_back(std::move(utility));
}

std::string Header(std::span<const ColumnSpec> specs)
{
    std::string line;
    for (const ColumnSpec& spec : specs) line += std::string(line.empty() ? "" : ",") + spec.name;
    return line + "\n";
}

// An empty cell reads back as not given, so absent values survive writing and reading.
std::string Optional(double value, bool present) { return present ? CsvNumber(value) : std::string(); }

}  // namespace

bool ReadStreamTable(const std::string& text, const std::string& source, StreamTable& table, std::string& error)
{
    TableReader reader(source, kStreamColumns);
    if (!reader.Open(text)) {
        error = reader.error();
        return false;
    }
    // Cleared only once the header and units are accepted, so a failed Open leaves the caller's
    // table as it was; an error in a row leaves it partly filled.
    table = StreamTable();
    // RowValues refers to these units, so they must be set before the first row is read.
    table.units.temperature = reader.UnitOf("t_supply").temperature;
    table.units.heatFlow = reader.UnitOf("heat_flow").text;
    std::map<std::string, std::size_t> seen;
    for (const CsvRow& row : reader.rows()) {
        RowValues values(reader, row, table.units);
        AddStreamRow(values, seen, row.line, table.problem);
    }
    // A header and units alone pass every check so far. Only streams are required;
    // ReadUtilityTable accepts a table without utilities.
    if (reader.ok() && table.problem.streams.empty()) reader.Fail(2, "no stream below the units row");
    error = reader.error();
    return reader.ok();
}

bool ReadUtilityTable(const std::string& text, const std::string& source, StreamTable& table, std::string& error)
{
    TableReader reader(source, kUtilityColumns);
    if (!reader.Open(text)) {
        error = reader.error();
        return false;
    }
    // Without a unit for prices the table keeps the currency it had.
    if (reader.UnitOf("price").given) table.units.currency = reader.UnitOf("price").currency;
    std::map<std::string, std::size_t> seen;
    for (const CsvRow& row : reader.rows()) {
        RowValues values(reader, row, table.units);
        AddUtilityRow(values, seen, row.line, table.problem);
    }
    error = reader.error();
    return reader.ok();
}

// Writes one row per segment with the stream's zone and name repeated, which AddStreamRow joins
// into one stream again. dt_cont is written as the value in effect: with a dtmin of 10, an unset
// one comes out as 5 and reads back as set.
std::string WriteStreamTable(const Problem& problem, const TableUnits& units, const Settings& settings)
{
    std::string text = Header(kStreamColumns);
    text += std::string(",,") + units.temperatureText() + "," + units.temperatureText() + "," + units.heatFlow + ",K," +
            units.htcText() + "\n";
    for (const Stream& stream : problem.streams)
        for (const Segment& s : stream.segments)
            text += CsvCell(stream.zone) + "," + CsvCell(stream.name) + "," + CsvNumber(s.tSupply) + "," +
                    CsvNumber(s.tTarget) + "," + CsvNumber(s.heat) + "," +
                    CsvNumber(Contribution(stream.dtCont, settings)) + "," + Optional(s.htc, s.htc > 0.0) + "\n";
    return text;
}

std::string WriteUtilityTable(const Problem& problem, const TableUnits& units, const Settings& settings)
{
    std::string text = Header(kUtilityColumns);
    // Two empty cells for name and type, then one unit per column in the order of kUtilityColumns.
    text += std::string(",,") + units.temperatureText() + "," + units.temperatureText() + ",K," +
            CsvCell(units.priceText()) + "," + units.htcText() + "," + units.heatFlow + "\n";
    for (const Utility& u : problem.utilities)
        text += CsvCell(u.name) + "," + (u.side == Side::Hot ? "Hot" : "Cold") + "," + CsvNumber(u.tSupply) + "," +
                CsvNumber(u.tTarget) + "," + CsvNumber(Contribution(u.dtCont, settings)) + "," + CsvNumber(u.price) +
                "," + Optional(u.htc, u.htc > 0.0) + "," + Optional(u.currentUse, IsSet(u.currentUse)) + "\n";
    return text;
}

}  // namespace qv::pinch
