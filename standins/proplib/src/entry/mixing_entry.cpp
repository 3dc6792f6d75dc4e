// Stream mixing: FILLSTRINFO keeps streams given by the caller, MIXSTREAMS
// mixes kept streams adiabatically at a given pressure and enthalpy,
// MIXSTREAMBYID mixes the problem file's streams at the lowest of their
// pressures.
#include <algorithm>
#include <cmath>

#include "arguments.h"
#include "library_faults.h"
#include "qv/contracts/physical_ranges.h"
#include "qv/contracts/proplib_api.h"
#include "qv/proplib/transport.h"
#include "run_state.h"

namespace qv::proplib::entry {
namespace {

// The mixture's total mole flows of the named streams, by a lookup per id.
template <class Lookup>
bool SumFlows(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount, std::size_t size,
              Lookup&& flowsOf, std::vector<double>& total)
{
    // Clears what an earlier use left, and fixes the length at one entry per component, so each
    // vector that flowsOf returns must hold at least size values.
    total.assign(size, 0.0);
    for (QvInt s = 0; s < *streamCount; ++s) {
        // The table has one row of *wordCount integers per stream: with 2 words per id, the row of
        // s = 1 starts at idTable + 2. An id listed twice is looked up and added twice.
        const std::vector<double>* flows = flowsOf(UnpackWords(idTable + s * *wordCount, *wordCount));
        // Stops at the first unknown id and leaves a partial sum in total, so callers must test
        // the result before they use it.
        if (!flows) return false;
        for (std::size_t i = 0; i < size; ++i) total[i] += (*flows)[i];
    }
    return true;
}

bool TableArguments(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount)
{
    // The pointers are tested before the counts are read. At least one stream is required, so
    // SumFlows makes one lookup or more.
    return streamCount && idTable && wordCount && *streamCount >= 1 && *wordCount >= 1;
}

// Flashes the mixture at P with the molar enthalpy h; fills T, V, fractions.
QvInt MixAt(const Problem& problem, const std::vector<double>& total, double p, double hMolar, const FlashOptions& o,
            double* t, double* v, double* fractions)
{
    std::vector<double> z;
    const QvInt n = static_cast<QvInt>(total.size());
    if (!Composition(problem, &n, total.data(), z)) return kQvBadArgument;
    FlashState s;
    // The value already in *t is the starting guess, so MIXSTREAMS reads the caller's temperature
    // before overwriting it. NaN or infinity becomes 0, which is also what MIXSTREAMBYID passes
    // in. The outputs are written only after the flash succeeds.
    const double guess = t && std::isfinite(*t) ? *t : 0.0;
    if (FlashPH(problem.FluidOf(0), z, p, hMolar, o, s, guess) != FlashStatus::Ok) return kQvFlashFailed;
    *t = s.t;
    *v = s.vapourFraction;
    std::copy(z.begin(), z.end(), fractions);
    return kQvOk;
}

}  // namespace
}  // namespace qv::proplib::entry

using namespace qv::proplib;
using namespace qv::proplib::entry;

extern "C" {

void QV_PROPLIB_CALL FILLSTRINFO(const QvInt* idWords, const QvInt* wordCount, const double* moleFlows, const double* t,
                                 const double* p, const double* h, const QvInt*, const QvInt*, const QvInt*,
                                 const QvInt*, const QvInt*, const QvInt*, const QvInt*, const double*, QvInt* status)
{
    // Only a status fault has an effect here, because this entry has no numeric results to spoil.
    if (EndsAtOnce(FaultFor("FILLSTRINFO"), status)) return;
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        // No count of moleFlows is read, so the caller's array must hold one value for each
        // component of the problem, in the problem's order.
        const QvInt n = static_cast<QvInt>(run->problem->Size());
        std::vector<double> z;
        // Composition is called for its verdict alone and z is dropped: the flows are kept as
        // amounts, since SumFlows has to add moles and not fractions.
        if (!idWords || !wordCount || *wordCount < 1 || !Finite({t, p, h}) || !qv::ranges::TemperatureInRange(*t) ||
            !qv::ranges::PressureInRange(*p) || !Composition(*run->problem, &n, moleFlows, z)) {
            *status = kQvBadArgument;
            return;
        }
        // The flows are copied, so the caller may reuse its array after the call. MIXSTREAMS later
        // reads only the id and the flows of a kept stream.
        KeptStream kept{UnpackWords(idWords, *wordCount), std::vector<double>(moleFlows, moleFlows + n), *t, *p, *h};
        // An id occurs at most once in the list: filling the same id twice before a mix leaves the
        // second set of values, not their sum.
        auto same =
            std::find_if(run->kept.begin(), run->kept.end(), [&](const KeptStream& k) { return k.id == kept.id; });
        if (same != run->kept.end()) *same = std::move(kept);
        else run->kept.push_back(std::move(kept));
        *status = kQvOk;
    });
}

void QV_PROPLIB_CALL MIXSTREAMS(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount, const double* h,
                                const double* p, double* v, double* t, const QvInt*, const QvInt*, const QvInt*,
                                const QvInt* phaseCode, const QvInt* singlePhase, const QvInt* maxIterations,
                                const double* tolerance, double* moleFractions, QvInt* status)
{
    const LibraryFault fault = FaultFor("MIXSTREAMS");
    if (EndsAtOnce(fault, status)) return;
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        if (!TableArguments(streamCount, idTable, wordCount) || !Finite({h, p}) || !qv::ranges::PressureInRange(*p) ||
            !v || !t || !moleFractions || !phaseCode || !singlePhase) {
            *status = kQvBadArgument;
            return;
        }
        const Problem& problem = *run->problem;
        std::vector<double> total;
        const bool known = SumFlows(
            streamCount, idTable, wordCount, problem.Size(),
            [&](const std::string& id) {
                // The pointer returned leads into run->kept, so the list must not change until
                // SumFlows has finished adding.
                for (const KeptStream& k : run->kept)
                    if (k.id == id) return &k.moleFlows;
                return static_cast<const std::vector<double>*>(nullptr);
            },
            total);
        // The kept streams serve one mix: a later mix never picks up stale ones.
        run->kept.clear();
        // The kept streams are already gone here, so after an unknown id or a failed flash the
        // caller must fill them all again. The argument checks above return earlier and leave the
        // list as it was.
        if (!known) {
            *status = kQvUnknownStream;
            return;
        }
        std::vector<double> z(problem.Size());
        double moles = 0.0;
        for (double f : total) moles += f;
        // Mole fractions for the molecular weight: totals of 30 and 10 give 0.75 and 0.25. With no
        // flow at all the loop does not run, which avoids a division by zero, and z stays zero.
        for (std::size_t i = 0; i < z.size() && moles > 0.0; ++i) z[i] = total[i] / moles;
        // The caller's enthalpy is per mass while MixAt wants it per mole, hence the factor: 100
        // per mass unit at a molecular weight of 20 becomes 2000 per mole.
        const double mw = MolecularWeight(problem.FluidOf(0), z);
        *status = MixAt(problem, total, *p, *h * mw, OptionsFrom(*phaseCode, *singlePhase, maxIterations, tolerance), t,
                        v, moleFractions);
    });
    // Runs after the guarded body, when the final status is known. The mole fractions keep their
    // computed values.
    if (Spoils(fault, status)) *t = *v = std::nan("");
}

void QV_PROPLIB_CALL MIXSTREAMBYID(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount, double* t,
                                   double* p, double* v, double* flow, double* h, double* moleFractions,
                                   const QvInt* phaseCode, const QvInt* singlePhase, const QvInt* maxIterations,
                                   const double* tolerance, QvInt* status)
{
    const LibraryFault fault = FaultFor("MIXSTREAMBYID");
    if (EndsAtOnce(fault, status)) return;
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        if (!TableArguments(streamCount, idTable, wordCount) || !t || !p || !v || !flow || !h || !moleFractions ||
            !phaseCode || !singlePhase) {
            *status = kQvBadArgument;
            return;
        }
        const Problem& problem = *run->problem;
        const Fluid fluid = problem.FluidOf(0);
        const FlashOptions o = OptionsFrom(*phaseCode, *singlePhase, maxIterations, tolerance);
        // Total enthalpy (W) and the lowest pressure of the streams.
        double enthalpy = 0.0, pressure = kMissing;
        bool flashed = true;
        std::vector<double> total;
        const bool known = SumFlows(
            streamCount, idTable, wordCount, problem.Size(),
            [&](const std::string& id) {
                // This lookup does more than find the flows: it also flashes the stream and adds
                // to enthalpy and pressure. It relies on SumFlows calling it once per table row,
                // so that a repeated id counts equally in flows and enthalpy.
                const qv::pdf::StreamRecord* s = problem.Stream(id);
                if (!s) return static_cast<const std::vector<double>*>(nullptr);
                std::vector<double> z;
                double moles = 0.0;
                const QvInt n = static_cast<QvInt>(s->moleFlows.size());
                if (Composition(problem, &n, s->moleFlows.data(), z, &moles)) {
                    FlashState state;
                    // After one failed flash the && skips the remaining ones. The enthalpy sum is
                    // then meaningless, and the test of flashed below returns before it is used.
                    flashed = flashed && FlashTP(fluid, z, s->t, s->p, o, state) == FlashStatus::Ok;
                    enthalpy += moles * state.h;
                }
                // The minimum starts from kMissing, so that constant must be larger than any
                // stream pressure. A stream whose flows Composition rejects adds no enthalpy but
                // still takes part here.
                pressure = std::min(pressure, s->p);
                return &s->moleFlows;
            },
            total);
        if (!known) {
            *status = kQvUnknownStream;
            return;
        }
        if (!flashed) {
            *status = kQvFlashFailed;
            return;
        }
        // Moles turn the total enthalpy into the molar one for the flash, mass into the one
        // reported: flows of 2 and 3 with weights 18 and 44 give 5 moles and a mass of 168.
        double moles = 0.0, mass = 0.0;
        for (std::size_t i = 0; i < total.size(); ++i) {
            moles += total[i];
            mass += total[i] * problem.Components()[i].mw;
        }
        // Written as a negation so that NaN is rejected too, before the division by moles.
        if (!(moles > 0.0)) {
            *status = kQvBadArgument;
            return;
        }
        // Local results keep the caller's outputs untouched when the flash fails; they are copied
        // out only after the status is known to be good.
        double tMix = 0.0, vMix = 0.0;
        std::vector<double> fractions(problem.Size());
        *status = MixAt(problem, total, pressure, enthalpy / moles, o, &tMix, &vMix, fractions.data());
        if (*status != kQvOk) return;
        *t = tMix;
        *p = pressure;
        *v = vMix;
        *flow = mass;
        *h = enthalpy / mass;
        std::copy(fractions.begin(), fractions.end(), moleFractions);
    });
    if (Spoils(fault, status)) *t = *p = *v = *flow = *h = std::nan("");
}

}  // extern "C"
