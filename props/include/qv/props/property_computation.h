// CPropertyComputation: the bridge between a session and the property library,
// built on the stack of one calculation call. It binds the library's entry
// points, starts the library run on the problem definition file when none is
// active, holds the fluid being calculated (mole flows in the order of the
// session's component ids, totals, flash limits, phase settings, option
// indices) and applies the property options before each calculation.
//
// The bridge keeps the session that made it to itself: a routine handed the
// bridge may change the fluid and call the library and the members below, and
// reaches nothing else of the session through it. The members read the case's
// tree, paths, library and imposed options; the destructor clears the imposed
// options.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "qv/contracts/proplib_api.h"

namespace qv {

class CQueryVireo;

// The library's entry points; a pointer is null when the library lacks it.
struct PropertyLibraryEntryPoints {
    QvFlCurveFn FLCURVE = nullptr;
    QvHCalculateFn HCALCULATE = nullptr;
    QvCs2IntFn CS2INT = nullptr;
    QvMixStreamsFn MIXSTREAMS = nullptr;
    QvFillStrInfoFn FILLSTRINFO = nullptr;
    QvGetParameterFn GETPARAMETER = nullptr;
    QvClosePdfFn CLOSEPDF = nullptr;
    QvCallSetJmpFn CALLSETJMP = nullptr;
    QvPropOptionsFn PROPOPTIONS = nullptr;
    QvDoBlockPsfFn DOBLOCKPSF = nullptr;
    QvCallMlcInitFn CALLMLCINIT = nullptr;
    QvMixStreamByIdFn MIXSTREAMBYID = nullptr;
};

// Process-wide run state of the property library.
enum LibraryRunState : int {
    kRunMustStart = 1,  // a run must be started before the next calculation
    kRunActive = 0,
    kRunFailed = -1,  // starting the run failed: calculations refuse until reset
};
LibraryRunState LibraryState();
// Back to kRunMustStart; called when a session object is destroyed.
void ResetLibraryState();
// The table bound by the latest bridge.
const PropertyLibraryEntryPoints& LibraryEntryPoints();

// Results of the bridge shared by the calculations; the calculation methods
// return them as their interface results.
enum BridgeResult : int {
    kLibraryReady = 0,
    kLibraryUnusable = -100,
    kCalculationFailed = -101,
    kNotAvailable = -103,        // internal: a missing entry point or input
    kLibraryStartFailed = -104,  // starting the run failed with the library's status -2
};
// The three fixed arguments every flash, curve and mixing entry point takes.
inline constexpr QvInt kFixedArgument = 1;
// A constant the library hands back that is not finite counts as its failure.
inline constexpr QvInt kLibraryValueNotFinite = -1;

// Results of the library that are not finite are its failure, never a result
// reported as a success: false after the warning "The property library
// returned a value that is not finite".
bool LibraryValuesFinite(std::initializer_list<double> values);
bool LibraryValuesFinite(const std::vector<double>& values);

// The case as far as a calculation can tell it apart from an earlier one: the
// case file in use (two cases may carry the same run time stamp), its run time
// stamp and whether its results are current; unknown without a stamp.
struct CaseState {
    bool known = false;
    std::string caseFile;
    std::string stamp;
    bool resultsCurrent = false;
    bool operator==(const CaseState&) const = default;
};

class CPropertyComputation {
public:
    explicit CPropertyComputation(CQueryVireo& session);
    ~CPropertyComputation();
    CPropertyComputation(const CPropertyComputation&) = delete;
    CPropertyComputation& operator=(const CPropertyComputation&) = delete;

    // Starts the library run unless one is active: kLibraryReady when it runs,
    // kLibraryStartFailed or kLibraryUnusable.
    BridgeResult InitializePropertyLibrary();
    // As InitializePropertyLibrary, and kLibraryUnusable at once after a failed start.
    BridgeResult EnsureLibraryReady();
    // Ends the library run so that the next calculation starts a new one.
    void ClosePropertyLibrary();
    // The print routine handed to the library: forwards to the simulator's
    // data-management print routine when that module is loaded.
    static QvInt QV_PROPLIB_CALL LibraryPrintCallback(const QvInt* channel, const char* text, const QvInt* length,
                                                      const QvInt* flags);
    // "_FLCURVE@112" -> "FLCURVE"; a name without '@' unchanged.
    static std::string UndecoratedName(const std::string& name);

    // Property options (0 specific, -1 global, -2 library lacks PROPOPTIONS).
    int ApplyPropertyOptions(const std::string& id, int kind);
    void ApplyValidPhases(const std::string& id, int kind);
    bool OptionSetKnown(const std::string& name);

    // Gathers the stream (GatherStreamInput), applies its property options (their
    // result into `options`) and, with `validPhases`, its valid phases, or restores
    // what that left in a bridge before (bridge/prepared_stream.h). False when
    // gathering failed.
    bool PrepareStream(const std::string& streamId, bool validPhases, int& options);

    // Brings maxIterations into 1..100 (else 30) and tolerance into (0, 1e-4) (else 1e-5).
    void NormalizeFlashLimits();
    // Fetches one constant per component into `values` (GETPARAMETER); the
    // library status, or kNotAvailable without the entry point.
    QvInt FetchComponentConstants(QvInt code, std::vector<double>& values) const;
    const PropertyLibraryEntryPoints& library() const { return LibraryEntryPoints(); }

    // ---- Fields, in declaration order ------------------------------------------
private:
    CQueryVireo* session;  // the session that made the bridge, not owned

public:
    QvInt nComponents = 0;
    QvInt phaseCode = 2;
    QvInt singlePhase = 2;
    QvInt maxIterations = 30;
    double tolerance = 1e-5;
    std::vector<double> moleFlows;
    std::vector<double> componentValues;
    const std::vector<std::string>* componentIds = nullptr;
    double totalMoleFlow = 0.0;
    double totalMassFlow = 0.0;
    QvInt optionIndices[6] = {};
    std::int32_t idLength = 128;
    std::int32_t idWords = 64;
    CaseState caseState;  // read when the bridge is made
};

}  // namespace qv
