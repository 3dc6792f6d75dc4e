// A two-axis plot as an SVG document written as plain text: a title, a frame
// with round ticks and a light grid on both axes, the axis titles with their
// units, and lines, dots, markers and labels drawn in data coordinates. Used
// by the curve plot of `qvarnex curve` and the pictures of `qvarnex pinch`.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qvclient {

using PlotPoints = std::vector<std::pair<double, double>>;  // (x, y) in data units

// About `wanted` evenly spaced round values covering [low, high].
std::vector<double> AxisTicks(double low, double high, int wanted);

// A number with `decimals` digits after the point ("-0" shown as "0").
std::string FixedText(double value, int decimals);

class SvgPlot {
public:
    // The axes cover [xLow, xHigh] and [yLow, yHigh] widened to whole ticks.
    SvgPlot(const std::string& title, const std::string& xTitle, const std::string& yTitle, double xLow, double xHigh,
            double yLow, double yHigh);

    double X(double value) const;  // pixel of a data value
    double Y(double value) const;

    void Line(const PlotPoints& points, const std::string& colour, double width = 1.8, bool dashed = false);
    void Dots(const PlotPoints& points, const std::string& colour, double radius = 2.8);
    // A ring at (x, y) with a label beside it, on the side with room.
    void Marker(double x, double y, const std::string& colour, const std::string& label, bool below);
    // A label at (x, y), left-aligned, in data coordinates.
    void Label(double x, double y, const std::string& colour, const std::string& text);
    // Names of the lines drawn, in the top left (or right) corner inside the frame.
    void Legend(const std::vector<std::pair<std::string, std::string>>& colourAndName, bool right = false);

    // The whole document.
    std::string Document() const;

private:
    struct Axis {
        std::vector<double> ticks;
        double low, high, from, to;
        double operator()(double v) const { return from + (v - low) / (high - low) * (to - from); }
        int decimals() const;
    };
    Axis x_, y_;
    std::string frame_, body_;
};

}  // namespace qvclient
