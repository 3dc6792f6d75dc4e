// The physical ranges every calculation accepts. Temperatures, pressures,
// vapour fractions and point counts outside them (NaN and infinities
// included) are refused before any work: by the server's calculation methods
// with E_INVALIDARG and a warning, and by the property library's entry points
// with the bad-argument status. Far outside them the library's integrations
// grow without bound, and the results mean nothing.
#pragma once

#include <cstdint>

namespace qv::ranges {

inline constexpr double kMinTemperature = 1.0;  // K
inline constexpr double kMaxTemperature = 1.0e4;
inline constexpr double kMinPressure = 1.0;  // Pa
inline constexpr double kMaxPressure = 1.0e9;
inline constexpr std::int64_t kMaxCurvePoints = 10000;   // points of one curve, at least 1
inline constexpr std::int64_t kMaxPressureLevels = 100;  // pressure levels of one curve-file stream

// Each is false for NaN.
inline bool TemperatureInRange(double t) { return t >= kMinTemperature && t <= kMaxTemperature; }
inline bool PressureInRange(double p) { return p >= kMinPressure && p <= kMaxPressure; }
inline bool VapourFractionInRange(double v) { return v >= 0.0 && v <= 1.0; }
inline bool PointCountInRange(std::int64_t n) { return n >= 1 && n <= kMaxCurvePoints; }

}  // namespace qv::ranges
