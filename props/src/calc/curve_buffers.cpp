/*
 * Sizes the arrays for one FLCURVE call, makes the call and hands back the points. The constructor
 * fixes capacity and column count from the request, Run fills the arrays and the point count, and
 * CopyTo trims to that count. PointCountValid has to hold before CopyTo, which relies on the count
 * for its ranges.
 */
#include "curve_buffers.h"

#include <algorithm>

#include "qv/tree/sim_tree.h"

namespace qv {

// Selectors {1, 3, 0, 2, 1} give 1 + 2 + 0 + 1 + 1 = 5 columns; a fifth selector counts once
// whatever its nonzero value.
int PropertyColumnCount(const std::vector<int>& selectors)
{
    int columns = 0;
    for (std::size_t i = 0; i < 4 && i < selectors.size(); ++i)
        columns += (selectors[i] == 1 || selectors[i] == 2) ? 1 : selectors[i] == 3 ? 2 : 0;
    if (selectors.size() > 4 && selectors[4] != 0) ++columns;
    return columns;
}

namespace calc {

constexpr int kSparePoints = 10;

// The property table keeps at least one element, so FLCURVE gets a real address even when no
// column is selected.
CurveBuffers::CurveBuffers(const CurveRequest& r)
    : capacity_(std::max(r.nPoints, 0) + kSparePoints),
      columns_(static_cast<std::size_t>(PropertyColumnCount(r.selectors))), t_(capacity_), p_(capacity_), v_(capacity_),
      h_(capacity_), properties_(std::max<std::size_t>(1, columns_ * static_cast<std::size_t>(capacity_)), kMissing)
{
    for (std::size_t i = 0; i < 5 && i < r.selectors.size(); ++i) selectors_[i] = r.selectors[i];
}

QvInt CurveBuffers::Run(CPropertyComputation& b, const CurveRequest& r)
{
    const QvInt lowFlag = r.lowEndFlag != 0 ? 1 : 0, highFlag = r.highEndFlag != 0 ? 1 : 0;
    const QvInt columns = static_cast<QvInt>(columns_);
    // Goes in as the number of points asked for and comes back as the number the library reports.
    points_ = r.nPoints;
    QvInt status = 0;
    b.library().FLCURVE(&b.nComponents, b.moleFlows.data(), &b.totalMassFlow, &kFixedArgument, &kFixedArgument,
                        &kFixedArgument, &b.phaseCode, &b.singlePhase, b.optionIndices, &r.t1, &r.t2, &r.p1, &r.p2,
                        &lowFlag, &r.lowVapourFraction, &highFlag, &r.highVapourFraction, &points_, &b.maxIterations,
                        &b.tolerance, t_.data(), p_.data(), v_.data(), h_.data(), selectors_, &columns,
                        properties_.data(), &status);
    return status;
}

void CurveBuffers::CopyTo(CurveResult& result) const
{
    const std::size_t n = static_cast<std::size_t>(points_);
    result.t.assign(t_.begin(), t_.begin() + n);
    result.p.assign(p_.begin(), p_.begin() + n);
    result.v.assign(v_.begin(), v_.begin() + n);
    result.h.assign(h_.begin(), h_.begin() + n);
    result.properties.assign(n * columns_, kMissing);
    // With 3 points and 2 columns, point 1 of column 1 moves from index 1 * 2 + 1 = 3 to 1 * 3 + 1
    // = 4.
    for (std::size_t pt = 0; pt < n; ++pt)
        for (std::size_t k = 0; k < columns_; ++k) result.properties[k * n + pt] = properties_[pt * columns_ + k];
}

}  // namespace calc
}  // namespace qv
