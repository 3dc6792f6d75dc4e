// Property options, component constants and name packing: PROPOPTIONS,
// GETPARAMETER, CS2INT.
#include <algorithm>
#include <cmath>

#include "arguments.h"
#include "library_faults.h"
#include "qv/contracts/proplib_api.h"
#include "run_state.h"

namespace qv::proplib::entry {
namespace {

// PROPOPTIONS modes and statuses.
constexpr QvInt kGlobalOptions = 0, kCheckOptionSet = 1, kSetOptions = 2;
// These tell the caller which name was not found. When several are unknown, the order of the
// checks in PROPOPTIONS decides: option set, Henry set, chemistry, free water.
constexpr QvInt kUnknownOptionSet = 1, kUnknownHenry = 2, kUnknownChemistry = 3, kUnknownFreeWater = 5;

// GETPARAMETER codes: the constant each returns.
struct ParameterCode {
    QvInt code;
    // A pointer to member lets one loop in GETPARAMETER serve each code; a further constant needs
    // only a new row in the table.
    double Component::*value;
};
constexpr ParameterCode kParameterCodes[] = {
    {306, &Component::mw}, {457, &Component::vstd}, {326, &Component::pc}, {416, &Component::tc}, {439, &Component::vc},
};

}  // namespace
}  // namespace qv::proplib::entry

using namespace qv::proplib;
using namespace qv::proplib::entry;

extern "C" {

// Handles three modes: the first two answer inside the switch, and only kSetOptions goes on to
// resolve all four names. The text lengths stand at the end of the argument list, in the order of
// the texts.
void QV_PROPLIB_CALL PROPOPTIONS(QvInt* indices, const char* optionSet, const char* henrySet, const char* chemistry,
                                 const char* freeWater, const QvInt* trueComponents, const QvInt* solubilityOption,
                                 const QvInt* mode, QvInt* status, QvTextLength optionSetLength,
                                 QvTextLength henrySetLength, QvTextLength chemistryLength,
                                 QvTextLength freeWaterLength)
{
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        if (!mode || !indices) {
            *status = kQvBadArgument;
            return;
        }
        const Problem& problem = *run->problem;
        const std::string set = FixedText(optionSet, optionSetLength);
        switch (*mode) {
            case kGlobalOptions:
                // The caller's array must hold six entries; all but the first are 0 in this mode.
                std::fill(indices, indices + 6, 0);
                indices[0] = problem.GlobalOptionSet();
                *status = kQvOk;
                return;
            // Leaves indices untouched. An empty name is looked up as it is here, without the
            // fallback to the global set that kSetOptions has.
            case kCheckOptionSet:
                *status = problem.OptionSetIndex(set) > 0 ? kQvOk : kUnknownOptionSet;
                return;
            case kSetOptions:
                break;
            default:
                *status = kQvUnknownCode;
                return;
        }
        // Index 0 stands for not found, so valid sets count from 1.
        const int setIndex = set.empty() ? problem.GlobalOptionSet() : problem.OptionSetIndex(set);
        const std::string henry = FixedText(henrySet, henrySetLength);
        const std::string chem = FixedText(chemistry, chemistryLength);
        const std::string water = FixedText(freeWater, freeWaterLength);
        const int henryIndex = problem.HenrySetIndex(henry);
        const int chemIndex = problem.ChemistryIndex(chem);
        const int waterIndex = problem.FreeWaterIndex(water);
        // All checks come before the first write, so a call with an unknown name leaves indices as
        // they were.
        if (setIndex == 0) {
            *status = kUnknownOptionSet;
            return;
        }
        // An empty name means that none was asked for, so an index of 0 is an error only when a
        // name was given. The next two checks follow the same rule.
        if (!henry.empty() && henryIndex == 0) {
            *status = kUnknownHenry;
            return;
        }
        if (!chem.empty() && chemIndex == 0) {
            *status = kUnknownChemistry;
            return;
        }
        if (!water.empty() && waterIndex == 0) {
            *status = kUnknownFreeWater;
            return;
        }
        indices[0] = setIndex;
        indices[1] = henryIndex;
        indices[2] = chemIndex;
        indices[3] = waterIndex;
        indices[4] = trueComponents && *trueComponents ? 1 : 0;
        // Out-of-range options are moved to the nearest limit instead of being refused: 7 becomes
        // 4 and -1 becomes 0. A null pointer gives 0.
        indices[5] = solubilityOption ? std::clamp<QvInt>(*solubilityOption, 0, 4) : 0;
        *status = kQvOk;
    });
}

void QV_PROPLIB_CALL GETPARAMETER(const QvInt* nComponents, double* values, QvInt* status, const QvInt* code)
{
    const LibraryFault fault = FaultFor("GETPARAMETER");
    if (EndsAtOnce(fault, status)) return;
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        const std::vector<Component>& comps = run->problem->Components();
        // Asking for fewer components than the problem has is allowed and returns the first ones;
        // asking for more would read past comps.
        if (!nComponents || !values || !code || *nComponents < 1 ||
            static_cast<std::size_t>(*nComponents) > comps.size()) {
            *status = kQvBadArgument;
            return;
        }
        for (const ParameterCode& p : kParameterCodes) {
            if (p.code != *code) continue;
            // Code 416, for example, fills values with the tc of each component, in the problem's
            // order.
            for (QvInt i = 0; i < *nComponents; ++i) values[i] = comps[i].*p.value;
            *status = kQvOk;
            return;
        }
        *status = kQvUnknownCode;
    });
    if (Spoils(fault, status)) std::fill(values, values + *nComponents, std::nan(""));
}

void QV_PROPLIB_CALL CS2INT(const QvInt* charCount, const char* text, QvInt* wordCount, QvInt* words,
                            QvTextLength textLength)
{
    // There is no status argument, so the word count is the only sign of failure. It is set to 0
    // first and stays 0 if the arguments are unusable.
    Guarded(nullptr, [&] {
        if (!wordCount) return;
        *wordCount = 0;
        if (!charCount || *charCount < 0 || !words) return;
        const std::size_t chars = static_cast<std::size_t>(*charCount);
        // Characters beyond the buffer's own length count as blanks.
        std::string s =
            text ? std::string(text, std::min<std::size_t>(chars, std::max<QvTextLength>(textLength, 0))) : "";
        // With a count of 10 and a text length of 6, s holds 6 characters and PackWords is still
        // asked for 10. The caller must provide room in words for the whole packed result, as its
        // capacity is not passed in.
        const std::vector<QvInt> packed = PackWords(s, chars);
        std::copy(packed.begin(), packed.end(), words);
        *wordCount = static_cast<QvInt>(packed.size());
    });
}

}  // extern "C"
