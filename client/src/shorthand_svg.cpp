/*
 * Turns a curve into an SVG plot with its phase changes marked. Unusable points are dropped first,
 * the axis ranges come from what is left, and the boundaries are then searched in that same
 * filtered list, because their indices are used to look points up in it.
 */
#include "shorthand_svg.h"

#include <algorithm>

namespace qvclient {
namespace {

// A NaN fails both comparisons and is dropped too.
bool Usable(const CurvePoint& p) { return p.temperature < 1e35 && p.enthalpy < 1e35; }

const char* BoundaryName(PhaseBoundary kind) { return kind == PhaseBoundary::Bubble ? "bubble point" : "dew point"; }
const char* BoundaryColour(PhaseBoundary kind) { return kind == PhaseBoundary::Bubble ? "#1f6fd1" : "#d1451f"; }

}  // namespace

std::vector<BoundaryPoint> PhaseBoundaries(const std::vector<CurvePoint>& points)
{
    std::vector<BoundaryPoint> found;
    // One point can be reached from both sides: fractions 0.5, 0, 0.5 report index 1 as a bubble
    // point twice, and the second is ignored.
    auto add = [&](std::size_t index, PhaseBoundary kind) {
        for (const BoundaryPoint& b : found)
            if (b.index == index && b.kind == kind) return;
        found.push_back({index, kind});
    };
    // Fractions 0, 0, 0.4, 1 give a bubble point at index 1 and a dew point at index 3. A direct
    // step from 0 to 1 gives both. Writing i + 1 on the left keeps an empty curve from wrapping
    // the unsigned size.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double a = points[i].vapourFraction, b = points[i + 1].vapourFraction;
        if (a >= 1e35 || b >= 1e35) continue;
        if (a <= 0.0 && b > 0.0) add(i, PhaseBoundary::Bubble);
        if (b <= 0.0 && a > 0.0) add(i + 1, PhaseBoundary::Bubble);
        if (a < 1.0 && b >= 1.0) add(i + 1, PhaseBoundary::Dew);
        if (b < 1.0 && a >= 1.0) add(i, PhaseBoundary::Dew);
    }
    return found;
}

std::string CurveSvg(const std::vector<CurvePoint>& all, const std::string& title)
{
    std::vector<CurvePoint> points;
    std::copy_if(all.begin(), all.end(), std::back_inserter(points), Usable);
    // The minimum and maximum iterators below are dereferenced, which needs at least one point.
    if (points.empty()) return {};
    auto [hMin, hMax] = std::minmax_element(
        points.begin(), points.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.enthalpy < b.enthalpy; });
    auto [tMin, tMax] = std::minmax_element(points.begin(), points.end(), [](const CurvePoint& a, const CurvePoint& b) {
        return a.temperature < b.temperature;
    });
    SvgPlot plot(title, "Enthalpy H (J/kg)", "Temperature T (K)", hMin->enthalpy, hMax->enthalpy, tMin->temperature,
                 tMax->temperature);
    PlotPoints line;
    for (const CurvePoint& p : points) line.push_back({p.enthalpy, p.temperature});
    plot.Line(line, "#333333");
    plot.Dots(line, "#333333");
    // Labels sit on the side of the point that has room: the bubble point is
    // usually lower left, the dew point upper right.
    for (const BoundaryPoint& b : PhaseBoundaries(points)) {
        const CurvePoint& p = points[b.index];
        plot.Marker(p.enthalpy, p.temperature, BoundaryColour(b.kind),
                    std::string(BoundaryName(b.kind)) + " " + FixedText(p.temperature, 2) + " K",
                    b.kind == PhaseBoundary::Bubble);
    }
    return plot.Document();
}

}  // namespace qvclient
