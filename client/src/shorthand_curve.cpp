// qvarnex curve CASE (--stream ID | --block ID [stage flags] | --flows F,...)
//     --from T1 --to T2 --pressure P1[,P2] [--points N] [--low-vfrac V]
//     [--high-vfrac V] [--props S1,S2,S3,S4,S5] [--svg FILE]
// A heating or cooling curve between two temperatures: ComputeStreamProp,
// ComputeStagedUnitProp or ComputePropWithMoleFlow, printed point by point
// with the phase boundaries named, and optionally drawn as an SVG plot.
#include <iostream>
#include <optional>

#include "output_file.h"

#include "shorthand_commands.h"
#include "shorthand_fluid.h"
#include "shorthand_run.h"
#include "shorthand_svg.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

// The default of 10 points named here is set in AddCurveArgs, and the selector default likewise;
// text and code have to change together.
const std::vector<FlagSpec> kCurveFlags = WithStageFlags({
    {"stream", "ID", "a material stream of the case (dotted ids such as H1.S1 reach into hierarchy blocks)"},
    {"flows", "F,...", "a fluid by its component mole flows (kmol/s), one per component in the case's order"},
    {"from", "K", "the temperature of the first end (K)"},
    {"to", "K", "the temperature of the second end (K)"},
    {"pressure", "PA[,PA]", "the pressure of both ends, or of each end (Pa); linear in temperature between them"},
    {"points", "N", "points of the curve, both ends included (default 10); phase boundaries are added"},
    {"low-vfrac", "V", "flashes the first end at this vapour fraction (0 to 1) instead of its temperature"},
    {"high-vfrac", "V", "flashes the second end at this vapour fraction (0 to 1) instead of its temperature"},
    {"props", "S1,...,S5",
     "five property selectors (default 0,0,0,0,0): viscosity, thermal conductivity, density, heat capacity, "
     "each 0 none, 1 liquid, 2 vapour, 3 both; the fifth non-zero adds the liquid surface tension"},
    {"svg", "FILE", "also draws the curve, temperature over enthalpy, as an SVG file"},
});

// The method for the fluid chosen and the arguments that name the fluid.
struct CurveFluid {
    std::string method;
    // Begins with the arguments that name the fluid; AddCurveArgs adds the curve's settings to the
    // same object, which is then sent as it is.
    Json args;
    // Used for the heading of the SVG plot, not for the call.
    std::string title;
};

// Without exactly one fluid flag, chosen is empty and the mole-flow result at the end is returned.
// It is not used, since OneOf has recorded the problem and RunCurve stops at its ok() check.
CurveFluid ChooseFluid(FlagReader& flags)
{
    const std::string chosen = flags.OneOf({"stream", "block", "flows"});
    if (chosen == "stream")
        return {"ComputeStreamProp", {{"bStreamId", flags.Text("stream")}}, "stream " + flags.Text("stream")};
    if (chosen == "block") {
        Json args = StageStreamArgs(flags);
        // The stage is read back from the arguments so that the default shows too: --block C1
        // without --stage gives "block C1 stage 1". The title has to be built before args is moved
        // from below.
        const std::string title =
            "block " + flags.Text("block") + " stage " + std::to_string(args["fromStage"].get<int>());
        return {"ComputeStagedUnitProp", std::move(args), title};
    }
    return {"ComputePropWithMoleFlow", {{"saMoleFlow", flags.Numbers("flows")}}, "given mole flows"};
}

// The curve's limits, flash settings, point count and property selectors.
void AddCurveArgs(FlagReader& flags, Json& args)
{
    // Both temperatures are required even when --low-vfrac or --high-vfrac makes that end a flash
    // at a vapour fraction.
    if (!flags.Has("from") || !flags.Has("to") || !flags.Has("pressure"))
        flags.Fail("give --from, --to and --pressure");
    const std::vector<double> pressures = flags.Numbers("pressure");
    // Fail only records the message and the function runs on, so the lines below must cope with a
    // list of any length, the empty one included.
    if (pressures.empty() || pressures.size() > 2) flags.Fail("--pressure takes one or two pressures");
    // Five zeros ask for no property columns. The count is checked because PropertyHeadings reads
    // the selectors by position.
    std::vector<LONG> selectors = flags.Has("props") ? flags.Integers("props") : std::vector<LONG>(5, 0);
    if (selectors.size() != 5) flags.Fail("--props takes five selectors");
    const LONG points = flags.Integer("points", 10);
    if (points < 1) flags.Fail("--points must be at least 1");
    args["dbTemp1"] = flags.Number("from", 0.0);
    args["dbTemp2"] = flags.Number("to", 0.0);
    // With one pressure, front and back are the same element: 101325 fills both ends, while
    // 200000,100000 gives 200000 for the first end and 100000 for the second. The empty case is
    // tested because front() and back() need an element.
    args["dbPres1"] = pressures.empty() ? 0.0 : pressures.front();
    args["dbPres2"] = pressures.empty() ? 0.0 : pressures.back();
    // The presence of the flag switches the flash on, not its value, so --low-vfrac 0 still asks
    // for a flash at vapour fraction 0, the bubble point.
    args["PVFlashLow"] = flags.Has("low-vfrac") ? 1 : 0;
    args["VFracLow"] = flags.Number("low-vfrac", 0.0);
    args["PVFlashHi"] = flags.Has("high-vfrac") ? 1 : 0;
    args["VFracHi"] = flags.Number("high-vfrac", 0.0);
    args["nPoints"] = points;
    args["saPropCalc"] = selectors;
}

// Joins the four result arrays into points by index. The number of points comes from the arrays
// and not from --points, as the phase boundaries are added to those asked for. The shortest array
// sets the end, so no index runs past one of them.
std::vector<CurvePoint> Points(const Json& out)
{
    const std::vector<double> t = ResultArray(out["saTCalc"]), p = ResultArray(out["saPCalc"]),
                              v = ResultArray(out["saVCalc"]), h = ResultArray(out["saHCalc"]);
    std::vector<CurvePoint> points;
    for (std::size_t i = 0; i < t.size() && i < p.size() && i < v.size() && i < h.size(); ++i)
        points.push_back({t[i], p[i], v[i], h[i]});
    return points;
}

// The property columns the five selectors ask for, in the library's order:
// viscosity, thermal conductivity, density and heat capacity, each of the
// liquid, the vapour or both (liquid first), then the liquid surface tension.
std::vector<std::string> PropertyHeadings(const Json& selectors)
{
    static constexpr const char* kProperties[] = {"viscosity (Pa s)", "conductivity (W/m K)", "density (kg/m3)",
                                                  "Cp (J/kg K)"};
    std::vector<std::string> headings;
    // Selectors 3,0,1,0,0 give three headings: liquid viscosity, vapour viscosity and liquid
    // density. The order must match the order of the returned columns, because PrintCurve pairs
    // them by position.
    for (std::size_t k = 0; k < selectors.size() && k < 4; ++k) {
        const LONG selector = selectors[k].get<LONG>();
        if (selector == 1 || selector == 3) headings.push_back(std::string("liquid ") + kProperties[k]);
        if (selector == 2 || selector == 3) headings.push_back(std::string("vapour ") + kProperties[k]);
    }
    // The fifth selector works as a switch: any non-zero value stands for one column.
    if (selectors.size() > 4 && selectors[4].get<LONG>() != 0) headings.push_back("surface tension (N/m)");
    return headings;
}

// Prints one row per point: the state, then the property columns, then the name of the phase
// boundary if the point is one.
void PrintCurve(const Json& out, const std::vector<CurvePoint>& points, const Json& selectors)
{
    if (out.contains("massFlow")) std::cout << "mass flow (kg/s): " << ShortValue(out["massFlow"]) << "\n";
    // The property values come property by property: column k of point p is
    // element k * points + p.
    const std::vector<double> props = ResultArray(out["saPropArray"]);
    // The column count is derived from the data: 36 values for 12 points make 3 columns. Integer
    // division drops an incomplete last column, which keeps the index used for the rows within
    // props. No points means no columns, and no division by zero.
    const std::size_t columns = points.empty() ? 0 : props.size() / points.size();
    std::vector<std::string> headings = {"point", "T (K)", "P (Pa)", "vapour fraction", "H (J/kg)"};
    const std::vector<std::string> named = PropertyHeadings(selectors);
    // The names are used only if there are as many as columns returned; otherwise the headings
    // become "property 1", "property 2" and so on, so that no value stands under a wrong name.
    for (std::size_t k = 0; k < columns; ++k)
        headings.push_back(named.size() == columns ? named[k] : "property " + std::to_string(k + 1));
    headings.push_back("boundary");
    TextTable table(headings);

    const std::vector<BoundaryPoint> boundaries = PhaseBoundaries(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurvePoint& p = points[i];
        std::vector<std::string> row = {std::to_string(i + 1), ShortNumber(p.temperature), ShortNumber(p.pressure),
                                        ShortNumber(p.vapourFraction), ShortNumber(p.enthalpy)};
        // With 12 points, the third column (k = 2) of the first point (i = 0) is element 24.
        for (std::size_t k = 0; k < columns; ++k) row.push_back(ShortNumber(props[k * points.size() + i]));
        std::string boundary;
        // A boundary is matched by its index in points; rows without one keep an empty cell, so
        // each row has as many cells as there are headings.
        for (const BoundaryPoint& b : boundaries)
            if (b.index == i) boundary += b.kind == PhaseBoundary::Bubble ? "bubble" : "dew";
        row.push_back(boundary);
        table.Row(std::move(row));
    }
    table.Print(std::cout);
}

// Returns false, with the reason told to the user, when there is nothing to draw or the write
// fails; RunCurve turns that into its exit status.
bool WriteSvg(const ShorthandRun& run, OutputFile& file, const std::vector<CurvePoint>& points,
              const std::string& title)
{
    const std::string svg = CurveSvg(points, title);
    if (svg.empty()) {
        run.Tell("no point to draw, " + run.line().Value("svg") + " not written");
        return false;
    }
    if (file.Write(svg)) return true;
    run.Tell(file.problem());
    return false;
}

// Reads all flags, prepares the SVG file, makes the one calculation call, then prints and draws
// from the same points.
int RunCurve(const CommandLine& line)
{
    FlagReader flags(line);
    CurveFluid fluid = ChooseFluid(flags);
    AddCurveArgs(flags, fluid.args);
    if (!flags.ok()) return UsageError("curve", flags.error());
    std::optional<OutputFile> svg;
    // The file's problem is checked before the case is opened, so an unusable path ends the
    // command without a calculation. Without --svg the optional stays empty, which is what the
    // later test of svg relies on.
    if (line.Has("svg") && !svg.emplace(line.Value("svg")).problem().empty()) {
        std::cerr << "qvarnex curve: " << svg->problem() << "\n";
        return kExitFailed;
    }

    ShorthandRun run("curve", line);
    // Starts as true so that a run without --svg, or one whose calculation failed, keeps the
    // status Finish gives.
    bool drawn = true;
    if (run.Open()) {
        const Json response = run.Call(fluid.method, fluid.args);
        if (ShorthandRun::Succeeded(response)) {
            const std::vector<CurvePoint> points = Points(response["out"]);
            if (run.Tables()) PrintCurve(response["out"], points, fluid.args["saPropCalc"]);
            // Not tied to run.Tables(): the plot is drawn even when no table is printed.
            if (svg) drawn = WriteSvg(run, *svg, points, "Temperature-enthalpy curve, " + fluid.title);
        }
    }
    const int status = run.Finish();
    // A failed drawing changes the status only if the run was otherwise successful; a failure of
    // the run itself keeps its own code.
    return status == kExitOk && !drawn ? kExitFailed : status;
}

}  // namespace

CommandSpec CurveCommand()
{
    return ShorthandCommand(
        "curve", "a heating or cooling curve of a stream, a stage stream or given mole flows",
        "A heating or cooling curve of one fluid between two temperatures (ComputeStreamProp, "
        "ComputeStagedUnitProp or ComputePropWithMoleFlow), printed point by point with the bubble and dew points "
        "named. Give the fluid with one of --stream, --block or --flows.",
        kCurveFlags,
        {"qvarnex curve examples/curves/curves.vxw --stream FEED --from 330 --to 420 --pressure 101325 --points 12",
         "qvarnex curve examples/curves/curves.vxw --stream FEED --from=330 --to=420 --pressure=101325 "
         "--props 3,0,1,0,0 --svg feed.svg"},
        RunCurve);
}

}  // namespace qvclient
