// A stream's computed heating or cooling curve turned into segments. The
// points where the vapour fraction leaves 0 or reaches 1 (bubble and dew
// points) always end a segment, so condensation and boiling stay the short,
// steep pieces they are. Between such points a segment joins two curve points
// and may skip the points between them only where it lies on the safe side of
// each of them within `tolerance` (in temperature): below the curve for a hot
// stream, above it for a cold one. The segments therefore never promise more
// recovery than the curve allows.
#pragma once

#include <vector>

#include "qv/pinch/stream_table.h"

namespace qv::pinch {

struct CurveSample {
    double temperature = 0;
    double heat = 0;            // cumulative from the supply end; rises along the curve
    double vapourFraction = 0;  // at or above 1e35: not known
};

// Film coefficients by phase; all in one unit.
struct FilmCoefficients {
    double liquid = 0, vapour = 0;
    double twoPhase = 0;  // condensing for a hot stream, boiling for a cold one
};

// Typical values (W/m2/K) used where neither the table nor the case gives one.
struct DefaultFilmCoefficients {
    static constexpr double kLiquid = 1000.0, kVapour = 250.0, kCondensing = 3000.0, kBoiling = 2000.0;
    static FilmCoefficients For(Side side, double scale = 1.0);  // in W/m2/K times `scale`
};

// Gives every segment and utility without a film coefficient the default of
// its phase, in W/m2/K times `scale`: a segment's phase is not known, so the
// liquid value; a utility at one temperature condenses (hot) or boils (cold).
void FillMissingFilmCoefficients(Problem& problem, double scale);

// The segments of a curve of `side`; each carries the film coefficient of its
// phase (two-phase when it spans any part of the two-phase range).
std::vector<Segment> Linearise(const std::vector<CurveSample>& samples, Side side, double tolerance,
                               const FilmCoefficients& coefficients);

}  // namespace qv::pinch
