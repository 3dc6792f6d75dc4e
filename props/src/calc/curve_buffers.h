// The buffers of one curve calculation: room for ten points more than asked for
// (the library inserts the phase-boundary points), the five selectors and the
// property table, preset to the missing marker.
#pragma once

#include <vector>

#include "qv/props/calculations.h"
#include "qv/props/property_computation.h"

namespace qv::calc {

class CurveBuffers {
public:
    explicit CurveBuffers(const CurveRequest& request);
    // Calls FLCURVE on the bridge's fluid; the library's status.
    QvInt Run(CPropertyComputation& bridge, const CurveRequest& request);
    // False when the library reported more points than the buffers hold.
    bool PointCountValid() const { return points_ >= 0 && points_ <= capacity_; }
    QvInt points() const { return points_; }
    // Copies the returned points out; properties reordered from point by point
    // (as the library writes them) to property by property (as the client reads).
    void CopyTo(CurveResult& result) const;

private:
    QvInt capacity_;
    std::size_t columns_;
    std::vector<double> t_, p_, v_, h_, properties_;
    QvInt selectors_[5] = {};
    QvInt points_ = 0;
};

}  // namespace qv::calc
