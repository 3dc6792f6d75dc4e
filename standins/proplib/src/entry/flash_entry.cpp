// HCALCULATE (one flash) and FLCURVE (a heating or cooling curve).
#include <cmath>

#include "arguments.h"
#include "library_faults.h"
#include "point_properties.h"
#include "qv/contracts/physical_ranges.h"
#include "qv/contracts/proplib_api.h"
#include "qv/proplib/curve.h"
#include "qv/proplib/transport.h"
#include "run_state.h"

namespace qv::proplib::entry {
namespace {

// One flash request in engine units (molar enthalpy).
struct FlashRequest {
    // The request only refers to the fluid and the fractions; both must outlive it, as the locals
    // in HCALCULATE do.
    const Fluid& fluid;
    std::span<const double> z;
    FlashOptions options;
    double spec1, spec2;
    double targetH;  // J/kmol, for the codes given Q: inlet enthalpy + Q
    double guess;    // the incoming first result, a starting point when plausible
};

// The added heat is already part of targetH, so this is a flash at given pressure and enthalpy.
// The guess is a temperature, because code 1 returns T as its first result.
FlashStatus RunPQ(const FlashRequest& r, FlashState& s)
{
    return FlashPH(r.fluid, r.z, r.spec1, r.targetH, r.options, s, r.guess);
}
FlashStatus RunTP(const FlashRequest& r, FlashState& s)
{
    return FlashTP(r.fluid, r.z, r.spec1, r.spec2, r.options, s);
}
FlashStatus RunPV(const FlashRequest& r, FlashState& s)
{
    return FlashPV(r.fluid, r.z, r.spec1, r.spec2, r.options, s, r.guess);
}
// No guess is passed on: the first result of code 4 is a vapour fraction, not a temperature.
FlashStatus RunTQ(const FlashRequest& r, FlashState& s)
{
    return FlashTH(r.fluid, r.z, r.spec1, r.targetH, r.options, s);
}
FlashStatus RunTV(const FlashRequest& r, FlashState& s)
{
    return FlashTV(r.fluid, r.z, r.spec1, r.spec2, r.options, s);
}

// code: given (spec1, spec2) -> returned (result1, result2)
// 1: P, Q -> T, V   2: T, P -> V, H   3: P, V -> T, H   4: T, Q -> V, P   5: T, V -> P, H
struct CodeEntry {
    QvInt code;
    FlashStatus (*run)(const FlashRequest&, FlashState&);
    bool givenQ;
    enum Result { T, P, V, H } first, second;
    Result given1, given2;  // H stands for the heat added
};
// Each row ties a code to its solver, the order of its results and the kinds of its two given
// values. HCALCULATE works from the row alone, so a new code needs a row and a Run function, with
// no new branch there.
constexpr CodeEntry kFlashCodes[] = {
    {1, RunPQ, true, CodeEntry::T, CodeEntry::V, CodeEntry::P, CodeEntry::H},
    {2, RunTP, false, CodeEntry::V, CodeEntry::H, CodeEntry::T, CodeEntry::P},
    {3, RunPV, false, CodeEntry::T, CodeEntry::H, CodeEntry::P, CodeEntry::V},
    {4, RunTQ, true, CodeEntry::V, CodeEntry::P, CodeEntry::T, CodeEntry::H},
    {5, RunTV, false, CodeEntry::P, CodeEntry::H, CodeEntry::T, CodeEntry::V},
};

// A given value within the physical ranges (a heat only finite).
bool GivenInRange(CodeEntry::Result kind, double value)
{
    // The switch covers every enumerator, so the final return is reached only by a value outside
    // the enum.
    switch (kind) {
        case CodeEntry::T:
            return qv::ranges::TemperatureInRange(value);
        case CodeEntry::P:
            return qv::ranges::PressureInRange(value);
        case CodeEntry::V:
            return qv::ranges::VapourFractionInRange(value);
        case CodeEntry::H:
            return std::isfinite(value);
    }
    return false;
}

// Only the enthalpy is converted, from J/kmol to J/kg; the other values pass through as the flash
// left them.
double ResultValue(CodeEntry::Result r, const FlashState& s, double mw)
{
    switch (r) {
        case CodeEntry::T:
            return s.t;
        case CodeEntry::P:
            return s.p;
        case CodeEntry::V:
            return s.vapourFraction;
        case CodeEntry::H:
            return s.h / mw;
    }
    return 0.0;
}

// Any status other than Ok and BadInput is reported as a failed flash.
QvInt StatusOf(FlashStatus s)
{
    return s == FlashStatus::Ok ? kQvOk : s == FlashStatus::BadInput ? kQvBadArgument : kQvFlashFailed;
}

}  // namespace
}  // namespace qv::proplib::entry

using namespace qv::proplib;
using namespace qv::proplib::entry;

// Runs one flash in the order active run, arguments, code, ranges, solver, and the first failure
// sets the status. result1 is both input and output: its incoming value serves as the starting
// guess, so the caller must set it before the call. The body writes both results only after a
// successful flash, so on failure it leaves the guess in place.
extern "C" void QV_PROPLIB_CALL HCALCULATE(const QvInt* nComponents, const double* moleFlows, const QvInt*,
                                           const QvInt*, const QvInt*, const QvInt* flashCode, const QvInt* phaseCode,
                                           const QvInt* singlePhase, const QvInt* optionIndices, const double* spec1,
                                           const double* spec2, double* result1, double* result2,
                                           const double* inletEnthalpy, const QvInt*, const QvInt* maxIterations,
                                           const double* tolerance, QvInt* status)
{
    // A fault that ends the call at once returns before the body runs; one that spoils results is
    // applied after it.
    const LibraryFault fault = FaultFor("HCALCULATE");
    if (EndsAtOnce(fault, status)) return;
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        std::vector<double> z;
        // Finite also refuses null pointers, which is why spec1 and spec2 can be dereferenced
        // below.
        if (!flashCode || !phaseCode || !singlePhase || !result1 || !result2 || !Finite({spec1, spec2}) ||
            !Composition(*run->problem, nComponents, moleFlows, z)) {
            *status = kQvBadArgument;
            return;
        }
        const CodeEntry* entry = nullptr;
        for (const CodeEntry& e : kFlashCodes)
            if (e.code == *flashCode) entry = &e;
        if (!entry) {
            *status = kQvUnknownCode;
            return;
        }
        // This check has to follow the lookup because the meaning of a value depends on the code:
        // spec1 is a pressure for code 1 but a temperature for code 2.
        if (!GivenInRange(entry->given1, *spec1) || !GivenInRange(entry->given2, *spec2)) {
            *status = kQvBadArgument;
            return;
        }
        const Fluid fluid = run->problem->FluidOf(OptionSetOf(optionIndices));
        const double mw = MolecularWeight(fluid, z);
        double targetH = 0.0;
        if (entry->givenQ) {
            // Only codes 1 and 4 need the inlet enthalpy; for the others it may be null.
            if (!Finite({inletEnthalpy})) {
                *status = kQvBadArgument;
                return;
            }
            // Inlet enthalpy and heat are per kilogram, the solver's target per kmol: (50000 +
            // 20000) J/kg at 18 kg/kmol gives 1260000 J/kmol.
            targetH = (*inletEnthalpy + *spec2) * mw;
        }
        // A NaN or infinite incoming value becomes 0 so that it cannot reach the solver as a
        // start.
        const double guess = std::isfinite(*result1) ? *result1 : 0.0;
        const FlashRequest request{
            fluid, z, OptionsFrom(*phaseCode, *singlePhase, maxIterations, tolerance), *spec1, *spec2, targetH, guess};
        FlashState s;
        const FlashStatus st = entry->run(request, s);
        const double r1 = ResultValue(entry->first, s, mw), r2 = ResultValue(entry->second, s, mw);
        // Never a NaN out: a state that is not finite counts as a failed flash.
        *status = st == FlashStatus::Ok && !(std::isfinite(r1) && std::isfinite(r2)) ? kQvFlashFailed : StatusOf(st);
        if (*status != kQvOk) return;
        *result1 = r1;
        *result2 = r2;
    });
    if (Spoils(fault, status)) *result1 = *result2 = std::nan("");
}

// Checks the arguments, describes both ends of the curve, lets HeatingCurve compute the points and
// copies them into the caller's arrays. pointCount goes both ways: the requested number comes in,
// the number of points stored goes out. t, p, v and h must each have room for the requested count
// plus ten, since the curve can return more points than were asked for.
extern "C" void QV_PROPLIB_CALL FLCURVE(const QvInt* nComponents, const double* moleFlows, const double*, const QvInt*,
                                        const QvInt*, const QvInt*, const QvInt* phaseCode, const QvInt* singlePhase,
                                        const QvInt* optionIndices, const double* t1, const double* t2,
                                        const double* p1, const double* p2, const QvInt* lowEndFlag,
                                        const double* lowVapourFraction, const QvInt* highEndFlag,
                                        const double* highVapourFraction, QvInt* pointCount, const QvInt* maxIterations,
                                        const double* tolerance, double* t, double* p, double* v, double* h,
                                        const QvInt* selectors, const QvInt* propertyCount, double* properties,
                                        QvInt* status)
{
    const LibraryFault fault = FaultFor("FLCURVE");
    if (EndsAtOnce(fault, status)) return;
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        std::vector<double> z;
        // With no columns selected, properties and propertyCount are not used and may be null.
        const std::vector<PropertyColumn> columns = SelectedColumns(selectors);
        const bool flags = lowEndFlag && highEndFlag;
        // The order of the tests matters: each pointer is tested before it is read, and `flags`
        // comes before the end flags are dereferenced. Each end needs only the value its flag
        // selects, a temperature when the flag is 0 and a vapour fraction otherwise.
        if (!phaseCode || !singlePhase || !pointCount || !qv::ranges::PointCountInRange(*pointCount) || !t || !p ||
            !v || !h || !flags || !p1 || !p2 || !qv::ranges::PressureInRange(*p1) ||
            !qv::ranges::PressureInRange(*p2) || (!*lowEndFlag && !(t1 && qv::ranges::TemperatureInRange(*t1))) ||
            (!*highEndFlag && !(t2 && qv::ranges::TemperatureInRange(*t2))) ||
            (*lowEndFlag && !(lowVapourFraction && qv::ranges::VapourFractionInRange(*lowVapourFraction))) ||
            (*highEndFlag && !(highVapourFraction && qv::ranges::VapourFractionInRange(*highVapourFraction))) ||
            (!columns.empty() &&
             (!properties || !propertyCount || *propertyCount < static_cast<QvInt>(columns.size()))) ||
            !Composition(*run->problem, nComponents, moleFlows, z)) {
            *status = kQvBadArgument;
            return;
        }
        const Fluid fluid = run->problem->FluidOf(OptionSetOf(optionIndices));
        const FlashOptions o = OptionsFrom(*phaseCode, *singlePhase, maxIterations, tolerance);
        // The value the flag does not select is replaced by 0 without reading its pointer, which
        // may be null.
        const CurveEnd first{*lowEndFlag ? 0.0 : *t1, *p1, *lowEndFlag != 0, *lowEndFlag ? *lowVapourFraction : 0.0};
        const CurveEnd last{*highEndFlag ? 0.0 : *t2, *p2, *highEndFlag != 0, *highEndFlag ? *highVapourFraction : 0.0};
        std::vector<FlashState> points;
        const int wanted = static_cast<int>(std::max<QvInt>(2, *pointCount));
        switch (HeatingCurve(fluid, z, first, last, wanted, o, points)) {
            case CurveStatus::Ok:
                break;
            case CurveStatus::FlashFailed:
                *status = kQvFlashFailed;
                return;
            case CurveStatus::SaturationFailed:
                *status = kQvSaturationFailed;
                return;
            case CurveStatus::BadInput:
                *status = kQvBadArgument;
                return;
        }
        // All points are checked before the first is copied, so a failure here leaves the caller's
        // arrays unchanged.
        for (const FlashState& s : points)
            if (!std::isfinite(s.t) || !std::isfinite(s.p) || !std::isfinite(s.vapourFraction) || !std::isfinite(s.h)) {
                *status = kQvFlashFailed;  // never a NaN out
                return;
            }
        // The buffers hold the requested count plus ten.
        const std::size_t room = static_cast<std::size_t>(*pointCount) + 10;
        // Points beyond the room are dropped from the end: a request for 20 leaves 30 places, so a
        // curve of 34 loses its last 4.
        if (points.size() > room) points.resize(room);
        const double mw = MolecularWeight(fluid, z);
        // Rows are spaced by the caller's propertyCount, not by the number of selected columns.
        // With a propertyCount of 5 and 3 columns, point 2 fills entries 10 to 12, and 13 and 14
        // are not written.
        const QvInt stride = columns.empty() ? 0 : *propertyCount;
        for (std::size_t k = 0; k < points.size(); ++k) {
            t[k] = points[k].t;
            p[k] = points[k].p;
            v[k] = points[k].vapourFraction;
            h[k] = points[k].h / mw;
            for (std::size_t c = 0; c < columns.size(); ++c)
                properties[k * stride + c] = ColumnValue(fluid, points[k], columns[c]);
        }
        *pointCount = static_cast<QvInt>(points.size());
        *status = kQvOk;
    });
    // Has to come after the body, because the fill takes its length from *pointCount as the body
    // left it.
    if (Spoils(fault, status)) {
        if (fault.kind == LibraryFault::Kind::Points) *pointCount = fault.value;
        else std::fill(t, t + *pointCount, std::nan(""));
    }
}
