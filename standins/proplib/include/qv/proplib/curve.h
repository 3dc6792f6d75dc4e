// Heating and cooling curves: equilibrium states from one end of a
// temperature range to the other, with the bubble and dew points inside the
// range as extra points.
#pragma once

#include <vector>

#include "qv/proplib/flash.h"

namespace qv::proplib {

// One end of a curve: at (t, p), or, with atVapourFraction, at vapour fraction
// v and pressure p (t is then found).
struct CurveEnd {
    double t = 0.0, p = 0.0;
    bool atVapourFraction = false;
    double v = 0.0;
};

enum class CurveStatus { Ok, FlashFailed, SaturationFailed, BadInput };

// `points` (at least 2) equally spaced in temperature from `first` to `last`,
// pressure linear in temperature between the ends; the bubble and dew points
// strictly inside are inserted in order. The states go into `out`.
CurveStatus HeatingCurve(const Fluid& f, std::span<const double> z, const CurveEnd& first, const CurveEnd& last,
                         int points, const FlashOptions& o, std::vector<FlashState>& out);

}  // namespace qv::proplib
