// The curve plot: where the phase boundaries are found, the axis ticks, and
// what the SVG document shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "shorthand_svg.h"

using namespace qvclient;

namespace {

// The index fixes the temperature, 300 K plus 10 K a point, so index 1 is 310 K and index 3 is 330
// K. The labels expected in the plot tests rest on this.
std::vector<CurvePoint> WithFractions(const std::vector<double>& fractions)
{
    std::vector<CurvePoint> points;
    for (std::size_t i = 0; i < fractions.size(); ++i)
        points.push_back({300.0 + 10.0 * i, 101325.0, fractions[i], -4e5 + 5e4 * i});
    return points;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(PhaseBoundaries, FoundWhereTheVapourFractionLeavesZeroAndReachesOneInEitherDirection)
{
    struct Case {
        const char* what;
        std::vector<double> fractions;
        std::vector<std::pair<std::size_t, PhaseBoundary>> expected;
    };
    // A bubble point is the point at fraction 0 next to a higher one, and a dew point is the point
    // at 1 next to a lower one. Heating through 0, 0, 0.4, 1, 1 therefore gives index 1, the last
    // zero, and index 3, the first one. A jump from 0 to 1 gives both ends. The 1e35 marks a
    // missing value, and the 0 and 1 on its two sides aren't joined across it.
    const Case cases[] = {
        {"heating through both", {0, 0, 0.4, 1, 1}, {{1, PhaseBoundary::Bubble}, {3, PhaseBoundary::Dew}}},
        {"cooling through both", {1, 1, 0.4, 0, 0}, {{1, PhaseBoundary::Dew}, {3, PhaseBoundary::Bubble}}},
        {"straight from liquid to vapour", {0, 1}, {{0, PhaseBoundary::Bubble}, {1, PhaseBoundary::Dew}}},
        {"liquid only", {0, 0, 0}, {}},
        {"vapour only", {1, 1, 1}, {}},
        {"starting two-phase", {0.2, 0.7, 1}, {{2, PhaseBoundary::Dew}}},
        {"a missing fraction hides its neighbours", {0, 1e35, 1}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::size_t, PhaseBoundary>> found;
        for (const BoundaryPoint& b : PhaseBoundaries(WithFractions(c.fractions))) found.push_back({b.index, b.kind});
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST(AxisTicks, RoundStepsThatCoverTheRange)
{
    struct Case {
        double low, high;
        double step;
    };
    // From 300 to 420 a step of 20 gives exactly the seven ticks asked for. From -409219.9 to
    // 160222.8, multiples of 100000 run from -500000 to 200000, which is eight, so the count is a
    // target and not a limit. The flat range 350 to 350 must still get a step above zero.
    const Case cases[] = {{300, 420, 20}, {-409219.9, 160222.8, 100000}, {0.001, 0.0093, 0.002}, {350, 350, 10}};
    for (const Case& c : cases) {
        const std::vector<double> ticks = AxisTicks(c.low, c.high, 7);
        // This has to stop the test, because ticks[1] is read below.
        ASSERT_GE(ticks.size(), 2u) << c.low;
        EXPECT_LE(ticks.front(), c.low) << c.low;
        EXPECT_GE(ticks.back(), c.high) << c.low;
        // The tolerance follows the step, as the steps range from 0.002 to 100000.
        EXPECT_NEAR(ticks[1] - ticks[0], c.step, c.step * 1e-9) << c.low;
        EXPECT_LE(ticks.size(), 12u) << c.low;
    }
}

TEST(CurveSvg, DrawsEveryUsablePointLabelsTheAxesWithUnitsAndMarksTheBoundaries)
{
    std::vector<CurvePoint> points = WithFractions({0, 0, 0.5, 1, 1});
    points.push_back({1e35, 101325.0, 1.0, 0.0});  // a point without a temperature is left out
    const std::string svg = CurveSvg(points, "stream <A&B>");
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << svg;
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_NE(svg.find(">Enthalpy H (J/kg)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Temperature T (K)</text>"), std::string::npos);
    EXPECT_NE(svg.find("stream &lt;A&amp;B&gt;"), std::string::npos) << "the title is escaped";
    // Six points go in and five dots come out; the radius text is what tells a dot from the rest
    // of the drawing.
    EXPECT_EQ(Count(svg, "r=\"2.8\""), 5u) << "one dot per usable point";
    EXPECT_NE(svg.find(">bubble point 310.00 K</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">dew point 330.00 K</text>"), std::string::npos) << svg;
    // A coordinate that isn't finite would be printed as one of these words, so a text search
    // finds it. The title and labels must not contain those letters themselves.
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(CurveSvg, NothingToDrawGivesNoDocumentAndOnePointStillGetsAxes)
{
    EXPECT_EQ(CurveSvg({}, "empty"), "");
    // A point with neither temperature nor enthalpy counts as no point at all, so the result is
    // the same empty text as for an empty list.
    EXPECT_EQ(CurveSvg({{1e35, 1.0, 0.0, 1e35}}, "missing"), "");
    // With one point the lowest and highest values are equal on both axes, and scaling by that
    // zero width would put nan into the coordinates.
    const std::string one = CurveSvg({{350.0, 101325.0, 0.0, -3e5}}, "one point");
    EXPECT_EQ(Count(one, "r=\"2.8\""), 1u);
    EXPECT_EQ(one.find("nan"), std::string::npos) << "a flat range still has a scale";
}
