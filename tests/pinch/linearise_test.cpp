// Curves to segments: bubble and dew points end segments, the segments stay on
// the safe side of every computed point within the tolerance, and the film
// coefficient follows the phase.
#include <gtest/gtest.h>

#include <cmath>

#include "qv/pinch/linearise.h"

namespace qv::pinch::test {
namespace {

// The segments' temperature at cumulative heat q.
double TemperatureAt(const std::vector<Segment>& segments, double q)
{
    double start = 0.0;
    for (const Segment& s : segments) {
        if (q <= start + s.heat + 1e-9) return s.tSupply + (s.tTarget - s.tSupply) * (q - start) / s.heat;
        start += s.heat;
    }
    return segments.back().tTarget;
}

// A condensing mixture: superheated vapour 420-372 K, condensing 372-365 K
// (most of the heat), subcooled liquid 365-330 K; heat in W from the supply.
std::vector<CurveSample> CondensingCurve()
{
    std::vector<CurveSample> curve;
    for (double t = 420; t > 372; t -= 8) curve.push_back({t, (420 - t) * 200, 1.0});
    curve.push_back({372, 48 * 200, 1.0});  // dew point
    for (int k = 1; k < 6; ++k) curve.push_back({372 - 7.0 * k / 6, 48 * 200 + 30000.0 * k / 6, 1.0 - k / 6.0});
    curve.push_back({365, 48 * 200 + 30000, 0.0});  // bubble point
    for (double t = 360; t >= 330; t -= 5) curve.push_back({t, 48 * 200 + 30000 + (365 - t) * 150, 0.0});
    return curve;
}

TEST(Linearise, BubbleAndDewPointsEndSegmentsAndTwoPhaseSegmentsCarryItsCoefficient)
{
    const FilmCoefficients coefficients{1000, 250, 3000};
    const std::vector<Segment> segments = Linearise(CondensingCurve(), Side::Hot, 0.5, coefficients);
    bool dew = false, bubble = false;
    double heat = 0.0;
    for (const Segment& s : segments) {
        dew = dew || s.tTarget == 372;
        bubble = bubble || s.tTarget == 365;
        const bool twoPhase = s.tSupply <= 372 && s.tTarget >= 365;
        EXPECT_EQ(s.htc, twoPhase ? 3000 : s.tSupply > 372 ? 250 : 1000) << s.tSupply << "-" << s.tTarget;
        heat += s.heat;
    }
    EXPECT_TRUE(dew && bubble);
    EXPECT_NEAR(heat, 48 * 200 + 30000 + 35 * 150, 1e-9);
    // The straight vapour and liquid parts need one segment each.
    EXPECT_EQ(segments.front().tSupply, 420);
    EXPECT_EQ(segments.front().tTarget, 372);
    EXPECT_EQ(segments.back().tSupply, 365);
}

TEST(Linearise, StaysOnTheSafeSideOfEveryPointWithinTheTolerance)
{
    // A liquid whose heat capacity changes along the curve, bent either way,
    // for both sides: where the chord would lie on the unsafe side the points
    // are kept, where it lies on the safe side it may skip them.
    struct Case {
        Side side;
        double bend;  // + bows the curve above the chord, - below it
        bool merges;
    };
    const Case cases[] = {
        {Side::Hot, +1, true}, {Side::Hot, -1, false}, {Side::Cold, -1, true}, {Side::Cold, +1, false}};
    for (const Case& c : cases) {
        std::vector<CurveSample> curve;
        const double from = c.side == Side::Hot ? 400 : 300, to = c.side == Side::Hot ? 300 : 400;
        for (int k = 0; k <= 20; ++k) {
            const double x = k / 20.0;
            curve.push_back({from + (to - from) * x + c.bend * 4.0 * x * (1 - x), 1000.0 * x, 0.0});
        }
        const double tolerance = 0.5;
        const std::vector<Segment> segments = Linearise(curve, c.side, tolerance, {1, 1, 1});
        for (const CurveSample& p : curve) {
            const double t = TemperatureAt(segments, p.heat);
            const double unsafe = c.side == Side::Hot ? t - p.temperature : p.temperature - t;
            EXPECT_LE(unsafe, 1e-9) << p.heat;
            EXPECT_LE(-unsafe, tolerance + 1e-9) << p.heat;
        }
        EXPECT_EQ(segments.size() < 20, c.merges) << segments.size();
    }
}

}  // namespace
}  // namespace qv::pinch::test
