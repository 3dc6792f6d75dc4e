// The arguments of a calculation method checked against the physical ranges
// before any work: the first value outside its range is refused with the
// warning "<method>: <argument> = <value> is outside <range>" and the method
// returns E_INVALIDARG.
#pragma once

#include <string>
#include <vector>

#include "qv/props/calculations.h"

namespace qv::calc {

class ArgumentCheck {
public:
    explicit ArgumentCheck(const char* method) : method_(method) {}

    ArgumentCheck& Temperature(const char* name, double t);
    ArgumentCheck& Pressure(const char* name, double p);
    ArgumentCheck& VapourFraction(const char* name, double v);
    ArgumentCheck& PointCount(const char* name, long long n);
    // Pressure levels of one curve-file stream: 0 to 100.
    ArgumentCheck& PressureLevels(const char* name, long long n);
    ArgumentCheck& Finite(const char* name, double value);
    ArgumentCheck& FiniteValues(const char* name, const std::vector<double>& values);
    // The ends of a curve: each temperature unless that end is given by its
    // vapour fraction, the pressures, and the point count.
    ArgumentCheck& CurveEnds(const CurveRequest& r);
    // The two values a flash code gives (codes outside 1..5 are left to the flash).
    ArgumentCheck& FlashGiven(int code, const FlashState& state, double heatAdded);
    // The duty and, for every stream of a curve file, its inlet and outlet,
    // pressure levels and point count (below 2: the library's default), and the
    // temperature range unless missing.
    ArgumentCheck& CurveFile(const BlockCurveRequest& r);

    bool ok() const { return ok_; }

private:
    ArgumentCheck& Refuse(const char* name, double value, const char* range);

    const char* method_;
    bool ok_ = true;
};

}  // namespace qv::calc
