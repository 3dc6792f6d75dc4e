// Heating curves: monotonic in enthalpy, the phase-boundary points where the
// bubble and dew points lie, properties per point, failures by status.
#include <cmath>

#include "library_fixture.h"

namespace qv::proplib {
namespace {

class Curve : public testing::LibraryRun {
protected:
    static constexpr int kRoom = 20 + 10;
    double t[kRoom], p[kRoom], v[kRoom], h[kRoom], props[kRoom * 8];
    const double flows[6] = {0.4, 0.2, 0.2, 0.1, 0.1, 0.0};

    QvInt Run(double t1, double t2, QvInt& points, const QvInt* selectors, QvInt propertyCount, QvInt lowFlag = 0,
              double lowV = 0.0, QvInt highFlag = 0, double highV = 0.0, QvInt phaseCode = 2,
              const double* feed = nullptr)
    {
        QvInt status = 99, single = 1, iterations = 30;
        const double tolerance = 1e-5, mass = 1.0, pr = 2e6;
        std::fill(std::begin(props), std::end(props), 1e35);
        FLCURVE(&n, feed ? feed : flows, &mass, &fixed, &fixed, &fixed, &phaseCode, &single, indices, &t1, &t2, &pr,
                &pr, &lowFlag, &lowV, &highFlag, &highV, &points, &iterations, &tolerance, t, p, v, h, selectors,
                &propertyCount, props, &status);
        return status;
    }
};

TEST_F(Curve, EnthalpyRisesAndTheBoundariesAreExtraPoints)
{
    const QvInt none[5] = {0, 0, 0, 0, 0};
    QvInt points = 20;
    ASSERT_EQ(Run(180.0, 350.0, points, none, 0), kQvOk);
    ASSERT_EQ(points, 22);  // bubble and dew point inserted
    int bubble = -1, dew = -1;
    for (int k = 0; k < points; ++k) {
        if (k > 0) {
            EXPECT_GT(t[k], t[k - 1]);
            EXPECT_GT(h[k], h[k - 1]);
        }
        const bool inside = k > 0 && k + 1 < points;
        if (inside && v[k] == 0.0 && v[k + 1] > 0.0) bubble = k;
        if (inside && v[k] == 1.0 && v[k - 1] < 1.0) dew = k;
    }
    ASSERT_GT(bubble, 0);
    ASSERT_GT(dew, bubble);
    // The inserted points are the saturation points at the curve's pressure.
    QvInt status = 99, code = 3, phaseCode = 2, single = 1, it = 30;
    double tb = 0, hb = 0, pr = 2e6, zero = 0.0, inlet = 0.0;
    const double tolerance = 1e-5;
    HCALCULATE(&n, flows, &fixed, &fixed, &fixed, &code, &phaseCode, &single, indices, &pr, &zero, &tb, &hb, &inlet,
               &fixed, &it, &tolerance, &status);
    ASSERT_EQ(status, kQvOk);
    EXPECT_NEAR(t[bubble], tb, 1e-6);
}

TEST_F(Curve, EndFlagsPlaceTheEndsAtTheirVapourFractions)
{
    const QvInt none[5] = {0, 0, 0, 0, 0};
    QvInt points = 10;
    ASSERT_EQ(Run(0.0, 0.0, points, none, 0, 1, 0.0, 1, 1.0), kQvOk);
    EXPECT_EQ(points, 10);  // the boundaries are the ends: nothing inserted
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[points - 1], 1.0);
    EXPECT_LT(t[0], t[points - 1]);
}

TEST_F(Curve, SelectorsChooseTheColumnsPointByPoint)
{
    // viscosity of both phases, vapour density, surface tension: 4 columns
    const QvInt selectors[5] = {3, 0, 2, 0, 1};
    QvInt points = 5;
    ASSERT_EQ(Run(200.0, 320.0, points, selectors, 4), kQvOk);
    for (int k = 0; k < points; ++k) {
        const double* row = props + k * 4;
        const bool liquid = v[k]<1.0, vapour = v[k]> 0.0;
        EXPECT_EQ(row[0] < 1e35, liquid);
        EXPECT_EQ(row[1] < 1e35, vapour);
        EXPECT_EQ(row[2] < 1e35, vapour);
        EXPECT_EQ(row[3] < 1e35, liquid);
        if (liquid) {
            EXPECT_GT(row[0], 1e-5);  // a light-hydrocarbon liquid: 0.05 to 0.5 mPa s
            EXPECT_LT(row[0], 1e-3);
            EXPECT_GT(row[3], 1e-3);  // and a few mN/m
            EXPECT_LT(row[3], 5e-2);
        }
        if (vapour) {
            EXPECT_GT(row[1], 5e-6);  // gas viscosity 5 to 20 uPa s
            EXPECT_LT(row[1], 2e-5);
            EXPECT_GT(row[2], 10.0);  // 2 MPa gas: tens of kg/m3
            EXPECT_LT(row[2], 100.0);
        }
    }
    EXPECT_EQ(props[points * 4], 1e35);  // nothing beyond the points
    const QvInt tooFew = 3;
    EXPECT_EQ(Run(200.0, 320.0, points = 5, selectors, tooFew), kQvBadArgument);
}

TEST_F(Curve, ImpossibleCurvesFailByStatus)
{
    const QvInt none[5] = {0, 0, 0, 0, 0};
    QvInt points = 5;
    const double methane[6] = {1, 0, 0, 0, 0, 0};
    // Methane at 2 MPa has a saturation point, above its critical pressure none.
    ASSERT_EQ(Run(0.0, 300.0, points, none, 0, 1, 0.0, 0, 0.0, 2, methane), kQvOk);
    QvInt status = 99, single = 1, iterations = 30, lowFlag = 1, highFlag = 0, phaseCode = 2;
    const double tolerance = 1e-5, mass = 1.0, high = 6e6, t1 = 0, t2 = 300, vf = 0.0;
    points = 5;
    FLCURVE(&n, methane, &mass, &fixed, &fixed, &fixed, &phaseCode, &single, indices, &t1, &t2, &high, &high, &lowFlag,
            &vf, &highFlag, &vf, &points, &iterations, &tolerance, t, p, v, h, none, &fixed, props, &status);
    EXPECT_EQ(status, kQvSaturationFailed);
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Run(200.0, 300.0, points = 5, none, 0, 0, 0.0, 0, 0.0, 2, zero), kQvBadArgument);
    EXPECT_EQ(Run(std::nan(""), 300.0, points = 5, none, 0), kQvBadArgument);
}

}  // namespace
}  // namespace qv::proplib
