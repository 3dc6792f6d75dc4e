// qvarnex hcurve CASE --block ID [--column N] [--stage N] [--ic N] [--property NAME]...
// The heating curve the simulator computed itself for a condenser (stage 1
// or 2), a reboiler (stage 3 and beyond) or an interconnecting stream (--ic):
// GetHCurve chooses the curve, GetHCurveEnthalpy and GetHCurveProperty read
// further columns of it.
#include <iostream>

#include "shorthand_commands.h"
#include "shorthand_flags.h"
#include "shorthand_run.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

// The flags are listed here without WithStageFlags, since these curves take no --liquid, --vapour
// or --pumparound.
const std::vector<FlagSpec> kHcurveFlags = {
    {"block", "ID", "the column whose curve the simulator computed"},
    {"column", "N", "the column of the block, from 1 (default 1)"},
    {"stage", "N", "1 or 2: the condenser's curves; 3 and beyond: the reboiler's (default 1)"},
    {"ic", "N", "an interconnecting stream of a column network by its number (default 0: none)"},
    {"property", "NAME", "a property column of the curve to show as well (repeatable)"}};

// The curve's columns: heading and values, all of one length when shown.
struct CurveColumn {
    std::string heading;
    // May be shorter than the other columns, or empty; PrintColumns fills the gaps.
    std::vector<double> values;
};

// The first column, the temperature, sets the number of rows. A shorter column shows "-" in the
// rows it lacks, and values beyond the first column's length are not printed.
void PrintColumns(LONG curve, const std::vector<CurveColumn>& columns)
{
    std::cout << "curve " << curve << "\n";
    std::vector<std::string> headings = {"point"};
    for (const CurveColumn& c : columns) headings.push_back(c.heading);
    TextTable table(headings);
    const std::size_t points = columns.empty() ? 0 : columns.front().values.size();
    for (std::size_t i = 0; i < points; ++i) {
        std::vector<std::string> row = {std::to_string(i + 1)};
        for (const CurveColumn& c : columns) row.push_back(i < c.values.size() ? ShortNumber(c.values[i]) : "-");
        table.Row(std::move(row));
    }
    table.Print(std::cout);
}

// Works in steps that build on each other: GetHCurve picks the curve and gives its number, then
// the enthalpy and property calls use that number to add columns, and the table is printed at the
// end. If GetHCurve fails, no further call is made.
int RunHcurve(const CommandLine& line)
{
    FlagReader flags(line);
    if (!flags.Has("block")) flags.Fail("give --block ID");
    // Kept for all the calls: the later ones send these same arguments with the curve number
    // added.
    Json curveArgs{{"bBlockId", flags.Text("block")},
                   {"colNo", flags.Integer("column", 1)},
                   {"fromStage", flags.Integer("stage", 1)},
                   {"ICStreamNo", flags.Integer("ic", 0)}};
    if (!flags.ok()) return UsageError("hcurve", flags.error());

    ShorthandRun run("hcurve", line);
    if (run.Open()) {
        const Json chosen = run.Call("GetHCurve", curveArgs);
        if (ShorthandRun::Succeeded(chosen)) {
            const Json& out = chosen["out"];
            std::vector<CurveColumn> columns = {{"T (K)", ResultArray(out["saTemp"])},
                                                {"P (Pa)", ResultArray(out["saPres"])},
                                                {"vapour fraction", ResultArray(out["saVfrac"])},
                                                {"mass flow (kg/s)", ResultArray(out["saMassFlow"])}};
            // Ties the following calls to the curve GetHCurve chose; it must be set before them.
            curveArgs["HCurveNo"] = out["HCurveNo"];
            const Json enthalpy = run.Call("GetHCurveEnthalpy", curveArgs);
            // If this call fails, the table is still printed, without the enthalpy columns.
            if (ShorthandRun::Succeeded(enthalpy))
                for (const auto& [heading, name] : {std::pair{"H total (J/kg)", "saHTotal"},
                                                    std::pair{"H liquid", "saHLiq"}, std::pair{"H vapour", "saHVap"}})
                    // A column the simulator does not hold comes back empty and is not shown.
                    if (std::vector<double> values = ResultArray(enthalpy["out"][name]); !values.empty())
                        columns.push_back({heading, std::move(values)});
            // flags.at() throws for a flag that was not given, hence the count test and the empty
            // list. The loop runs over a copy of the names, and the columns follow the order in
            // which they were given.
            for (const std::string& property :
                 line.flags.count("property") ? line.flags.at("property") : std::vector<std::string>{}) {
                // A copy for each property, so that curveArgs itself stays without a property
                // name.
                Json propertyArgs = curveArgs;
                propertyArgs["bPropName"] = property;
                const Json values = run.Call("GetHCurveProperty", propertyArgs);
                // A property whose call fails gets no column. One that succeeds with no values is
                // still shown, with "-" in each row, unlike the empty enthalpy columns above.
                if (ShorthandRun::Succeeded(values))
                    columns.push_back({property, ResultArray(values["out"]["saPropArray"])});
            }
            // Printed only after the last call, because the table needs all its headings before
            // the first row.
            if (run.Tables()) PrintColumns(out["HCurveNo"].get<LONG>(), columns);
        }
    }
    return run.Finish();
}

}  // namespace

CommandSpec HcurveCommand()
{
    return ShorthandCommand("hcurve", "a heating curve the simulator computed for a column",
                            "The heating curve the simulator computed itself for a condenser, a reboiler or an "
                            "interconnecting stream (GetHCurve), with its enthalpy columns (GetHCurveEnthalpy) and the "
                            "properties asked for (GetHCurveProperty).",
                            kHcurveFlags, {"qvarnex hcurve examples/curves/curves.vxw --block C1 --stage 1"},
                            RunHcurve);
}

}  // namespace qvclient
