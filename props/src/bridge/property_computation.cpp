// Construction of the bridge: flash limits from the case's simulation options,
// the fluid buffers, and the binding of the library's entry points.
#include <algorithm>
#include <cmath>

#include "qv/props/property_computation.h"

#include "library_state.h"
#include "prepared_stream.h"
#include "qv/platform/system.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

// The entry points under the decorated names the library's exports carry on
// 32-bit Windows; bound through UndecoratedName everywhere.
template <class Fn>
void Bind(HMODULE module, const char* decorated, Fn& slot)
{
    slot = module ? reinterpret_cast<Fn>(sys::ModuleSymbol(module, CPropertyComputation::UndecoratedName(decorated)))
                  : nullptr;
}

void BindEntryPoints(HMODULE module, PropertyLibraryEntryPoints& e)
{
    // On 32-bit Windows the number after the @ is the size of the arguments in bytes, four for
    // each. PROPOPTIONS takes nine pointers and four widths, 13 times 4, hence 52. A changed
    // signature therefore needs a changed name here.
    Bind(module, "_FLCURVE@112", e.FLCURVE);
    Bind(module, "_HCALCULATE@72", e.HCALCULATE);
    Bind(module, "_CS2INT@20", e.CS2INT);
    Bind(module, "_MIXSTREAMS@64", e.MIXSTREAMS);
    Bind(module, "_FILLSTRINFO@60", e.FILLSTRINFO);
    Bind(module, "_GETPARAMETER@16", e.GETPARAMETER);
    Bind(module, "_CLOSEPDF@0", e.CLOSEPDF);
    Bind(module, "_CALLSETJMP@32", e.CALLSETJMP);
    Bind(module, "_PROPOPTIONS@52", e.PROPOPTIONS);
    Bind(module, "_DOBLOCKPSF@112", e.DOBLOCKPSF);
    Bind(module, "_CALLMLCINIT@0", e.CALLMLCINIT);
    Bind(module, "_MIXSTREAMBYID@56", e.MIXSTREAMBYID);
}

}  // namespace

CPropertyComputation::CPropertyComputation(CQueryVireo& owner)
    : session(&owner), caseState(ReadCaseState(owner.connection.tree, owner.paths))
{
    SimulationOptions(owner.connection, caseState, maxIterations, tolerance);
    // Written as a negation so that a NaN is replaced too. The iteration limit is not checked here
    // but in NormalizeFlashLimits.
    if (!(tolerance > 0.0 && tolerance < 1e-4)) tolerance = 1e-5;
    nComponents = owner.extraction.componentCount;
    componentIds = &owner.extraction.componentIds;
    // With no components both buffers stay empty.
    if (nComponents >= 1) {
        moleFlows.assign(static_cast<std::size_t>(nComponents), 0.0);
        componentValues.assign(static_cast<std::size_t>(nComponents), 0.0);
    }
    library_state::BindEntryPointsOnce(
        owner.library.propLibrary, [](HMODULE module, PropertyLibraryEntryPoints& e) { BindEntryPoints(module, e); });
}

// Imposed options last no longer than the bridge: destroying it clears the flag, and the next
// bridge reads the tree again unless the client sets them anew.
CPropertyComputation::~CPropertyComputation() { session->options.propOptionsSet = false; }

std::string CPropertyComputation::UndecoratedName(const std::string& name)
{
    // "_FLCURVE@112" is cut to "_FLCURVE" and then to "FLCURVE". A name without an @ comes back
    // untouched, leading underscore included.
    const std::size_t at = name.find('@');
    if (at == std::string::npos) return name;
    const std::string cut = name.substr(0, at);
    return !cut.empty() && cut[0] == '_' ? cut.substr(1) : cut;
}

void CPropertyComputation::NormalizeFlashLimits()
{
    // Limits of 1 and 100 are kept, while 0 or 101 becomes 30. The tolerance bounds are themselves
    // excluded, so exactly 1e-4 becomes 1e-5.
    if (maxIterations < 1 || maxIterations > 100) maxIterations = 30;
    if (!(tolerance > 0.0 && tolerance < 1e-4)) tolerance = 1e-5;
}

QvInt CPropertyComputation::FetchComponentConstants(QvInt code, std::vector<double>& values) const
{
    if (!library().GETPARAMETER) return kNotAvailable;
    // Sized before the call because the library writes through the bare pointer and learns the
    // length only from nComponents. With no components the library is not called and the result is
    // kCalculationFailed.
    values.assign(static_cast<std::size_t>(nComponents > 0 ? nComponents : 0), 0.0);
    if (values.empty()) return kCalculationFailed;
    QvInt status = 0;
    library().GETPARAMETER(&nComponents, values.data(), &status, &code);
    // A constant that is not finite is a failure of the library, whatever its status.
    if (status >= 0 && !std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }))
        return kLibraryValueNotFinite;
    return status;
}

namespace {

template <class Values>
bool AllFinite(const Values& values)
{
    // An empty set passes. However many values are bad, one warning is logged.
    if (std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) return true;
    WriteErrorLog(nullptr, kLogWarning, "The property library returned a value that is not finite");
    return false;
}

}  // namespace

bool LibraryValuesFinite(std::initializer_list<double> values) { return AllFinite(values); }

bool LibraryValuesFinite(const std::vector<double>& values) { return AllFinite(values); }

}  // namespace qv
