/*
 * Builds an SVG plot as text in two parts: the constructor writes the fixed background (title,
 * grid, frame, tick labels) into frame_, and the drawing methods append to body_. The constructor
 * also sets the two axes, which turn data values into pixels for everything drawn later. SVG
 * paints in document order, so later calls cover earlier ones and all of them cover the grid.
 * Document joins both parts and adds the closing tag, which neither part holds.
 */
#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "qv/platform/xml_text.h"

namespace qvclient {
namespace {

// Pixels. The margins leave a plot area from x = 90 to 730 and from y = 50 to 430.
constexpr double kWidth = 760, kHeight = 500;
constexpr double kLeft = 90, kRight = 30, kTop = 50, kBottom = 70;

// Digits after the decimal point that a tick step needs.
int DecimalsFor(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

// Default stream formatting keeps six significant digits, so a coordinate such as 123.456789 is
// written as 123.457.
std::string Number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// Picks the smallest round step that is not below the even spacing, then lists its multiples from
// at or below low to at or above high. For 3 to 47 with 7 wanted, the spacing is 44 / 6 = 7.33,
// the step 10 and the ticks 0, 10, 20, 30, 40, 50. The count can therefore differ from wanted.
std::vector<double> AxisTicks(double low, double high, int wanted)
{
    // Around zero the half width is 1, because 5 percent of zero would leave the range flat; a
    // flat range at 200 becomes 190 to 210.
    if (!(high > low)) {
        // A flat range still gets an axis around its one value.
        const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.05;
        low -= half;
        high += half;
    }
    // n ticks span n - 1 steps; the lower limit of 1 avoids dividing by zero when one tick is
    // wanted.
    const double rough = (high - low) / std::max(1, wanted - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * magnitude >= rough) {
            step = factor * magnitude;
            break;
        }
    std::vector<double> ticks;
    // Multiplying k by the step avoids the drift of repeated addition, and the 1e-9 margins absorb
    // rounding when an end lies on a multiple. At least two ticks are made because the axis
    // divides by the distance between its first and last tick.
    for (double k = std::floor(low / step + 1e-9); k * step < high + step * 1e-9 || ticks.size() < 2; k += 1.0)
        ticks.push_back(k * step);
    // The loop stops below a high that is no multiple of the step; one more tick covers it.
    if (ticks.back() < high - step * 1e-9) ticks.push_back(ticks.back() + step);
    return ticks;
}

// Rounding a small negative such as -0.3 to no decimals prints "-0", which is replaced. The buffer
// cuts the text at 47 characters.
std::string FixedText(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text) == "-0" ? "0" : text;
}

// Uses the spacing of the first two ticks, as all are evenly spaced: a step of 0.2 gives one
// decimal, a step of 20 none.
int SvgPlot::Axis::decimals() const { return ticks.size() > 1 ? DecimalsFor(ticks[1] - ticks[0]) : 0; }

SvgPlot::SvgPlot(const std::string& title, const std::string& xTitle, const std::string& yTitle, double xLow,
                 double xHigh, double yLow, double yHigh)
{
    x_.ticks = AxisTicks(xLow, xHigh, 8);
    x_.low = x_.ticks.front();
    x_.high = x_.ticks.back();
    x_.from = kLeft;
    x_.to = kWidth - kRight;
    y_.ticks = AxisTicks(yLow, yHigh, 7);
    y_.low = y_.ticks.front();
    y_.high = y_.ticks.back();
    // SVG y grows downwards, so the low end sits at the bottom pixel 430 and the high end at 50.
    // On an axis from 0 to 50, the value 25 lands at 430 + 0.5 * (50 - 430) = 240.
    y_.from = kHeight - kBottom;
    y_.to = kTop;

    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << kWidth << R"(" height=")" << kHeight
        << R"(" viewBox="0 0 )" << kWidth << ' ' << kHeight << R"(" font-family="sans-serif" font-size="12">)"
        << "\n"
        << R"(<rect width="100%" height="100%" fill="white"/>)"
        << "\n"
        << R"(<text x=")" << kWidth / 2 << R"(" y="28" text-anchor="middle" font-size="15">)" << qv::XmlEscape(title)
        << "</text>\n";
    // The grid is written before the frame so that the black border is painted over the ends of
    // its lines.
    svg << R"(<g stroke="#e3e3e3" stroke-width="1">)"
        << "\n";
    for (double t : x_.ticks)
        svg << R"(<line x1=")" << x_(t) << R"(" y1=")" << y_.from << R"(" x2=")" << x_(t) << R"(" y2=")" << y_.to
            << R"("/>)"
            << "\n";
    for (double t : y_.ticks)
        svg << R"(<line x1=")" << x_.from << R"(" y1=")" << y_(t) << R"(" x2=")" << x_.to << R"(" y2=")" << y_(t)
            << R"("/>)"
            << "\n";
    svg << "</g>\n";
    svg << R"(<rect x=")" << x_.from << R"(" y=")" << y_.to << R"(" width=")" << x_.to - x_.from << R"(" height=")"
        << y_.from - y_.to << R"(" fill="none" stroke="black"/>)"
        << "\n";
    for (double t : x_.ticks)
        svg << R"(<line x1=")" << x_(t) << R"(" y1=")" << y_.from << R"(" x2=")" << x_(t) << R"(" y2=")" << y_.from + 5
            << R"(" stroke="black"/><text x=")" << x_(t) << R"(" y=")" << y_.from + 20 << R"(" text-anchor="middle">)"
            << FixedText(t, x_.decimals()) << "</text>\n";
    // The 4 pixels added to y lower the text baseline so that the label looks centred on its tick.
    for (double t : y_.ticks)
        svg << R"(<line x1=")" << x_.from - 5 << R"(" y1=")" << y_(t) << R"(" x2=")" << x_.from << R"(" y2=")" << y_(t)
            << R"(" stroke="black"/><text x=")" << x_.from - 9 << R"(" y=")" << y_(t) + 4 << R"(" text-anchor="end">)"
            << FixedText(t, y_.decimals()) << "</text>\n";
    // The y title is turned about its own anchor point, so it stays in place and reads upwards.
    // Its literal needs the "lit" delimiter because the text contains )" which would end a plain
    // raw string.
    svg << R"(<text x=")" << (x_.from + x_.to) / 2 << R"(" y=")" << kHeight - 22
        << R"(" text-anchor="middle" font-size="13">)" << qv::XmlEscape(xTitle) << "</text>\n"
        << R"(<text x="22" y=")" << (y_.from + y_.to) / 2
        << R"(" text-anchor="middle" font-size="13" transform="rotate(-90 22 )" << (y_.from + y_.to) / 2
        << R"lit()">)lit" << qv::XmlEscape(yTitle) << "</text>\n";
    frame_ = svg.str();
}

// Values outside the axes are not clamped: they map to pixels beyond the frame, and nothing clips
// what is drawn there.
double SvgPlot::X(double value) const { return x_(value); }
double SvgPlot::Y(double value) const { return y_(value); }

void SvgPlot::Line(const PlotPoints& points, const std::string& colour, double width, bool dashed)
{
    body_ += R"(<polyline fill="none" stroke=")" + colour + R"(" stroke-width=")" + Number(width) + '"' +
             (dashed ? R"( stroke-dasharray="6 4")" : "") + R"( points=")";
    for (const auto& [x, y] : points) body_ += Number(X(x)) + ',' + Number(Y(y)) + ' ';
    body_ += "\"/>\n";
}

void SvgPlot::Dots(const PlotPoints& points, const std::string& colour, double radius)
{
    for (const auto& [x, y] : points)
        body_ += R"(<circle cx=")" + Number(X(x)) + R"(" cy=")" + Number(Y(y)) + R"(" r=")" + Number(radius) +
                 R"(" fill=")" + colour + "\"/>\n";
}

void SvgPlot::Marker(double x, double y, const std::string& colour, const std::string& label, bool below)
{
    const double cx = X(x), cy = Y(y);
    // Left of the middle (x = 410) the label starts 10 pixels to the right of the ring; otherwise
    // it ends 10 pixels to the left, so it extends towards the centre.
    const bool labelRight = cx < (x_.from + x_.to) / 2;
    body_ += R"(<circle cx=")" + Number(cx) + R"(" cy=")" + Number(cy) +
             R"(" r="6" fill="none" stroke-width="2" stroke=")" + colour + "\"/>\n";
    body_ += R"(<text x=")" + Number(cx + (labelRight ? 10 : -10)) + R"(" y=")" + Number(cy + (below ? 16 : -9)) +
             R"(" text-anchor=")" + (labelRight ? "start" : "end") + R"(" fill=")" + colour + "\">" +
             qv::XmlEscape(label) + "</text>\n";
}

void SvgPlot::Label(double x, double y, const std::string& colour, const std::string& text)
{
    body_ += R"(<text x=")" + Number(X(x) + 4) + R"(" y=")" + Number(Y(y) - 4) + R"(" fill=")" + colour + "\">" +
             qv::XmlEscape(text) + "</text>\n";
}

// Rows start 18 pixels below the top of the frame and go down by 18 each. The right-hand position
// is a fixed 190 pixels from the edge, not measured from the names, and a second call for the same
// corner starts again at the top row.
void SvgPlot::Legend(const std::vector<std::pair<std::string, std::string>>& colourAndName, bool right)
{
    double y = y_.to + 18;
    const double left = right ? x_.to - 190 : x_.from + 12;
    for (const auto& [colour, name] : colourAndName) {
        body_ += R"(<line x1=")" + Number(left) + R"(" y1=")" + Number(y - 4) + R"(" x2=")" + Number(left + 24) +
                 R"(" y2=")" + Number(y - 4) + R"(" stroke=")" + colour + R"(" stroke-width="2.5"/><text x=")" +
                 Number(left + 30) + R"(" y=")" + Number(y) + "\">" + qv::XmlEscape(name) + "</text>\n";
        y += 18;
    }
}

// Changes nothing, so it can be called between drawing calls; each result holds what was drawn up
// to then.
std::string SvgPlot::Document() const { return frame_ + body_ + "</svg>\n"; }

}  // namespace qvclient
