/*
 * Draws the three SVG pictures of one set of targets. Bounds collects what a picture will hold
 * before its SvgPlot is made, because the plot takes its axis ranges when constructed. A picture
 * with no curve to draw is an empty string instead of a document. Utility loads are looked up by
 * the position of the utility in the problem, so the two lists have to match.
 */
#include "pinch_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "qv/pinch/composite_curves.h"
#include "qv/pinch/cross_pinch.h"
#include "svg_plot.h"

namespace qvclient {
namespace {

using namespace qv::pinch;

constexpr const char* kHot = "#d1451f";
constexpr const char* kCold = "#1f6fd1";
constexpr const char* kPinch = "#6a3d9a";

// A number for a label: whole above a thousand, four digits below.
std::string LabelNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, std::abs(value) >= 1000.0 ? "%.0f" : "%.4g", value);
    return text;
}

// The first point sets all four limits, and `any` records that there was one. Starting from the
// zeros instead would stretch an axis of 300 to 400 down to 0.
struct Bounds {
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    bool any = false;
    void Add(const PlotPoints& points)
    {
        for (const auto& [x, y] : points) {
            if (!any) {
                xLow = xHigh = x;
                yLow = yHigh = y;
                any = true;
            }
            xLow = std::min(xLow, x);
            xHigh = std::max(xHigh, x);
            yLow = std::min(yLow, y);
            yHigh = std::max(yHigh, y);
        }
    }
};

// The heat of the hot streams below a pinch: where the pinch lies along the
// composite curves (the cold curve, moved by the cold-utility target, meets
// it there).
double HeatBelowPinch(const Problem& problem, const Targets& targets, const PinchPoint& pinch)
{
    // Each hot stream adds its whole heat less the part above the pinch: 500 W in all with 300
    // above adds 200.
    double below = 0.0;
    for (const Stream& s : problem.streams)
        if (s.side == Side::Hot) below += s.heat() - HeatAbovePinch(s, targets.settings, targets.cascade, pinch);
    return below;
}

// The temperature of a composite at heat q.
double TemperatureAt(const PlotPoints& points, double q)
{
    // Takes the first segment that reaches q and has a width in heat; a vertical step is skipped,
    // since it would divide by zero. With (0, 300), (0, 320), (100, 360), q = 50 gives 320 + 40 *
    // 50 / 100 = 340. Past the end the last temperature is returned.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (q <= points[i].first && points[i].first > points[i - 1].first)
            return points[i - 1].second + (points[i].second - points[i - 1].second) * (q - points[i - 1].first) /
                                              (points[i].first - points[i - 1].first);
    return points.empty() ? 0.0 : points.back().second;
}

std::string CompositesSvg(const Problem& problem, const Targets& targets, const TableUnits& units,
                          const std::string& title, Temperatures kind)
{
    const PlotPoints hot = ProcessComposite(problem, targets.settings, Side::Hot, kind).Points();
    const PlotPoints cold =
        ProcessComposite(problem, targets.settings, Side::Cold, kind).Points(targets.cascade.coldUtility);
    Bounds bounds;
    bounds.Add(hot);
    bounds.Add(cold);
    if (!bounds.any) return {};
    const std::string t = units.temperatureText();
    const bool shifted = kind == Temperatures::Shifted;
    SvgPlot plot(title, "Heat flow Q (" + units.heatFlow + ")",
                 shifted ? "Shifted temperature T* (" + t + ")" : "Temperature T (" + t + ")", bounds.xLow,
                 bounds.xHigh, bounds.yLow, bounds.yHigh);
    plot.Line(hot, kHot, 2.2);
    plot.Line(cold, kCold, 2.2);
    plot.Legend({{kHot, "hot composite"}, {kCold, "cold composite"}});
    // Shifted curves touch at the pinch, so one marker is enough. In real temperatures they stand
    // apart there, so a vertical line joins them, with the marker on the hot curve and both
    // temperatures in its label.
    for (const PinchPoint& pinch : targets.cascade.pinches) {
        const double q = HeatBelowPinch(problem, targets, pinch);
        if (shifted) {
            plot.Marker(q, pinch.shifted, kPinch, "pinch " + LabelNumber(pinch.shifted) + " " + t, true);
            continue;
        }
        plot.Line({{q, TemperatureAt(cold, q)}, {q, TemperatureAt(hot, q)}}, kPinch, 1.2, true);
        plot.Marker(q, TemperatureAt(hot, q), kPinch,
                    "pinch " + LabelNumber(pinch.hot) + " / " + LabelNumber(pinch.cold) + " " + t, false);
    }
    return plot.Document();
}

// The utilities of one side as they meet the grand composite curve: hot ones
// from the top down starting at the hot-utility target, cold ones from the
// bottom up starting at the cold-utility target.
std::vector<std::pair<std::string, PlotPoints>> UtilityProfiles(const Problem& problem, const Targets& targets,
                                                                Side side)
{
    // The index is kept with each segment, since sorting breaks the order of problem.utilities and
    // the name is needed afterwards.
    std::vector<std::pair<std::size_t, ShiftedSegment>> placed;
    for (std::size_t i = 0; i < problem.utilities.size(); ++i)
        if (problem.utilities[i].side == side && targets.utilities.loads[i].load > 0.0)
            placed.push_back(
                {i, ShiftUtility(problem.utilities[i], targets.utilities.loads[i].load, targets.settings)});
    std::sort(placed.begin(), placed.end(), [&](const auto& a, const auto& b) {
        return side == Side::Hot ? a.second.high > b.second.high : a.second.low < b.second.low;
    });
    // Each profile starts at the heat where the one before ended, going from the target towards
    // zero: with a target of 100 and loads of 60 and 40 they cover 100 to 40 and 40 to 0. Demand
    // left unplaced leaves a gap before zero.
    double x = side == Side::Hot ? targets.cascade.hotUtility : targets.cascade.coldUtility;
    std::vector<std::pair<std::string, PlotPoints>> profiles;
    for (const auto& [index, level] : placed) {
        const double from = side == Side::Hot ? level.high : level.low, to = side == Side::Hot ? level.low : level.high;
        profiles.push_back({problem.utilities[index].name, {{x, from}, {x - level.heat, to}}});
        x -= level.heat;
    }
    return profiles;
}

std::string GrandCompositeSvg(const Problem& problem, const Targets& targets, const TableUnits& units,
                              const std::string& title)
{
    const HeatCascade& cascade = targets.cascade;
    if (cascade.intervals.empty()) return {};
    // The curve opens with the hot-utility target at the top temperature, then takes each
    // interval's cascade at its lower edge, so it has one point more than there are intervals.
    PlotPoints curve = {{cascade.hotUtility, cascade.intervals.front().tHigh}};
    for (const Interval& interval : cascade.intervals) curve.push_back({interval.cascade, interval.tLow});
    const auto hot = UtilityProfiles(problem, targets, Side::Hot), cold = UtilityProfiles(problem, targets, Side::Cold);
    Bounds bounds;
    bounds.Add(curve);
    for (const auto* profiles : {&hot, &cold})
        for (const auto& [name, points] : *profiles) bounds.Add(points);
    // Brings zero heat, where the pinch markers go, into the range without moving the temperature
    // limits.
    bounds.Add({{0.0, bounds.yLow}});
    const std::string t = units.temperatureText();
    SvgPlot plot(title, "Net heat flow (" + units.heatFlow + ")", "Shifted temperature T* (" + t + ")", bounds.xLow,
                 bounds.xHigh, bounds.yLow, bounds.yHigh);
    plot.Line(curve, "#333333", 2.2);
    for (const auto* profiles : {&hot, &cold})
        for (const auto& [name, points] : *profiles) {
            plot.Line(points, profiles == &hot ? kHot : kCold, 2.5);
            // Profiles run from high to low heat, so first less last gives the load as a positive
            // number.
            const double load = points.front().first - points.back().first;
            plot.Label(points.back().first, points.back().second, profiles == &hot ? kHot : kCold,
                       name + " " + LabelNumber(load) + " " + units.heatFlow);
        }
    plot.Legend({{"#333333", "grand composite curve"}, {kHot, "hot utilities"}, {kCold, "cold utilities"}}, true);
    for (const PinchPoint& pinch : cascade.pinches)
        plot.Marker(0.0, pinch.shifted, kPinch, "pinch " + LabelNumber(pinch.shifted) + " " + t, true);
    return plot.Document();
}

}  // namespace

PinchPictures DrawPinch(const Problem& problem, const Targets& targets, const TableUnits& units,
                        const std::string& title)
{
    const std::string dtmin = ", ΔTmin " + LabelNumber(targets.settings.dtmin) + " K";
    // The order is that of the fields of PinchPictures, which are all strings: swapping two
    // entries would still compile and put a picture under the wrong name.
    return {
        CompositesSvg(problem, targets, units, "Composite curves, " + title + dtmin, Temperatures::Real),
        GrandCompositeSvg(problem, targets, units, "Grand composite curve, " + title + dtmin),
        CompositesSvg(problem, targets, units, "Shifted composite curves, " + title + dtmin, Temperatures::Shifted)};
}

}  // namespace qvclient
