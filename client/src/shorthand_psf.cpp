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

const std::vector<FlagSpec> kPsfFlags = {
    {"block", true},        {"type", true},        {"streams", true}, {"temperatures", true},    {"pressures", true},
    {"duty", true},         {"heater-type", true}, {"stage", true},   {"pumparound", true},      {"stripper", true},
    {"column", true},       {"points", true},      {"levels", true},  {"level-pressures", true}, {"limits", true},
    {"utility-side", true}, {"name", true}};

// The server reads the number arrays as plain arrays of the lengths the side
// implies, so every length is checked here before anything is called.
template <typename T>
std::vector<T> Sized(FlagReader& flags, const char* flag, std::vector<T> values, std::size_t wanted, T fallback)
{
    if (values.empty()) values.assign(wanted, fallback);
    if (values.size() != wanted) flags.Fail("--" + std::string(flag) + " needs " + std::to_string(wanted) + " values");
    return values;
}

Json PsfArgs(FlagReader& flags)
{
    const std::vector<std::string> streams = flags.Texts("streams");
    const std::size_t side = streams.size();
    if (!flags.Has("block") || !flags.Has("type") || side == 0 || !flags.Has("temperatures") ||
        !flags.Has("pressures") || !flags.Has("duty"))
        flags.Fail("give --block, --type, --streams, --temperatures, --pressures and --duty");
    const std::vector<LONG> levels = Sized(flags, "levels", flags.Integers("levels"), side, LONG{0});
    const std::size_t levelCount = std::accumulate(levels.begin(), levels.end(), std::size_t{0},
                                                   [](std::size_t sum, LONG n) { return sum + (n > 0 ? n : 0); });
    std::vector<double> levelPressures = flags.Numbers("level-pressures");
    if (levelPressures.size() != levelCount)
        flags.Fail("--level-pressures needs as many pressures as --levels adds up to");
    // The library reads at least one element of the pressure levels.
    if (levelPressures.empty()) levelPressures.push_back(0.0);

    std::vector<std::string> names = {flags.Text("name", flags.Text("block"))};
    names.insert(names.end(), streams.begin(), streams.end());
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

}  // namespace

int RunPsf(const std::vector<std::string>& args)
{
    CommandLine line;
    if (!ParseShorthand("psf", args, kPsfFlags, line)) return 2;
    FlagReader flags(line);
    const Json callArgs = PsfArgs(flags);
    if (!flags.ok()) return UsageError("psf", flags.error());

    return RunCalculation("psf", line, "doCurve", callArgs,
                          [](const Json& out) { std::cout << "file: " << out.value("fileName", "") << "\n"; });
}

}  // namespace qvclient
