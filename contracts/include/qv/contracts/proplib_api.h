// The entry points of the property library tarselintpropcomp (".dll" on
// Windows, ".so" elsewhere), loaded at run time from the engine folder and bound
// by name. Each entry point has a function-pointer type below; bind it with
// GetProcAddress / qv::sys dynamic loading under the name in its comment.
//
// Argument conventions (the same for every entry point):
// - Every argument is passed by reference (a pointer), except the hidden text
//   lengths. Integers are 64-bit (QvInt), reals double.
// - Text arguments are blank-padded character buffers, not NUL-terminated; the
//   length of each buffer follows as a hidden argument after all the others, by
//   value (QvTextLength), in the order of the text arguments. The library reads
//   the text up to that length and ignores trailing blanks.
//   Exception: CALLSETJMP takes its three texts as NUL-terminated strings (it
//   has no hidden lengths).
// - Names that travel as words (stream ids, block names, file paths) are packed
//   by CS2INT: 4 characters per 64-bit word, character k of a word in bits
//   8k..8k+7 (k = 0..3), the upper 32 bits zero, the last word blank-padded.
// - The status (usually the last non-hidden argument) is written by the library:
//   0 or positive on success, negative on failure. Outputs are never NaN; on
//   failure they keep their input values unless the entry point says otherwise.
// - Units: K, Pa, kmol/s (mole flows), kg/s (mass flows), J/kg (enthalpies and
//   heats), m3/kmol (volumes), kg/kmol (molecular weights).
// - Index arrays are indexed from 0 here (the components in the order of the
//   problem definition file).
//
// Calling convention: __stdcall on 32-bit Windows, the platform default
// elsewhere.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define QV_PROPLIB_CALL __stdcall
#else
#define QV_PROPLIB_CALL
#endif

extern "C" {

using QvInt = std::int64_t;
using QvTextLength = std::int32_t;

// Status values shared by the calculation entry points (see docs/proplib.md for
// every code of every entry point).
enum QvPropStatus : QvInt {
    kQvOk = 0,
    kQvFlashFailed = -1,       // a flash did not converge or has no solution
    kQvSaturationFailed = -2,  // bubble or dew point not found (FLCURVE)
    kQvNoRun = -9,             // no run started by CALLSETJMP
    kQvBadArgument = -10,      // null pointer, count out of range, NaN input
    kQvUnknownCode = -11,      // code or mode not recognised
    kQvUnknownStream = -12,    // a stream id not kept / not in the file
};

// CALLSETJMP status values.
enum QvRunStatus : QvInt {
    kQvRunStarted = 0,
    kQvRunFileMissing = -1,     // the problem definition file cannot be opened
    kQvRunFileMalformed = -2,   // the file is not a valid problem definition
    kQvRunFolderUnusable = -3,  // the run files cannot be written in the work folder
};

// Print routine handed to CALLSETJMP (the server's print callback): the library
// calls it once per line it writes to the run's history file, with the channel
// (1 history), the text (not terminated), its length and flags 0. Its result is
// ignored. May be null.
using QvPrintRoutine = QvInt(QV_PROPLIB_CALL*)(const QvInt* channel, const char* text, const QvInt* length,
                                               const QvInt* flags);

// "CALLTERM": ends the active run after a fatal condition, writing `text` (with
// `code`) to the run's .trm file. Exported by the library; the caller only hands
// it back to CALLSETJMP.
using QvCallTermProc = void QV_PROPLIB_CALL(const QvInt* code, const char* text, QvTextLength textLength);
// "CALLABORT": ends the active run at once. Handed back to CALLSETJMP.
using QvCallAbortProc = void QV_PROPLIB_CALL();

// "CALLSETJMP": starts a run on a problem definition file. runName, pdfPath and
// workFolder are NUL-terminated; the run files <workFolder>/<runName>.his, .rep
// and .trm are written (a folder part of runName is ignored, so the run files
// stay in the work folder). `term`/`abort` are the library's own CALLTERM/CALLABORT
// (may be null), `print` the print routine (may be null), `versionCode` the
// simulator version (recorded in the history). Status: QvRunStatus. A run already
// active is closed first.
using QvCallSetJmpProc = void QV_PROPLIB_CALL(const char* runName, const char* pdfPath, const char* workFolder,
                                              QvInt* status, QvCallTermProc* term, QvCallAbortProc* abort,
                                              QvPrintRoutine print, const QvInt* versionCode);

// "CLOSEPDF": ends the active run (no effect without one).
using QvClosePdfProc = void QV_PROPLIB_CALL();
// "CALLMLCINIT": initialises nothing; present for binding.
using QvCallMlcInitProc = void QV_PROPLIB_CALL();

// "PROPOPTIONS": property options.
// indices[6] out: option set index (1-based, file order), Henry set index,
// chemistry index, free-water option set index (0 = none for the last three),
// true-components flag, solubility option.
// mode 0: the global options (the file's global option set, no others); status 0.
// mode 1: check whether `optionSet` is defined: status 0 known, 1 unknown.
// mode 2: set the named options: status 0, or 1 option set unknown, 2 Henry set
//   unknown, 3 chemistry unknown, 5 free-water set unknown; blank names mean none
//   (a blank option set means the global one).
// Other modes: status kQvUnknownCode. No run: kQvNoRun.
using QvPropOptionsProc = void QV_PROPLIB_CALL(QvInt* indices, const char* optionSet, const char* henrySet,
                                               const char* chemistry, const char* freeWater,
                                               const QvInt* trueComponents, const QvInt* solubilityOption,
                                               const QvInt* mode, QvInt* status, QvTextLength optionSetLength,
                                               QvTextLength henrySetLength, QvTextLength chemistryLength,
                                               QvTextLength freeWaterLength);

// "GETPARAMETER": one constant per component into values[nComponents].
// code 306 molecular weight (kg/kmol), 457 standard liquid volume (m3/kmol, at
// 288.71 K), 326 critical pressure (Pa), 416 critical temperature (K), 439
// critical volume (m3/kmol). nComponents must be 1..the file's component count.
using QvGetParameterProc = void QV_PROPLIB_CALL(const QvInt* nComponents, double* values, QvInt* status,
                                                const QvInt* code);

// "CS2INT": packs the first `charCount` characters of `text` into
// ceil(charCount / 4) words and writes that number into `wordCount` (output
// only; the caller provides room for that many words).
using QvCs2IntProc = void QV_PROPLIB_CALL(const QvInt* charCount, const char* text, QvInt* wordCount, QvInt* words,
                                          QvTextLength textLength);

// "FLCURVE": a heating or cooling curve from end 1 (T1, P1; the "low end") to
// end 2 (T2, P2; the "high end"). An end flag 1 places that end at the given
// vapour fraction at its pressure instead of its temperature. pointCount in: the
// points wanted (both ends included, at least 2); the points are equally spaced
// in temperature, the pressure varies linearly with temperature between the ends;
// the bubble and dew points strictly inside the range are inserted as extra
// points, so pointCount out may exceed the request by up to 2 (buffers of
// pointCount + 10). selectors[5] and propertyCount: see docs/proplib.md; property
// k of point p goes to properties[p * propertyCount + k], 1e35 where the phase is
// absent. phaseCode / singlePhase as for HCALCULATE.
// Status: 0; -1 a point's flash failed; -2 a bubble/dew point search failed;
// kQvBadArgument, kQvNoRun.
using QvFlCurveProc = void QV_PROPLIB_CALL(const QvInt* nComponents, const double* moleFlows, const double* massFlow,
                                           const QvInt* fixed1, const QvInt* fixed2, const QvInt* fixed3,
                                           const QvInt* phaseCode, const QvInt* singlePhase, const QvInt* optionIndices,
                                           const double* t1, const double* t2, const double* p1, const double* p2,
                                           const QvInt* lowEndFlag, const double* lowVapourFraction,
                                           const QvInt* highEndFlag, const double* highVapourFraction,
                                           QvInt* pointCount, const QvInt* maxIterations, const double* tolerance,
                                           double* t, double* p, double* v, double* h, const QvInt* selectors,
                                           const QvInt* propertyCount, double* properties, QvInt* status);

// "HCALCULATE": one flash. flashCode 1 (P, Q) -> (T, V); 2 (T, P) -> (V, H);
// 3 (P, V) -> (T, H); 4 (T, Q) -> (V, P); 5 (T, V) -> (P, H). For codes 1 and 4
// the target enthalpy is inletEnthalpy + Q. phaseCode: 1 one phase (singlePhase
// 1 vapour, 2 liquid, 3 solid), 2 vapour-liquid, 3 vapour-liquid-liquid (computed
// as 2), +10 free water as a separate pure-water phase (11, 12), +20 dirty water
// (handled as free water). The vapour fraction is molar and counts the free
// water as liquid. Status: 0, -1 no solution / not converged, kQvBadArgument,
// kQvUnknownCode, kQvNoRun.
using QvHCalculateProc = void QV_PROPLIB_CALL(const QvInt* nComponents, const double* moleFlows, const QvInt* fixed1,
                                              const QvInt* fixed2, const QvInt* fixed3, const QvInt* flashCode,
                                              const QvInt* phaseCode, const QvInt* singlePhase,
                                              const QvInt* optionIndices, const double* spec1, const double* spec2,
                                              double* result1, double* result2, const double* inletEnthalpy,
                                              const QvInt* one, const QvInt* maxIterations, const double* tolerance,
                                              QvInt* status);

// "FILLSTRINFO": keeps a stream (mole flows at T, P with enthalpy H) under its
// packed id for MIXSTREAMS; a later call with the same id replaces it.
using QvFillStrInfoProc = void QV_PROPLIB_CALL(const QvInt* idWords, const QvInt* wordCount, const double* moleFlows,
                                               const double* t, const double* p, const double* h, const QvInt* fixed1,
                                               const QvInt* fixed2, const QvInt* fixed3, const QvInt* phaseCode,
                                               const QvInt* singlePhase, const QvInt* optionIndices,
                                               const QvInt* maxIterations, const double* tolerance, QvInt* status);

// "MIXSTREAMS": adiabatic mix of kept streams (table of streamCount rows of
// wordCount words) at pressure P with specific enthalpy H (J/kg); returns the
// vapour fraction, the temperature and the mole fractions (nComponents of the
// file), with the global option set. Status kQvUnknownStream when an id was not
// kept. Each call consumes the kept streams: the next mix starts empty.
using QvMixStreamsProc = void QV_PROPLIB_CALL(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount,
                                              const double* h, const double* p, double* v, double* t,
                                              const QvInt* fixed1, const QvInt* fixed2, const QvInt* fixed3,
                                              const QvInt* phaseCode, const QvInt* singlePhase,
                                              const QvInt* maxIterations, const double* tolerance,
                                              double* moleFractions, QvInt* status);

// "MIXSTREAMBYID": adiabatic mix of the file's streams at the lowest of their
// pressures; returns T, P, V, the total mass flow (kg/s), H (J/kg) and the mole
// fractions, with the global option set. Status kQvUnknownStream when an id is
// not in the file.
using QvMixStreamByIdProc = void QV_PROPLIB_CALL(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount,
                                                 double* t, double* p, double* v, double* flow, double* h,
                                                 double* moleFractions, const QvInt* phaseCode,
                                                 const QvInt* singlePhase, const QvInt* maxIterations,
                                                 const double* tolerance, QvInt* status);

// "DOBLOCKPSF": writes the curve file (.psf, docs/proplib.md) of one side of a
// block. Names are packed words with their word counts; `sideCount` = n streams,
// NPres and nPoints have n entries, TempInOut and PresInOut 2n (inlet, outlet of
// each stream), TempHiLow 2 (high, low; 1e35 = use the streams' own range),
// Pressure the pressure levels of all streams one after the other (NPres[i] of
// stream i). Status: 0; -1 duty is 0; -2 flash at inlet or outlet failed; -3
// block type not extracted; -4 utility stream error; -5 a stream is not in the
// file; -6 the file cannot be written; -7 both sides cooled; -8 both sides
// heated; kQvNoRun, kQvBadArgument.
using QvDoBlockPsfProc = void
QV_PROPLIB_CALL(const QvInt* blockWords, const QvInt* blockWordCount, const QvInt* typeWords,
                const QvInt* typeWordCount, const QvInt* heaterWords, const QvInt* heaterWordCount,
                const QvInt* sideCount, const QvInt* stageNo, const QvInt* paWords, const QvInt* paWordCount,
                const QvInt* stripWords, const QvInt* stripWordCount, const QvInt* columnNo, const double* tempHiLow,
                const QvInt* nPres, const double* pressure, const QvInt* nPoints, const double* tempInOut,
                const double* presInOut, const QvInt* utilSide, const double* duty, const QvInt* pathWords,
                const QvInt* pathWordCount, const QvInt* nameTable, const QvInt* wordsPerName, QvInt* status,
                const QvInt* targetFlag, const QvInt* hotTubeFlag);

// Pointer types the caller binds by name (GetProcAddress or qv::sys dynamic
// loading with the exported name on the right).
using QvCallTermFn = QvCallTermProc*;            // "CALLTERM"
using QvCallAbortFn = QvCallAbortProc*;          // "CALLABORT"
using QvCallSetJmpFn = QvCallSetJmpProc*;        // "CALLSETJMP"
using QvClosePdfFn = QvClosePdfProc*;            // "CLOSEPDF"
using QvCallMlcInitFn = QvCallMlcInitProc*;      // "CALLMLCINIT"
using QvPropOptionsFn = QvPropOptionsProc*;      // "PROPOPTIONS"
using QvGetParameterFn = QvGetParameterProc*;    // "GETPARAMETER"
using QvCs2IntFn = QvCs2IntProc*;                // "CS2INT"
using QvFlCurveFn = QvFlCurveProc*;              // "FLCURVE"
using QvHCalculateFn = QvHCalculateProc*;        // "HCALCULATE"
using QvFillStrInfoFn = QvFillStrInfoProc*;      // "FILLSTRINFO"
using QvMixStreamsFn = QvMixStreamsProc*;        // "MIXSTREAMS"
using QvMixStreamByIdFn = QvMixStreamByIdProc*;  // "MIXSTREAMBYID"
using QvDoBlockPsfFn = QvDoBlockPsfProc*;        // "DOBLOCKPSF"

// The exported functions themselves.
QvCallTermProc CALLTERM;
QvCallAbortProc CALLABORT;
QvCallSetJmpProc CALLSETJMP;
QvClosePdfProc CLOSEPDF;
QvCallMlcInitProc CALLMLCINIT;
QvPropOptionsProc PROPOPTIONS;
QvGetParameterProc GETPARAMETER;
QvCs2IntProc CS2INT;
QvFlCurveProc FLCURVE;
QvHCalculateProc HCALCULATE;
QvFillStrInfoProc FILLSTRINFO;
QvMixStreamsProc MIXSTREAMS;
QvMixStreamByIdProc MIXSTREAMBYID;
QvDoBlockPsfProc DOBLOCKPSF;

}  // extern "C"
