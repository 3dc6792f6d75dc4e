#include "qv/pinch/linearise.h"

#include <algorithm>

namespace qv::pinch {
namespace {

enum class Phase { Liquid, TwoPhase, Vapour, Unknown };

Phase PhaseOf(double vapourFraction)
{
    if (vapourFraction >= 1e35) return Phase::Unknown;
    if (vapourFraction <= 0.0) return Phase::Liquid;
    if (vapourFraction >= 1.0) return Phase::Vapour;
    return Phase::TwoPhase;
}

// A point whose phase differs from a neighbour's: a segment must end there.
std::vector<bool> Breakpoints(const std::vector<CurveSample>& samples)
{
    std::vector<bool> forced(samples.size(), false);
    if (samples.empty()) return forced;
    forced.front() = forced.back() = true;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i)
        if (PhaseOf(samples[i].vapourFraction) != PhaseOf(samples[i + 1].vapourFraction))
            forced[i] = forced[i + 1] = true;
    return forced;
}

// Whether the chord from a to b stays on the safe side of every sample
// between them, within the tolerance.
bool ChordFits(const std::vector<CurveSample>& s, std::size_t a, std::size_t b, Side side, double tolerance)
{
    const double span = s[b].heat - s[a].heat;
    if (span <= 0.0) return b == a + 1;
    for (std::size_t k = a + 1; k < b; ++k) {
        const double chord = s[a].temperature + (s[b].temperature - s[a].temperature) * (s[k].heat - s[a].heat) / span;
        // How far the curve lies above the chord; a hot chord must not be
        // above the curve, a cold one not below it.
        const double above = side == Side::Hot ? s[k].temperature - chord : chord - s[k].temperature;
        if (above < -1e-9 || above > tolerance) return false;
    }
    return true;
}

double CoefficientFor(const FilmCoefficients& c, Phase a, Phase b)
{
    if (a == Phase::Vapour && b == Phase::Vapour) return c.vapour;
    if ((a == Phase::Liquid || a == Phase::Unknown) && (b == Phase::Liquid || b == Phase::Unknown)) return c.liquid;
    return c.twoPhase;
}

}  // namespace

FilmCoefficients DefaultFilmCoefficients::For(Side side, double scale)
{
    return {kLiquid * scale, kVapour * scale, (side == Side::Hot ? kCondensing : kBoiling) * scale};
}

void FillMissingFilmCoefficients(Problem& problem, double scale)
{
    for (Stream& stream : problem.streams)
        for (Segment& s : stream.segments)
            if (!(s.htc > 0.0)) s.htc = DefaultFilmCoefficients::kLiquid * scale;
    for (Utility& u : problem.utilities) {
        if (u.htc > 0.0) continue;
        const FilmCoefficients defaults = DefaultFilmCoefficients::For(u.side, scale);
        u.htc = u.tSupply == u.tTarget ? defaults.twoPhase : defaults.liquid;
    }
}

std::vector<Segment> Linearise(const std::vector<CurveSample>& raw, Side side, double tolerance,
                               const FilmCoefficients& coefficients)
{
    // Heat never falls back along a curve; rounding in the enthalpies can make
    // it look as if it did.
    std::vector<CurveSample> samples = raw;
    for (std::size_t i = 1; i < samples.size(); ++i) samples[i].heat = std::max(samples[i].heat, samples[i - 1].heat);
    const std::vector<bool> forced = Breakpoints(samples);

    std::vector<Segment> segments;
    for (std::size_t a = 0; a + 1 < samples.size();) {
        std::size_t b = a + 1;
        while (!forced[b] && b + 1 < samples.size() && ChordFits(samples, a, b + 1, side, tolerance)) ++b;
        const double heat = samples[b].heat - samples[a].heat;
        if (heat > 0.0)
            segments.push_back(
                {samples[a].temperature, samples[b].temperature, heat,
                 CoefficientFor(coefficients, PhaseOf(samples[a].vapourFraction), PhaseOf(samples[b].vapourFraction))});
        a = b;
    }
    return segments;
}

}  // namespace qv::pinch
