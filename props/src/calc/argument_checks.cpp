/*
 * Checks the arguments of a calculation in a chain and logs the first one refused. Each check
 * returns the object itself, so that calls can be strung together and the verdict read from ok()
 * at the end. The verdict starts as true and only Refuse changes it, so a later check that passes
 * cannot undo a refusal. The combined checks pick the single checks that fit the request.
 */
#include "argument_checks.h"

#include <cmath>

#include "qv/contracts/physical_ranges.h"
#include "qv/tree/error_log.h"
#include "qv/tree/sim_tree.h"

namespace qv::calc {

ArgumentCheck& ArgumentCheck::Refuse(const char* name, double value, const char* range)
{
    // The flag is tested before it is cleared, which keeps later refusals in the same chain
    // silent.
    if (ok_) WriteErrorLog(nullptr, kLogWarning, "%s: %s = %g is outside %s", method_, name, value, range);
    ok_ = false;
    return *this;
}

ArgumentCheck& ArgumentCheck::Temperature(const char* name, double t)
{
    return ranges::TemperatureInRange(t) ? *this : Refuse(name, t, "1 K to 10000 K");
}

ArgumentCheck& ArgumentCheck::Pressure(const char* name, double p)
{
    return ranges::PressureInRange(p) ? *this : Refuse(name, p, "1 Pa to 1e9 Pa");
}

ArgumentCheck& ArgumentCheck::VapourFraction(const char* name, double v)
{
    return ranges::VapourFractionInRange(v) ? *this : Refuse(name, v, "0 to 1");
}

ArgumentCheck& ArgumentCheck::PointCount(const char* name, long long n)
{
    return ranges::PointCountInRange(n) ? *this : Refuse(name, static_cast<double>(n), "1 to 10000 points");
}

ArgumentCheck& ArgumentCheck::PressureLevels(const char* name, long long n)
{
    return n >= 0 && n <= ranges::kMaxPressureLevels ? *this : Refuse(name, static_cast<double>(n), "0 to 100 levels");
}

ArgumentCheck& ArgumentCheck::Finite(const char* name, double value)
{
    return std::isfinite(value) ? *this : Refuse(name, value, "the finite numbers");
}

ArgumentCheck& ArgumentCheck::FiniteValues(const char* name, const std::vector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v)) return Refuse(name, v, "the finite numbers");
    return *this;
}

ArgumentCheck& ArgumentCheck::CurveEnds(const CurveRequest& r)
{
    // With a low flag of 1 and a high flag of 0, the low vapour fraction and t2 are checked, and
    // whatever t1 holds is ignored.
    if (r.lowEndFlag != 0) VapourFraction("VFracLow", r.lowVapourFraction);
    else Temperature("dbTemp1", r.t1);
    if (r.highEndFlag != 0) VapourFraction("VFracHi", r.highVapourFraction);
    else Temperature("dbTemp2", r.t2);
    return Pressure("dbPres1", r.p1).Pressure("dbPres2", r.p2).PointCount("nPoints", r.nPoints);
}

ArgumentCheck& ArgumentCheck::FlashGiven(int code, const FlashState& s, double heatAdded)
{
    switch (code) {
        case 1:
            // Heat and enthalpy may have either sign and any size, so they need only be finite.
            return Pressure("dbPres", s.pressure).Finite("dbQAdd", heatAdded).Finite("dbHCalc", s.enthalpy);
        case 2:
            return Temperature("dbTemp", s.temperature).Pressure("dbPres", s.pressure);
        case 3:
            return Pressure("dbPres", s.pressure).VapourFraction("dbVfrac", s.vapourFraction);
        case 4:
            return Temperature("dbTemp", s.temperature).Finite("dbQAdd", heatAdded).Finite("dbHCalc", s.enthalpy);
        case 5:
            return Temperature("dbTemp", s.temperature).VapourFraction("dbVfrac", s.vapourFraction);
        default:
            return *this;
    }
}

ArgumentCheck& ArgumentCheck::CurveFile(const BlockCurveRequest& r)
{
    Finite("duty", r.duty);
    for (int k = 0; k < 2 && r.tempHiLow; ++k)
        if (!IsMissing(r.tempHiLow[k])) Temperature("TempHiLow", r.tempHiLow[k]);
    long long levels = 0;
    // The loop ends at the first refusal, and a side of zero or less checks no stream.
    for (int i = 0; i < r.side && ok_; ++i) {
        for (int end = 0; end < 2; ++end) {
            // The values lie in pairs: stream 1 has its inlet at index 2 and its outlet at 3.
            if (r.tempInOut) Temperature("TempInOut", r.tempInOut[2 * i + end]);
            if (r.presInOut) Pressure("PresInOut", r.presInOut[2 * i + end]);
        }
        // Only a count above the maximum goes to PointCount, which would also refuse the small
        // ones that are allowed here.
        if (r.nPoints && r.nPoints[i] > ranges::kMaxCurvePoints) PointCount("nPoints", r.nPoints[i]);
        // The streams' pressure levels lie one after another, so counts of 3 and 2 make the loop
        // below check pressure[0] to pressure[4]. A refused count adds nothing, which keeps a
        // negative or huge number out of that loop's bound.
        if (r.nPres) levels += PressureLevels("NPres", r.nPres[i]).ok() ? r.nPres[i] : 0;
    }
    for (long long k = 0; k < levels && r.pressure && ok_; ++k) Pressure("Pressure", r.pressure[k]);
    return *this;
}

}  // namespace qv::calc
