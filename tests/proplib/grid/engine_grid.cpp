/*
 * Runs a fixed set of fluids through flashes and heating curves, writes each result as a labelled
 * line of text, and compares two such texts. EngineGridText builds one Problem per fluid, and
 * FluidCases sends the results to a shared Writer. Parse reads the lines back for the residual and
 * comparison functions, so the format of Writer and Parse must change together. Labels are the
 * only link between two texts. Residuals computed from the reference text go into CompareGrids,
 * which uses them to set apart compositions that the reference itself had not converged.
 */
#include "engine_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "qv/problem_file/problem_builder.h"
#include "qv/proplib/curve.h"
#include "qv/proplib/problem.h"

namespace qv::proplib::grid {
namespace {

// components and z run in parallel. The table in Fluids fills the members by position, so their
// order matters: the "false, true" of M5-PR sets freeWater and longCurve. name must hold no space,
// since labels are cut at spaces.
struct GridFluid {
    const char* name;
    const char* method;
    std::vector<const char*> components;
    std::vector<double> z;
    std::vector<double> temperatures, pressures;  // the T-P grid, K and Pa
    bool freeWater = false;
    bool longCurve = false;  // a 50-point curve as well
};

// Light hydrocarbons as in the benchmarks, a natural gas with the databank's
// kij, a wide 20-component mixture, aromatics for the ideal method and a wet
// gas; the binary's grid reaches up to its critical point.
std::vector<GridFluid> Fluids()
{
    const std::vector<const char*> m5{"CH4", "C2H6", "C3H8", "NC4", "NC5"};
    const std::vector<double> m5z{0.4, 0.2, 0.2, 0.1, 0.1};
    const std::vector<const char*> m10{"N2", "CO2", "CH4", "C2H6", "C3H8", "IC4", "NC4", "IC5", "NC5", "NC6"};
    const std::vector<double> m10z{0.01, 0.02, 0.70, 0.10, 0.07, 0.03, 0.03, 0.015, 0.015, 0.01};
    const std::vector<const char*> m20{"N2",  "CO2", "H2S", "CH4", "C2H6", "C3H8", "IC4",  "NC4",     "IC5",     "NC5",
                                       "NC6", "NC7", "NC8", "NC9", "NC10", "C2H4", "C3H6", "BENZENE", "TOLUENE", "CC6"};
    std::vector<double> m20z;
    for (int i = 0; i < 20; ++i) m20z.push_back(i == 3 ? 0.4 : 0.6 / 19.0);
    const std::vector<double> tM5{150, 200, 250, 300, 350, 400, 500}, pM5{1e5, 1e6, 2e6, 5e6, 9e6};
    return {
        {"C1C2-PR",
         "PR",
         {"CH4", "C2H6"},
         {0.6, 0.4},
         {150, 190, 220, 240, 250, 255, 260},
         {1e5, 2e6, 5e6, 6e6, 6.3e6}},
        {"M5-PR", "PR", m5, m5z, tM5, pM5, false, true},
        {"M5-SRK", "SRK", m5, m5z, tM5, pM5},
        {"M5-IDEAL", "IDEAL", m5, m5z, {200, 250, 300, 350, 400}, {1e5, 1e6, 2e6}},
        {"M10-PR", "PR", m10, m10z, {150, 200, 220, 250, 300}, {1e6, 4e6, 8e6}},
        {"M10-SRK", "SRK", m10, m10z, {150, 200, 220, 250, 300}, {1e6, 4e6, 8e6}},
        {"M20-PR", "PR", m20, m20z, {250, 400, 550}, {1e5, 2e6, 1e7}},
        {"BTX-IDEAL",
         "IDEAL",
         {"BENZENE", "TOLUENE", "OXYLENE"},
         {0.3, 0.4, 0.3},
         {300, 370, 400, 420, 450},
         {1e5, 3e5}},
        {"WET-PR",
         "PR",
         {"CH4", "C3H8", "NC6", "H2O"},
         {0.5, 0.1, 0.2, 0.2},
         {300, 350, 400, 450, 500},
         {1e5, 1e6, 5e6},
         true},
    };
}

Problem ProblemOf(const pdf::Databank& bank, const GridFluid& g)
{
    pdf::CaseDescription d;
    for (const char* id : g.components) d.components.push_back({id, "", {}});
    d.globalOptionSet = g.method;
    pdf::ProblemDefinition definition;
    std::string error;
    if (!pdf::BuildProblemDefinition(bank, d, definition, error)) throw std::runtime_error(error);
    return Problem(definition);
}

class Writer {
public:
    // A solved state reads label | status | t p vapour water h | x | y. A failed flash gets only
    // the label and the status, because the caller reuses s and it need not hold a result.
    void State(const std::string& label, FlashStatus status, const FlashState& s)
    {
        out_ << label << " | " << static_cast<int>(status);
        if (status == FlashStatus::Ok) {
            out_ << " |";
            for (double v : {s.t, s.p, s.vapourFraction, s.waterFraction, s.h}) Number(v);
            out_ << " |";
            for (double v : s.x) Number(v);
            out_ << " |";
            for (double v : s.y) Number(v);
        }
        out_ << '\n';
    }
    // The curve's own line holds the number of points. The points follow as state lines labelled
    // "#0", "#1" and so on, so that each can be compared by itself.
    void Curve(const std::string& label, CurveStatus status, const std::vector<FlashState>& points)
    {
        out_ << label << " | " << static_cast<int>(status) << " | " << points.size() << '\n';
        for (std::size_t k = 0; k < points.size(); ++k)
            State(label + " #" + std::to_string(k), FlashStatus::Ok, points[k]);
    }
    std::string Text() const { return out_.str(); }

private:
    void Number(double v)
    {
        // Seventeen significant digits let strtod recover the same double, and the leading space
        // separates the values.
        char text[40];
        std::snprintf(text, sizeof text, " %.17g", v);
        out_ << text;
    }
    std::ostringstream out_;
};

// Values are shortened to six significant digits: 250 and 2e6 give "M5-PR TP 250 2e+06". Two cases
// of one kind must differ within those digits, or they would share a label.
std::string Label(const GridFluid& g, const char* kind, std::initializer_list<double> values)
{
    std::string label = std::string(g.name) + " " + kind;
    for (double v : values) {
        char text[32];
        std::snprintf(text, sizeof text, " %g", v);
        label += text;
    }
    return label;
}

void FluidCases(const GridFluid& g, const Fluid& f, const std::vector<double>& z, Writer& w)
{
    FlashOptions o;
    o.freeWater = g.freeWater;
    FlashState s;
    // Temperature-pressure flashes, then the energy flashes back to each state.
    for (const double p : g.pressures)
        for (const double t : g.temperatures) {
            const FlashStatus tp = FlashTP(f, z, t, p, o, s);
            w.State(Label(g, "TP", {t, p}), tp, s);
            if (tp != FlashStatus::Ok) continue;
            // The flashes below overwrite s, so the T-P result is copied to keep its enthalpy and
            // vapour fraction.
            const FlashState at = s;
            // State takes s by reference, so it reads what the flash in the same argument list has
            // just written, whichever argument is evaluated first.
            w.State(Label(g, "PH", {p, t}), FlashPH(f, z, p, at.h, o, s), s);
            w.State(Label(g, "PH-guess", {p, t}), FlashPH(f, z, p, at.h, o, s, t + 25.0), s);
            // With one phase, temperature and enthalpy need not single out a pressure.
            if (at.vapourFraction > 0.0 && at.vapourFraction < 1.0)
                w.State(Label(g, "TH", {t, p}), FlashTH(f, z, t, at.h, o, s), s);
        }
    // One-phase rules.
    for (const PhaseRule rule : {PhaseRule::VapourOnly, PhaseRule::LiquidOnly}) {
        FlashOptions one = o;
        one.phases = rule;
        const double t = g.temperatures[g.temperatures.size() / 2], p = g.pressures[g.pressures.size() / 2];
        const char* kind = rule == PhaseRule::VapourOnly ? "TP-vapour" : "TP-liquid";
        w.State(Label(g, kind, {t, p}), FlashTP(f, z, t, p, one, s), s);
        // s.h is the enthalpy that the one-phase T-P flash has just left in s, so the order of
        // these two calls matters.
        w.State(Label(g, rule == PhaseRule::VapourOnly ? "PH-vapour" : "PH-liquid", {t, p}),
                FlashPH(f, z, p, s.h, one, s), s);
    }
    // Saturation and fixed vapour fraction at each pressure and temperature.
    for (const double p : g.pressures)
        for (const double v : {0.0, 0.3, 1.0}) w.State(Label(g, "PV", {p, v}), FlashPV(f, z, p, v, o, s), s);
    for (const double t : g.temperatures)
        for (const double v : {0.0, 1.0}) w.State(Label(g, "TV", {t, v}), FlashTV(f, z, t, v, o, s), s);
    // Curves across the whole temperature range at two pressures, one with a
    // pressure drop, one from the bubble point; 50 points as in the benchmarks.
    std::vector<FlashState> points;
    // The first and last entries span the whole range only because the lists are in ascending
    // order.
    const double t1 = g.temperatures.front(), t2 = g.temperatures.back();
    const double pLow = g.pressures.front(), pMid = g.pressures[g.pressures.size() / 2];
    for (const double p : {pLow, pMid})
        w.Curve(Label(g, "curve", {t1, t2, p}), HeatingCurve(f, z, {t1, p}, {t2, p}, 12, o, points), points);
    if (g.longCurve)
        w.Curve(Label(g, "curve-50", {t1, t2, pMid}), HeatingCurve(f, z, {t1, pMid}, {t2, pMid}, 50, o, points),
                points);
    w.Curve(Label(g, "curve-drop", {t2, t1, pMid, 0.8 * pMid}),
            HeatingCurve(f, z, {t2, pMid}, {t1, 0.8 * pMid}, 12, o, points), points);
    const CurveEnd bubble{0.0, pMid, true, 0.0};
    w.Curve(Label(g, "curve-bubble", {t2, pMid}), HeatingCurve(f, z, bubble, {t2, pMid}, 12, o, points), points);
}

// Values of one line: the label, the status and the numbers of each group.
struct Line {
    std::string label, status;
    // Three groups for a solved flash, one for a curve's own line and none for a failed flash; the
    // functions below tell the lines apart by this count.
    std::vector<std::vector<double>> groups;
};

std::vector<Line> Parse(const std::string& text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        Line line;
        std::istringstream fields(row);
        int part = 0;
        for (std::string piece; std::getline(fields, piece, '|'); ++part) {
            auto begin = piece.find_first_not_of(' '), end = piece.find_last_not_of(' ');
            const std::string trimmed = begin == std::string::npos ? "" : piece.substr(begin, end - begin + 1);
            if (part == 0) line.label = trimmed;
            else if (part == 1) line.status = trimmed;
            else {
                std::istringstream numbers(trimmed);
                std::vector<double> values;
                // strtod also accepts "nan" and "inf", at which extracting a double from the
                // stream would stop and change the count.
                for (std::string n; numbers >> n;) values.push_back(std::strtod(n.c_str(), nullptr));
                line.groups.push_back(values);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void Keep(Deviation& d, double deviation, const std::string& label)
{
    if (deviation > d.worst) {
        d.worst = deviation;
        d.where = label;
    }
}

// The calculation of a label: its second word ("TP", "PH", "curve-drop", ...).
std::string KindOf(const std::string& label)
{
    const std::size_t first = label.find(' ') + 1;
    // "M5-PR PH-guess 2e+06 250" gives "PH-guess". The points of a curve get the curve's kind, as
    // their "#k" comes at the end.
    return label.substr(first, label.find(' ', first) - first);
}

// A flash's status, with "not converged" and "no solution" as one: both are
// no result (the entry points report the same failure for them).
std::string StatusClass(const Line& line)
{
    // Only a curve's own line carries a CurveStatus, so its 2 must not be merged with a flash's.
    // The points of a curve are marked by '#' and carry a flash status.
    const bool curve = line.label.find("curve") != std::string::npos && line.label.find('#') == std::string::npos;
    return !curve && line.status == "2" ? "1" : line.status;
}

double Relative(double a, double b, double scale)
{
    // scale is the smallest size to divide by: 0 against 1e-12 deviates by 1e-12 with scale 1, but
    // by 1 with scale 0. Two zeros with scale 0 give 0 instead of 0 / 0.
    const double size = std::max({std::abs(a), std::abs(b), scale});
    return size > 0.0 ? std::abs(a - b) / size : 0.0;
}

}  // namespace

std::string EngineGridText(const std::string& dataFolder)
{
    pdf::Databank bank;
    std::string error;
    if (!bank.Load(dataFolder, error)) throw std::runtime_error(error);
    Writer w;
    for (const GridFluid& g : Fluids()) {
        const Problem problem = ProblemOf(bank, g);
        FluidCases(g, problem.FluidOf(0), g.z, w);
    }
    return w.Text();
}

// Evaluates the fugacities anew from the compositions in the text, so the residual does not rely
// on the status a flash reported. A state gets the largest difference of ln x + ln phi between its
// phases over the components. Failed flashes, one-phase states, free-water fluids and the curves'
// own lines get no entry.
std::map<std::string, double> EquilibriumResidualByState(const std::string& text, const std::string& dataFolder)
{
    pdf::Databank bank;
    std::string error;
    if (!bank.Load(dataFolder, error)) throw std::runtime_error(error);
    std::map<std::string, Problem> problems;  // free water is in no equilibrium with the hydrocarbon liquid
    for (const GridFluid& g : Fluids())
        if (!g.freeWater) problems.emplace(g.name, ProblemOf(bank, g));
    std::map<std::string, double> residuals;
    for (const Line& line : Parse(text)) {
        if (line.groups.size() != 3) continue;
        const std::vector<double>&state = line.groups[0], &x = line.groups[1], &y = line.groups[2];
        if (x == y) continue;  // one phase
        const auto problem = problems.find(line.label.substr(0, line.label.find(' ')));
        if (problem == problems.end()) continue;
        const Fluid f = problem->second.FluidOf(0);
        std::vector<double> lnL(x.size()), lnV(x.size());
        f.model->Evaluate(state[0], state[1], x.data(), PhaseKind::Liquid, lnL.data(), nullptr);
        f.model->Evaluate(state[0], state[1], y.data(), PhaseKind::Vapour, lnV.data(), nullptr);
        double residual = 0.0;
        // A component absent from a phase has no finite logarithm there, so it is passed over.
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i] > 0.0 && y[i] > 0.0)
                residual = std::max(residual, std::abs(std::log(x[i]) + lnL[i] - std::log(y[i]) - lnV[i]));
        residuals[line.label] = residual;
    }
    return residuals;
}

std::map<std::string, Deviation> EquilibriumResiduals(const std::string& text, const std::string& dataFolder)
{
    std::map<std::string, Deviation> worst;
    for (const auto& [label, residual] : EquilibriumResidualByState(text, dataFolder))
        Keep(worst[KindOf(label)], residual, label);
    return worst;
}

// unconvergedCompositions is left out, so reference states above the residual limit do not decide
// the result by their compositions.
double GridComparison::Worst() const
{
    return std::max({temperature.worst, pressure.worst, fractions.worst, enthalpy.worst, compositions.worst});
}

GridComparison CompareGrids(const std::string& reference, const std::string& computed,
                            const std::map<std::string, double>& referenceResiduals)
{
    GridComparison c;
    std::map<std::string, Line> byLabel;
    for (Line& line : Parse(computed)) byLabel.emplace(line.label, std::move(line));
    for (const Line& r : Parse(reference)) {
        const auto found = byLabel.find(r.label);
        if (found == byLabel.end()) {
            c.mismatches.push_back(r.label + ": missing");
            continue;
        }
        const Line& s = found->second;
        if (StatusClass(r) != StatusClass(s) || r.groups.size() != s.groups.size()) {
            c.mismatches.push_back(r.label + ": status " + s.status + " instead of " + r.status);
            // Lines are erased once they are dealt with, so that what remains at the end is
            // missing from the reference.
            byLabel.erase(found);
            continue;
        }
        const auto residual = referenceResiduals.find(r.label);
        // A label without a residual, such as a one-phase or free-water state, counts as
        // converged.
        const bool converged = residual == referenceResiduals.end() || residual->second <= kResidual;
        const std::string kind = KindOf(r.label);
        for (std::size_t g = 0; g < r.groups.size(); ++g) {
            const std::vector<double>&x = r.groups[g], &y = s.groups[g];
            if (x.size() != y.size() || (r.groups.size() == 1 && x != y)) {  // one group: a curve's point count
                c.mismatches.push_back(r.label + ": value counts differ");
                break;
            }
            for (std::size_t i = 0; i < x.size() && r.groups.size() > 1; ++i) {
                // Group 0 holds t, p, the vapour and water fractions and h in the order Writer
                // wrote them; groups 1 and 2 are x and y.
                Deviation& d = g > 0    ? (converged ? c.compositions : c.unconvergedCompositions)
                               : i == 0 ? c.temperature
                               : i == 1 ? c.pressure
                               : i < 4  ? c.fractions
                                        : c.enthalpy;
                // Phase fractions may be zero, so they are compared absolutely: 0.406 against
                // 0.407 deviates by 0.001, not 0.0025. An enthalpy near zero is measured against R
                // T at the reference temperature.
                const double scale = g > 0              ? 0.0
                                     : i == 2 || i == 3 ? 1.0
                                     : i == 4           ? kGasConstant * r.groups[0][0]
                                                        : 0.0;
                const double deviation = Relative(x[i], y[i], scale);
                Keep(d, deviation, r.label);
                // Compositions of an unconverged reference state go only to
                // unconvergedCompositions; its temperature, pressure, fractions and enthalpy still
                // count here.
                if (g == 0 || converged) {
                    Keep(c.byKind[kind], deviation, r.label);
                    c.byState[r.label] = std::max(c.byState[r.label], deviation);
                }
            }
        }
        byLabel.erase(found);
    }
    for (const auto& [label, line] : byLabel) c.mismatches.push_back(label + ": not in the reference");
    return c;
}

}  // namespace qv::proplib::grid
