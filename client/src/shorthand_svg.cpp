#include "shorthand_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "qv/platform/xml_text.h"

namespace qvclient {
namespace {

constexpr double kWidth = 760, kHeight = 500;
constexpr double kLeft = 90, kRight = 30, kTop = 50, kBottom = 70;

bool Usable(const CurvePoint& p) { return p.temperature < 1e35 && p.enthalpy < 1e35; }

std::string Fixed(double value, int decimals)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text) == "-0" ? "0" : text;
}

// Digits after the decimal point that a tick step needs.
int DecimalsFor(double step) { return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))); }

// One axis: the data range widened to whole ticks, mapped onto [from, to] pixels.
struct Axis {
    std::vector<double> ticks;
    double low, high, from, to;

    Axis(double dataLow, double dataHigh, double pixelFrom, double pixelTo, int wanted)
        : ticks(AxisTicks(dataLow, dataHigh, wanted)), from(pixelFrom), to(pixelTo)
    {
        low = ticks.front();
        high = ticks.back();
    }
    double operator()(double v) const { return from + (v - low) / (high - low) * (to - from); }
    int decimals() const { return ticks.size() > 1 ? DecimalsFor(ticks[1] - ticks[0]) : 0; }
};

const char* BoundaryName(PhaseBoundary kind) { return kind == PhaseBoundary::Bubble ? "bubble point" : "dew point"; }
const char* BoundaryColour(PhaseBoundary kind) { return kind == PhaseBoundary::Bubble ? "#1f6fd1" : "#d1451f"; }

}  // namespace

std::vector<BoundaryPoint> PhaseBoundaries(const std::vector<CurvePoint>& points)
{
    std::vector<BoundaryPoint> found;
    auto add = [&](std::size_t index, PhaseBoundary kind) {
        for (const BoundaryPoint& b : found)
            if (b.index == index && b.kind == kind) return;
        found.push_back({index, kind});
    };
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

std::vector<double> AxisTicks(double low, double high, int wanted)
{
    if (!(high > low)) {
        // A flat range still gets an axis around its one value.
        const double half = low == 0.0 ? 1.0 : std::abs(low) * 0.05;
        low -= half;
        high += half;
    }
    const double rough = (high - low) / std::max(1, wanted - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * magnitude >= rough) {
            step = factor * magnitude;
            break;
        }
    std::vector<double> ticks;
    for (double k = std::floor(low / step + 1e-9); k * step < high + step * 1e-9 || ticks.size() < 2; k += 1.0)
        ticks.push_back(k * step);
    if (ticks.back() < high - step * 1e-9) ticks.push_back(ticks.back() + step);
    return ticks;
}

std::string CurveSvg(const std::vector<CurvePoint>& all, const std::string& title)
{
    std::vector<CurvePoint> points;
    std::copy_if(all.begin(), all.end(), std::back_inserter(points), Usable);
    if (points.empty()) return {};
    auto [hMin, hMax] = std::minmax_element(
        points.begin(), points.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.enthalpy < b.enthalpy; });
    auto [tMin, tMax] = std::minmax_element(points.begin(), points.end(), [](const CurvePoint& a, const CurvePoint& b) {
        return a.temperature < b.temperature;
    });
    const Axis x(hMin->enthalpy, hMax->enthalpy, kLeft, kWidth - kRight, 8);
    const Axis y(tMin->temperature, tMax->temperature, kHeight - kBottom, kTop, 7);

    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << kWidth << R"(" height=")" << kHeight
        << R"(" viewBox="0 0 )" << kWidth << ' ' << kHeight << R"(" font-family="sans-serif" font-size="12">)"
        << "\n"
        << R"(<rect width="100%" height="100%" fill="white"/>)"
        << "\n"
        << R"(<text x=")" << kWidth / 2 << R"(" y="28" text-anchor="middle" font-size="15">)" << qv::XmlEscape(title)
        << "</text>\n";

    svg << R"(<g stroke="#e3e3e3" stroke-width="1">)"
        << "\n";
    for (double t : x.ticks)
        svg << R"(<line x1=")" << x(t) << R"(" y1=")" << y.from << R"(" x2=")" << x(t) << R"(" y2=")" << y.to
            << R"("/>)"
            << "\n";
    for (double t : y.ticks)
        svg << R"(<line x1=")" << x.from << R"(" y1=")" << y(t) << R"(" x2=")" << x.to << R"(" y2=")" << y(t)
            << R"("/>)"
            << "\n";
    svg << "</g>\n";

    svg << R"(<rect x=")" << x.from << R"(" y=")" << y.to << R"(" width=")" << x.to - x.from << R"(" height=")"
        << y.from - y.to << R"(" fill="none" stroke="black"/>)"
        << "\n";
    for (double t : x.ticks)
        svg << R"(<line x1=")" << x(t) << R"(" y1=")" << y.from << R"(" x2=")" << x(t) << R"(" y2=")" << y.from + 5
            << R"(" stroke="black"/><text x=")" << x(t) << R"(" y=")" << y.from + 20 << R"(" text-anchor="middle">)"
            << Fixed(t, x.decimals()) << "</text>\n";
    for (double t : y.ticks)
        svg << R"(<line x1=")" << x.from - 5 << R"(" y1=")" << y(t) << R"(" x2=")" << x.from << R"(" y2=")" << y(t)
            << R"(" stroke="black"/><text x=")" << x.from - 9 << R"(" y=")" << y(t) + 4 << R"(" text-anchor="end">)"
            << Fixed(t, y.decimals()) << "</text>\n";
    svg << R"(<text x=")" << (x.from + x.to) / 2 << R"(" y=")" << kHeight - 22
        << R"(" text-anchor="middle" font-size="13">Enthalpy H (J/kg)</text>)"
        << "\n"
        << R"(<text x="22" y=")" << (y.from + y.to) / 2
        << R"(" text-anchor="middle" font-size="13" transform="rotate(-90 22 )" << (y.from + y.to) / 2
        << R"lit()">Temperature T (K)</text>)lit"
        << "\n";

    svg << R"(<polyline fill="none" stroke="#333333" stroke-width="1.8" points=")";
    for (const CurvePoint& p : points) svg << x(p.enthalpy) << ',' << y(p.temperature) << ' ';
    svg << R"("/>)"
        << "\n";
    for (const CurvePoint& p : points)
        svg << R"(<circle cx=")" << x(p.enthalpy) << R"(" cy=")" << y(p.temperature) << R"(" r="2.8" fill="#333333"/>)"
            << "\n";

    for (const BoundaryPoint& b : PhaseBoundaries(points)) {
        const CurvePoint& p = points[b.index];
        const double cx = x(p.enthalpy), cy = y(p.temperature);
        // Labels sit on the side of the point that has room: the bubble point
        // is usually lower left, the dew point upper right.
        const bool labelRight = cx < (x.from + x.to) / 2;
        svg << R"(<circle cx=")" << cx << R"(" cy=")" << cy << R"(" r="6" fill="none" stroke-width="2" stroke=")"
            << BoundaryColour(b.kind) << R"("/>)"
            << "\n"
            << R"(<text x=")" << cx + (labelRight ? 10 : -10) << R"(" y=")"
            << cy + (b.kind == PhaseBoundary::Bubble ? 16 : -9) << R"(" text-anchor=")"
            << (labelRight ? "start" : "end") << R"(" fill=")" << BoundaryColour(b.kind) << R"(">)"
            << BoundaryName(b.kind) << ' ' << Fixed(p.temperature, 2) << " K</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace qvclient
