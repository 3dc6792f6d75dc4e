// qvarnex pinch [CASE] [--streams FILE.csv [--utilities FILE.csv]] [--dtmin K]
//     [--dtmin-sweep FROM:TO:STEP] [--json] [--svg PREFIX] [--csv DIR] ...
// Heat-integration targets of a case (its streams gathered through the
// interface) or of stream and utility tables (docs/pinch.md).
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "case_run.h"
#include "pinch_case.h"
#include "pinch_commands.h"
#include "pinch_report.h"
#include "pinch_svg.h"
#include "qv/pinch/linearise.h"
#include "shorthand_flags.h"
#include "shorthand_run.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

// Warnings shown one by one; the rest are counted.
constexpr std::size_t kWarningsShown = 20;

// The command's own flags come first in the list, followed by the flags shared through CaseFlags.
std::vector<FlagSpec> PinchFlags()
{
    std::vector<FlagSpec> flags = {
        {"streams", "FILE", "targets a stream table (CSV: header, units row, one row per stream) instead of a case"},
        {"utilities", "FILE", "the utility table that goes with --streams (CSV in the same form)"},
        {"dtmin", "K", "the global minimum approach temperature (default 10 K); an empty dt_cont is half of it"},
        {"dtmin-sweep", "FROM:TO:STEP", "prints the targets for each ΔTmin from FROM to TO (K) instead of the report"},
        {"json", nullptr, "writes the report as one JSON document on stdout instead of the tables"},
        {"svg", "PREFIX", "draws PREFIX-composites.svg, PREFIX-grand-composite.svg and PREFIX-shifted-composites.svg"},
        {"csv", "DIR", "writes DIR/streams.csv and DIR/utilities.csv in the table form, for other tools"},
        {"points", "N", "points of each stream's heating or cooling curve (default 20; bubble and dew points added)"},
        {"tolerance", "K", "how far the segments may lie below a hot curve or above a cold one (default 0.5 K)"},
        {"timing", nullptr, "reports on stderr the time taken to extract, to compute the curves and to target"},
    };
    for (const FlagSpec& flag : CaseFlags()) flags.push_back(flag);
    return flags;
}

// What the flags ask for, in K where it is a temperature. The sweep numbers mean something only
// when `sweep` is true.
struct PinchOptions {
    double dtmin = 10.0;
    CurveSettings curves;
    bool sweep = false;
    double sweepFrom = 0, sweepTo = 0, sweepStep = 0;
};

// Splits the text at its colons and wants exactly three numbers: "5:30:5" gives from 5, to 30,
// step 5. The options are filled in before the range check, so after a false return they may hold
// refused values and must not be used.
bool ReadSweep(const std::string& text, PinchOptions& options)
{
    std::vector<double> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        double value = 0.0;
        if (!ParseNumber(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start), value))
            return false;
        parts.push_back(value);
        // No further colon means the piece just read was the last one.
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts.size() != 3) return false;
    options.sweep = true;
    options.sweepFrom = parts[0];
    options.sweepTo = parts[1];
    options.sweepStep = parts[2];
    // The last test bounds the number of targets solved and kept: 5:30:5 makes 25 / 5 = 5 steps,
    // while 0:10:0.001 would make 10000 and is refused. A step of zero fails the test before it,
    // so the division is not reached. A NaN in one of the parts fails its comparison too.
    return parts[0] >= 0.0 && parts[1] >= parts[0] && parts[2] > 0.0 && (parts[1] - parts[0]) / parts[2] <= 1000.0;
}

// The options, checked; false with the problem in `flags`.
PinchOptions ReadOptions(const CommandLine& line, FlagReader& flags)
{
    // The options are returned even after a Fail, so the caller has to look at flags.ok() before
    // it uses them.
    PinchOptions options;
    const bool fromCase = !line.positional.empty();
    // The two sides are equal when both inputs are given or neither is, and both cases are errors.
    if (fromCase == flags.Has("streams")) flags.Fail("give a CASE or --streams FILE, one of them");
    if (flags.Has("utilities") && !flags.Has("streams")) flags.Fail("--utilities goes with --streams");
    options.dtmin = flags.Number("dtmin", 10.0);
    // Written as a negated >= so that a NaN is refused as well; a plain < 0 would let it through.
    if (!(options.dtmin >= 0.0)) flags.Fail("--dtmin must not be negative");
    // The curve settings carry their own copy because the planning of a case's streams needs the
    // value before the targets are solved.
    options.curves.dtmin = options.dtmin;
    options.curves.points = flags.Integer("points", 20);
    if (options.curves.points < 2 || options.curves.points > 500) flags.Fail("--points takes 2 to 500");
    options.curves.tolerance = flags.Number("tolerance", 0.5);
    if (!(options.curves.tolerance >= 0.0)) flags.Fail("--tolerance must not be negative");
    // Without the flag ReadSweep is not called and `sweep` stays false, which selects the normal
    // report.
    if (flags.Has("dtmin-sweep") && !ReadSweep(flags.Text("dtmin-sweep"), options))
        flags.Fail("--dtmin-sweep takes FROM:TO:STEP with 0 <= FROM <= TO, STEP > 0 and at most 1000 steps");
    return options;
}

// Reads the file in binary mode, so line ends reach the table readers as they are stored.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::cerr << "qvarnex pinch: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

// Fills one table from up to two files. On failure the message has already been printed and
// `input` may be partly filled, so the caller should just give up.
bool ReadTables(const CommandLine& line, PinchInput& input)
{
    // Streams are read before utilities, and both readers add to the same input.table.
    for (const char* flag : {"streams", "utilities"}) {
        if (!line.Has(flag)) continue;
        const std::string path = line.Value(flag);
        std::string text, error;
        if (!ReadText(path, text)) {
            std::cerr << "qvarnex pinch: cannot read " << path << "\n";
            return false;
        }
        const bool read = std::string(flag) == "streams" ? qv::pinch::ReadStreamTable(text, path, input.table, error)
                                                         : qv::pinch::ReadUtilityTable(text, path, input.table, error);
        if (!read) {
            std::cerr << "qvarnex pinch: " << error << "\n";
            return false;
        }
    }
    input.title = std::filesystem::path(line.Value("streams")).filename().string();
    // Runs after both files because it takes the whole problem. The factor turns watts into the
    // table's own heat unit: where that unit is 1000 W, it is 0.001.
    qv::pinch::FillMissingFilmCoefficients(input.table.problem, 1.0 / input.table.units.wattsPerHeatUnit());
    return true;
}

void ReportWarnings(const std::vector<std::string>& warnings)
{
    for (std::size_t i = 0; i < warnings.size() && i < kWarningsShown; ++i)
        std::cerr << "qvarnex pinch: " << warnings[i] << "\n";
    // 23 warnings print 20 lines and then "... and 3 more like these"; exactly 20 print no such
    // line.
    if (warnings.size() > kWarningsShown)
        std::cerr << "qvarnex pinch: ... and " << warnings.size() - kWarningsShown << " more like these\n";
}

// Writes the files asked for by --svg and --csv. A file that fails does not stop the others; the
// failure is remembered and makes the result false.
bool WriteOutputs(const CommandLine& line, const PinchInput& input, const qv::pinch::Targets& targets)
{
    bool written = true;
    if (line.Has("svg")) {
        const std::string prefix = line.Value("svg");
        const PinchPictures pictures = DrawPinch(input.table.problem, targets, input.table.units, input.title);
        // The entries point into `pictures`, which has to live until the loop is done.
        const std::pair<const char*, const std::string*> files[] = {
            {"-composites.svg", &pictures.composites},
            {"-grand-composite.svg", &pictures.grandComposite},
            {"-shifted-composites.svg", &pictures.shiftedComposites}};
        for (const auto& [suffix, svg] : files) {
            // An empty picture counts as a failure, since a file the user asked for is not made.
            if (svg->empty()) {
                std::cerr << "qvarnex pinch: nothing to draw, " << prefix << suffix << " not written\n";
                written = false;
            } else {
                // WriteText stands first in the && so that it runs even after an earlier failure;
                // the other way round, the remaining pictures would be skipped.
                written = WriteText(prefix + suffix, *svg) && written;
            }
        }
    }
    if (line.Has("csv")) {
        const std::filesystem::path folder = line.Value("csv");
        std::error_code ec;
        // The error code is not looked at here: if the folder could not be made, opening the files
        // in it fails and WriteText reports that.
        std::filesystem::create_directories(folder, ec);
        written = WriteText(folder / "streams.csv",
                            qv::pinch::WriteStreamTable(input.table.problem, input.table.units, targets.settings)) &&
                  written;
        written = WriteText(folder / "utilities.csv",
                            qv::pinch::WriteUtilityTable(input.table.problem, input.table.units, targets.settings)) &&
                  written;
    }
    return written;
}

// Checks the options, gathers the input, solves for the targets, prints one report and then writes
// the files. Reports go to stdout while messages and timings go to stderr, so stdout can be piped
// into another program.
int RunPinch(const CommandLine& line)
{
    FlagReader flags(line);
    const PinchOptions options = ReadOptions(line, flags);
    // Returns before a case is opened or a table is read, so a wrong flag costs no work.
    if (!flags.ok()) return UsageError("pinch", flags.error());

    PinchInput input;
    if (!line.positional.empty()) {
        CaseStreams gathered = GatherCaseStreams(line, options.curves);
        ReportWarnings(gathered.warnings);
        if (!gathered.read) {
            std::cerr << "qvarnex pinch: " << line.positional[0] << " could not be opened and extracted\n";
            return kExitFailed;
        }
        input.title = std::filesystem::path(line.positional[0]).filename().string();
        input.table = std::move(gathered.table);
        input.fromCase = true;
        input.units = std::move(gathered.units);
        if (line.Has("timing")) {
            // Counted from `input`, because the table has been moved out of `gathered`. With 2 s
            // of extraction and 1 s of curves for 100 streams, the line ends in 30 ms per stream;
            // the tests for zero keep an empty case from dividing by zero.
            const std::size_t n = input.table.problem.streams.size();
            std::cerr << "qvarnex pinch: extraction " << ShortNumber(gathered.extractSeconds) << " s, "
                      << gathered.curves << " curves in " << ShortNumber(gathered.curveSeconds) << " s ("
                      << ShortNumber(gathered.curves ? gathered.curveSeconds * 1e3 / gathered.curves : 0.0)
                      << " ms per curve), " << n << " streams: "
                      << ShortNumber(n ? (gathered.extractSeconds + gathered.curveSeconds) * 1e3 / n : 0.0)
                      << " ms per stream\n";
        }
    } else if (!ReadTables(line, input)) {
        // ReadTables has already said what went wrong.
        return kExitFailed;
    }

    const auto started = std::chrono::steady_clock::now();
    // These targets are solved for --dtmin even when a sweep is asked for, because the files
    // written at the end need them.
    const qv::pinch::Targets targets = qv::pinch::Solve(input.table.problem, {options.dtmin, options.dtmin});
    // Values near the limits of floating point (a heat flow of 1e308) overflow
    // in the sums; such a problem has no targets worth reporting.
    if (!std::isfinite(targets.cascade.hotUtility + targets.cascade.coldUtility + targets.cascade.totalHeat)) {
        std::cerr << "qvarnex pinch: the problem's numbers are too large to add up; no targets\n";
        return kExitFailed;
    }
    std::vector<qv::pinch::Targets> sweep;
    if (options.sweep)
        for (int k = 0;; ++k) {
            // Computed from k each time, so rounding errors do not build up from step to step.
            // 5:30:5 gives 5, 10, 15, 20, 25 and 30, and k = 6 gives 35, which ends the loop.
            const double dtmin = options.sweepFrom + k * options.sweepStep;
            // The small allowance keeps the end point when rounding puts it just above TO: for
            // 0:0.3:0.1 the product 3 * 0.1 comes out slightly over 0.3 and would otherwise be
            // lost.
            if (dtmin > options.sweepTo + 1e-9 * options.sweepStep) break;
            // Only the first setting follows the sweep; the second stays at --dtmin.
            sweep.push_back(qv::pinch::Solve(input.table.problem, {dtmin, options.dtmin}));
        }
    // The time covers the sweep as well as the single solution, but not the gathering of the
    // input.
    if (line.Has("timing"))
        std::cerr << "qvarnex pinch: targets in "
                  << ShortNumber(
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count())
                  << " ms\n";

    // Exactly one of the four forms is printed, so with --json stdout carries a single document.
    if (options.sweep && line.Has("json")) std::cout << JsonPretty(SweepJson(input, sweep));
    else if (options.sweep) PrintSweep(std::cout, input, sweep);
    else if (line.Has("json")) std::cout << JsonPretty(PinchJson(input, targets));
    else PrintPinch(std::cout, input, targets);
    // Comes after the report, so a file that cannot be written changes the exit code but does not
    // cost the user the results. Pictures and tables show the --dtmin targets, not those of the
    // sweep.
    const bool written = WriteOutputs(line, input, targets);
    return written ? kExitOk : kExitFailed;
}

}  // namespace

// Describes the command for the program's command table: its name, help texts, flags and examples,
// with RunPinch as the function that carries it out.
CommandSpec PinchCommand()
{
    CommandSpec spec{
        "pinch",
        "heat-integration targets of a case or of stream and utility tables",
        "Minimum hot and cold utility, every pinch, the utilities placed on the grand composite curve with their "
        "cost, the area and the number of units, for a case (its heaters, coolers, exchanger sides, condensers, "
        "reboilers and pumparounds, each with its heating or cooling curve computed through the interface) or "
        "for stream and utility tables. For a case also its current utility use against the target and the heat "
        "each unit moves across the pinch. docs/pinch.md describes the input, the output and the rules.",
        "CASE",
        std::string(kCaseHelp) + "; or give --streams instead",
        PinchFlags(),
        {"qvarnex pinch examples/curves/curves.vxw --svg curves",
         "qvarnex pinch examples/curves/curves.vxw --csv tables && qvarnex pinch --streams tables/streams.csv "
         "--utilities tables/utilities.csv --dtmin 10 --json",
         "qvarnex pinch examples/plant.vxw --dtmin-sweep 5:30:5"},
        RunPinch};
    // CASE may be missing because --streams can take its place; ReadOptions then checks that
    // exactly one of them is given.
    spec.operandOptional = true;
    return spec;
}

}  // namespace qvclient
