// The temperature-enthalpy plot of a curve as an SVG document written as
// plain text: temperature (K) over enthalpy (J/kg), labelled axes with ticks,
// the points joined in order, and the bubble and dew points marked.
#pragma once

#include <string>
#include <vector>

#include "svg_plot.h"

namespace qvclient {

struct CurvePoint {
    double temperature;     // K
    double pressure;        // Pa
    double vapourFraction;  // 0..1
    double enthalpy;        // J/kg
};

enum class PhaseBoundary { Bubble, Dew };

struct BoundaryPoint {
    std::size_t index;  // into the curve's points
    PhaseBoundary kind;
};

// Where the vapour fraction leaves 0 (the bubble point: the last point still
// at 0 next to one above it) and where it reaches 1 (the dew point: the first
// point at 1 next to one below it), in either direction of the curve.
std::vector<BoundaryPoint> PhaseBoundaries(const std::vector<CurvePoint>& points);

// The SVG document; points with a missing temperature or enthalpy (at or
// above 1e35) are left out. Empty when no point remains.
std::string CurveSvg(const std::vector<CurvePoint>& points, const std::string& title);

}  // namespace qvclient
