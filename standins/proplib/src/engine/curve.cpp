// Heating and cooling curves over the flashes. The ends and the saturation
// points on the curve's pressure line come first; each point between is then
// started from its neighbours (K-values and vapour fraction extrapolated along
// the curve), and a point on the far side of a saturation point from which the
// curve's end lies in one phase is that phase without a stability test.
#include "qv/proplib/curve.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "flash_support.h"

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
        if (std::abs(state.t - t) < 1e-9 * state.t || line.p1 == line.p2) return true;  // at one pressure: found
        t = state.t;
    }
    return false;
}

// The two-phase solutions met along the curve, the latest last: ln K and beta
// at a new temperature by the quartic through the last five (lower orders while
// there are fewer).
class Neighbours {
public:
    static constexpr int kKept = 5;
    void Add(double t, std::span<const double> lnK, double beta)
    {
        if (count_ == kKept) {  // the oldest goes; its arrays are reused
            std::rotate(points_.begin(), points_.begin() + 1, points_.end());
            --count_;
        }
        Point& p = points_[count_++];
        p.t = t;
        p.lnK.assign(lnK.begin(), lnK.end());
        p.beta = beta;
    }
    void Forget() { count_ = 0; }
    bool Empty() const { return count_ == 0; }
    void Extrapolate(double t, FlashGuess& guess) const
    {
        const std::size_t n = points_[0].lnK.size();
        guess.lnK.assign(n, 0.0);
        guess.dlnKdT.clear();
        guess.beta = 0.0;
        // Lagrange weights of the points at t.
        double weights[kKept];
        for (int a = 0; a < count_; ++a) {
            weights[a] = 1.0;
            for (int b = 0; b < count_; ++b)
                if (b != a) weights[a] *= (t - points_[b].t) / (points_[a].t - points_[b].t);
        }
        for (int a = 0; a < count_; ++a) {
            for (std::size_t i = 0; i < n; ++i) guess.lnK[i] += weights[a] * points_[a].lnK[i];
            guess.beta += weights[a] * points_[a].beta;
        }
    }

private:
    struct Point {
        double t;
        std::vector<double> lnK;
        double beta;
    };
    std::array<Point, kKept> points_;
    int count_ = 0;
};

// The stretches of the curve known to be one phase: from a saturation point
// on the line to an end of the curve that lies beyond it in one phase (liquid
// below the bubble point, vapour above the dew point).
class KnownSides {
public:
    KnownSides() = default;
    KnownSides(const FlashState& a, const FlashState& b, const std::optional<FlashState>& bubble,
               const std::optional<FlashState>& dew)
    {
        const FlashState& cold = a.t <= b.t ? a : b;
        const FlashState& hot = a.t <= b.t ? b : a;
        if (bubble && cold.vapourFraction == 0.0 && cold.x == cold.y && cold.t < bubble->t)
            liquid_ = {cold.t, bubble->t};
        if (dew && hot.vapourFraction == 1.0 && hot.x == hot.y && hot.t > dew->t) vapour_ = {dew->t, hot.t};
    }
    bool OnePhase(double t) const { return Inside(liquid_, t) || Inside(vapour_, t); }

private:
    struct Stretch {
        double lo = 0.0, hi = 0.0;
    };
    static bool Inside(const std::optional<Stretch>& s, double t) { return s && t > s->lo && t < s->hi; }
    std::optional<Stretch> liquid_, vapour_;
};

// ln K = ln(y / x) of a state with both phases (or an incipient one).
std::span<const double> LnKOf(const FlashState& s)
{
    thread_local std::vector<double> lnK;
    lnK.resize(s.x.size());
    for (std::size_t i = 0; i < lnK.size(); ++i)
        lnK[i] = s.x[i] > 0.0 && s.y[i] > 0.0 ? std::log(s.y[i] / s.x[i]) : 0.0;
    return lnK;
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
    const bool vapourLiquid = o.phases == PhaseRule::VapourLiquid;
    std::optional<FlashState> saturation[2];  // bubble, dew
    if (vapourLiquid)
        for (int k = 0; k < 2; ++k) {
            FlashState s;
            if (SaturationOnLine(f, z, k, line, o, s)) saturation[k] = std::move(s);
        }
    const int wi = f.WaterIndex();
    const bool freeWater = o.freeWater && wi >= 0 && z[wi] > 0.0;
    const KnownSides sides = vapourLiquid && !freeWater ? KnownSides(a, b, saturation[0], saturation[1]) : KnownSides{};
    out.reserve(static_cast<std::size_t>(points) + 2);
    out.push_back(a);
    Neighbours neighbours;
    const bool twoPhaseEnd = a.vapourFraction > 0.0 && a.vapourFraction < 1.0 && a.waterFraction == 0.0;
    if (twoPhaseEnd) neighbours.Add(a.t, LnKOf(a), a.vapourFraction);
    FlashGuess guess;
    double previous = a.t;
    for (int k = 1; k < points - 1; ++k) {
        const double t = a.t + (b.t - a.t) * k / (points - 1), p = line.At(t);
        // A saturation point passed on the way is the nearest neighbour.
        for (const std::optional<FlashState>& s : saturation)
            if (s && !freeWater && (s->t - previous) * (t - s->t) > 0.0) {
                neighbours.Forget();
                neighbours.Add(s->t, LnKOf(*s), s->vapourFraction);
            }
        previous = t;
        FlashState s;
        if (sides.OnePhase(t)) {
            OnePhaseState(f, z, t, p, ChoosePhase(f, z, t, p), s);
            neighbours.Forget();
        } else {
            if (!neighbours.Empty()) neighbours.Extrapolate(t, guess);
            if (FlashTP(f, z, t, p, o, s, neighbours.Empty() ? nullptr : &guess) != FlashStatus::Ok)
                return CurveStatus::FlashFailed;
            if (s.vapourFraction > 0.0 && s.vapourFraction < 1.0 && s.waterFraction == 0.0)
                neighbours.Add(t, guess.lnK, s.vapourFraction);
            else neighbours.Forget();
        }
        out.push_back(std::move(s));
    }
    out.push_back(b);
    if (!vapourLiquid) return CurveStatus::Ok;
    const double lo = std::min(a.t, b.t), hi = std::max(a.t, b.t);
    bool liquidOnly = false, vapourOnly = false, mixed = false;
    for (const FlashState& s : out) {
        liquidOnly = liquidOnly || s.vapourFraction == 0.0;
        vapourOnly = vapourOnly || s.vapourFraction == 1.0;
        mixed = mixed || (s.vapourFraction > 0.0 && s.vapourFraction < 1.0);
    }
    for (int k = 0; k < 2; ++k) {
        // A boundary is expected where the curve has both sides of it.
        const bool expected = k == 0 ? liquidOnly && (mixed || vapourOnly) : vapourOnly && (mixed || liquidOnly);
        if (!saturation[k]) {
            if (expected) return CurveStatus::SaturationFailed;
            continue;
        }
        const FlashState& s = *saturation[k];
        if (!(s.t > lo && s.t < hi)) continue;
        const bool duplicate =
            std::any_of(out.begin(), out.end(), [&](const FlashState& p) { return std::abs(p.t - s.t) < 1e-9 * s.t; });
        if (!duplicate) out.push_back(s);
    }
    const bool rising = b.t >= a.t;
    std::stable_sort(out.begin(), out.end(),
                     [rising](const FlashState& x, const FlashState& y) { return rising ? x.t < y.t : x.t > y.t; });
    return CurveStatus::Ok;
}

}  // namespace qv::proplib
