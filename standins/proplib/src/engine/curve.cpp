// Heating and cooling curves over the flashes.
#include "qv/proplib/curve.h"

#include <algorithm>
#include <cmath>

namespace qv::proplib {
namespace {

// The pressure along the curve as a function of temperature.
struct PressureLine {
    double t1, p1, t2, p2;
    double At(double t) const { return t2 == t1 ? p1 : p1 + (p2 - p1) * (t - t1) / (t2 - t1); }
};

bool ResolveEnd(const Fluid& f, std::span<const double> z, const CurveEnd& end, const FlashOptions& o,
                FlashState& state)
{
    if (end.atVapourFraction) return FlashPV(f, z, end.p, end.v, o, state) == FlashStatus::Ok;
    return FlashTP(f, z, end.t, end.p, o, state) == FlashStatus::Ok;
}

// The saturation point at vapour fraction v on the pressure line: T where
// T = Tsat(P(T)), by fixed-point iteration (Tsat varies slowly with P).
bool SaturationOnLine(const Fluid& f, std::span<const double> z, double v, const PressureLine& line,
                      const FlashOptions& o, FlashState& state)
{
    double t = 0.0;
    for (int it = 0; it < 50; ++it) {
        const double p = line.At(t > 0.0 ? t : line.t1);
        if (!(p > 0.0) || FlashPV(f, z, p, v, o, state, t) != FlashStatus::Ok) return false;
        if (std::abs(state.t - t) < 1e-9 * state.t) return true;
        t = state.t;
    }
    return false;
}

}  // namespace

CurveStatus HeatingCurve(const Fluid& f, std::span<const double> z, const CurveEnd& first, const CurveEnd& last,
                         int points, const FlashOptions& o, std::vector<FlashState>& out)
{
    out.clear();
    if (points < 2 || z.size() != f.Size()) return CurveStatus::BadInput;
    FlashState a, b;
    if (!ResolveEnd(f, z, first, o, a) || !ResolveEnd(f, z, last, o, b))
        return first.atVapourFraction || last.atVapourFraction ? CurveStatus::SaturationFailed
                                                               : CurveStatus::FlashFailed;
    const PressureLine line{a.t, a.p, b.t, b.p};
    out.push_back(a);
    FlashGuess guess;
    for (int k = 1; k < points - 1; ++k) {
        const double t = a.t + (b.t - a.t) * k / (points - 1);
        FlashState s;
        if (FlashTP(f, z, t, line.At(t), o, s, &guess) != FlashStatus::Ok) return CurveStatus::FlashFailed;
        out.push_back(std::move(s));
    }
    out.push_back(b);
    if (o.phases != PhaseRule::VapourLiquid) return CurveStatus::Ok;
    const double lo = std::min(a.t, b.t), hi = std::max(a.t, b.t);
    bool liquidOnly = false, vapourOnly = false, mixed = false;
    for (const FlashState& s : out) {
        liquidOnly = liquidOnly || s.vapourFraction == 0.0;
        vapourOnly = vapourOnly || s.vapourFraction == 1.0;
        mixed = mixed || (s.vapourFraction > 0.0 && s.vapourFraction < 1.0);
    }
    for (const double v : {0.0, 1.0}) {
        // A boundary is expected where the curve has both sides of it.
        const bool expected = v == 0.0 ? liquidOnly && (mixed || vapourOnly) : vapourOnly && (mixed || liquidOnly);
        FlashState s;
        if (!SaturationOnLine(f, z, v, line, o, s)) {
            if (expected) return CurveStatus::SaturationFailed;
            continue;
        }
        if (!(s.t > lo && s.t < hi)) continue;
        const bool duplicate =
            std::any_of(out.begin(), out.end(), [&](const FlashState& p) { return std::abs(p.t - s.t) < 1e-9 * s.t; });
        if (!duplicate) out.push_back(std::move(s));
    }
    const bool rising = b.t >= a.t;
    std::stable_sort(out.begin(), out.end(),
                     [rising](const FlashState& x, const FlashState& y) { return rising ? x.t < y.t : x.t > y.t; });
    return CurveStatus::Ok;
}

}  // namespace qv::proplib
