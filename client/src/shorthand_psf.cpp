// qvarnex psf CASE --block ID --type TYPE --streams S1,... --temperatures TIN,TOUT,...
//     --pressures PIN,POUT,... --duty Q [--heater-type T] [--stage N]
//     [--pumparound ID] [--stripper ID] [--column N] [--points N,...]
//     [--levels N,...] [--level-pressures P,...] [--limits THIGH,TLOW]
//     [--utility-side N] [--name NAME]
// A curve file for one side of a block (doCurve); prints the file's path.
#include <iostream>
#include <numeric>

#include "shorthand_commands.h"
#include "shorthand_flags.h"
#include "shorthand_run.h"

namespace qvclient {
namespace {

// Nothing in this table marks a flag as required or ties a list to a length. PsfArgs enforces
// both, and it also holds the defaults named in these texts, such as 10 points per stream, so a
// default has to change in both places.
const std::vector<FlagSpec> kPsfFlags = {
    {"block", "ID", "the block the side belongs to"},
    {"type", "TYPE",
     "its block type: HEATER, XCHG, XCHGN, TUBEXR, FANXR, DRUM2, DRUM3, DECANTER, GASMACHN, TRAYCOL, CRUDECOL, "
     "NETCOL, FLUXCOL, EXTRACT, SHORTCOL, SIMPCOL or QUIKCOL"},
    {"streams", "S1,...", "the side's streams"},
    {"temperatures", "TIN,TOUT,...", "inlet and outlet temperature of each stream (K)"},
    {"pressures", "PIN,POUT,...", "inlet and outlet pressure of each stream (Pa)"},
    {"duty", "W", "the side's duty (W)"},
    {"heater-type", "TEXT", "the heater type of a column's heater or cooler"},
    {"stage", "N", "the stage of a column's heater or cooler (default 0)"},
    {"pumparound", "ID", "the pumparound the side belongs to"},
    {"stripper", "ID", "the side stripper the side belongs to"},
    {"column", "N", "the column of the block (default 0)"},
    {"points", "N,...", "curve points per stream (default 10 each)"},
    {"levels", "N,...", "pressure levels per stream (default 0 each: pressure linear from inlet to outlet)"},
    {"level-pressures", "PA,...", "the pressures of every level, stream after stream (as many as --levels adds up to)"},
    {"limits", "THIGH,TLOW", "temperature limits of the curves (K; default not available)"},
    {"utility-side", "N", "the position of the utility stream in --streams, from 1 (default 0: none)"},
    {"name", "NAME", "the file name wanted, without folder and extension (default the block id)"}};

// The server reads the number arrays as plain arrays of the lengths the side
// implies, so every length is checked here before anything is called.
template <typename T>
std::vector<T> Sized(FlagReader& flags, const char* flag, std::vector<T> values, std::size_t wanted, T fallback)
{
    // A list left out arrives empty and is filled whole: with three streams and no --points it
    // becomes 10,10,10. A list given only in part is not topped up and fails the next test.
    if (values.empty()) values.assign(wanted, fallback);
    // Two streams need four temperatures, so three of them give "--temperatures needs 4 values".
    if (values.size() != wanted) flags.Fail("--" + std::string(flag) + " needs " + std::to_string(wanted) + " values");
    return values;
}

// Fail records a message and the function runs on to its end, so the returned arguments are fit to
// send only when flags.ok() still holds afterwards. RunPsf makes that test.
Json PsfArgs(FlagReader& flags)
{
    const std::vector<std::string> streams = flags.Texts("streams");
    const std::size_t side = streams.size();
    if (!flags.Has("block") || !flags.Has("type") || side == 0 || !flags.Has("temperatures") ||
        !flags.Has("pressures") || !flags.Has("duty"))
        flags.Fail("give --block, --type, --streams, --temperatures, --pressures and --duty");
    // T is deduced from the list and from the fallback together, so the fallback must be exactly a
    // LONG.
    const std::vector<LONG> levels = Sized(flags, "levels", flags.Integers("levels"), side, LONG{0});
    // Levels 2,0,3 call for five pressures: two for the first stream, none for the second, three
    // for the third. A negative entry adds nothing, which keeps the unsigned sum from wrapping
    // around.
    const std::size_t levelCount = std::accumulate(levels.begin(), levels.end(), std::size_t{0},
                                                   [](std::size_t sum, LONG n) { return sum + (n > 0 ? n : 0); });
    std::vector<double> levelPressures = flags.Numbers("level-pressures");
    // This has to come before the padding below. Without --levels the count is 0 and the list must
    // be empty; a 0.0 added earlier would make its size 1 and reject the plain command.
    if (levelPressures.size() != levelCount)
        flags.Fail("--level-pressures needs as many pressures as --levels adds up to");
    // The library reads at least one element of the pressure levels.
    if (levelPressures.empty()) levelPressures.push_back(0.0);

    // The first entry is the wanted file name, or the block id without --name; the stream ids
    // follow in order, so two streams give three entries.
    std::vector<std::string> names = {flags.Text("name", flags.Text("block"))};
    names.insert(names.end(), streams.begin(), streams.end());
    // Temperatures and pressures go in as pairs, inlet then outlet, stream after stream, hence 2 *
    // side values. The limits default to 1e35, the marker for a value that is not available.
    return {{"blockName", flags.Text("block")},
            {"blockType", flags.Text("type")},
            {"heaterType", flags.Text("heater-type")},
            {"side", static_cast<LONG>(side)},
            {"stageNo", flags.Integer("stage", 0)},
            {"PAName", flags.Text("pumparound")},
            {"StripName", flags.Text("stripper")},
            {"columnNo", flags.Integer("column", 0)},
            {"TempHiLow", Sized(flags, "limits", flags.Numbers("limits"), 2, 1e35)},
            {"NPres", levels},
            {"Pressure", levelPressures},
            {"nPoints", Sized(flags, "points", flags.Integers("points"), side, LONG{10})},
            {"TempInOut", Sized(flags, "temperatures", flags.Numbers("temperatures"), 2 * side, 0.0)},
            {"PresInOut", Sized(flags, "pressures", flags.Numbers("pressures"), 2 * side, 0.0)},
            {"utilSide", flags.Integer("utility-side", 0)},
            {"duty", flags.Number("duty", 0.0)},
            {"vPsfName", names}};
}

// The flags are checked in full before the case is opened, so a bad command line ends with the
// usage status and no request is made.
int RunPsf(const CommandLine& line)
{
    FlagReader flags(line);
    const Json callArgs = PsfArgs(flags);
    if (!flags.ok()) return UsageError("psf", flags.error());

    return RunCalculation("psf", line, "doCurve", callArgs, [](const Json& out, ShorthandRun&) {
        // Runs only after a successful call without --json; with --json the path appears only
        // inside the response line.
        std::cout << "file: " << out.value("fileName", "") << "\n";
    });
}

}  // namespace

CommandSpec PsfCommand()
{
    // The example names one stream, so it gives two temperatures and two pressures.
    return ShorthandCommand("psf", "a curve file for one side of a block",
                            "Has the property library write a curve file (.psf) for one side of a block into the "
                            "case's folder (doCurve) and prints its path.",
                            kPsfFlags,
                            {"qvarnex psf examples/curves/curves.vxw --block E1 --type XCHG --streams FEED "
                             "--temperatures 340,368 --pressures 101325,101325 --duty 160000"},
                            RunPsf);
}

}  // namespace qvclient
