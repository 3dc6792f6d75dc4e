// The scripted property library (see fake_library.h): every entry point counts
// its call, records its arguments and answers from the script.
#include "fake_library.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

using qv::test::FakeFlash;
using qv::test::FakeLibraryScript;

// Holds the one script that the entry points and the tests share. It is created at first use and
// keeps its settings and records from call to call until someone changes them.
FakeLibraryScript& Script()
{
    static FakeLibraryScript script;
    return script;
}

// A name counts from 0 at its first call. Entry points count before doing anything else, so calls
// that end in a failure status are included.
void Count(const char* name) { ++Script().calls[name]; }

// PROPOPTIONS is its only user and can be compiled out, hence the attribute. The texts come with a
// separate length and need not end in a NUL, so the length decides what is read.
[[maybe_unused]] std::string Text(const char* text, QvTextLength length)
{
    return std::string(text, static_cast<std::size_t>(length));
}

// Words packed four characters each, character k in bits 8k..8k+7.
std::string Unpack(const QvInt* words, QvInt count)
{
    // The reverse of CS2INT: the word 0x20203153 gives "S1  ". Filling blanks are kept so that
    // tests can check the padding, and a count of 0 gives an empty text.
    std::string text;
    for (QvInt w = 0; w < count; ++w)
        for (int k = 0; k < 4; ++k) text += static_cast<char>((words[w] >> (8 * k)) & 0xff);
    return text;
}

// Copies the fluid arguments that several entry points share, because the caller's pointers need
// not outlive the call. Of the option indices only the first is kept, with 0 standing for a null
// pointer.
FakeLibraryScript::Fluid Fluid(const QvInt* n, const double* flows, const QvInt* phaseCode, const QvInt* singlePhase,
                               const QvInt* maxIterations, const double* tolerance, const QvInt* indices)
{
    return {std::vector<double>(flows, flows + *n),
            *phaseCode,
            *singlePhase,
            *maxIterations,
            *tolerance,
            indices ? indices[0] : 0};
}

FakeLibraryScript::Mix RecordMix(const QvInt* count, const QvInt* table, const QvInt* words, const QvInt* phaseCode,
                                 const QvInt* singlePhase)
{
    FakeLibraryScript::Mix mix;
    // Rows of the table are *words wide, so with 4 words per name the second name starts at word
    // 4.
    for (QvInt r = 0; r < *count; ++r) mix.ids.push_back(Unpack(table + r * *words, *words));
    mix.wordCount = *words;
    mix.phaseCode = *phaseCode;
    mix.singlePhase = *singlePhase;
    return mix;
}

// Copies as many fractions as the script lists, whatever the case has, so a test may not list more
// than the caller's buffer holds.
void WriteMixFractions(double* fractions)
{
    const std::vector<double>& f = Script().mixFractions;
    std::copy(f.begin(), f.end(), fractions);
}
}  // namespace

extern "C" {

// Hands out the live script and not a copy: what a test sets through the pointer takes effect at
// the next call of an entry point.
FakeLibraryScript* QvFakeLibraryScript() { return &Script(); }

void CALLTERM(const QvInt*, const char*, QvTextLength) { Count("CALLTERM"); }
void CALLABORT() { Count("CALLABORT"); }
void CALLMLCINIT() { Count("CALLMLCINIT"); }
void CLOSEPDF() { Count("CLOSEPDF"); }

void CALLSETJMP(const char* runName, const char* pdfPath, const char* workFolder, QvInt* status, QvCallTermProc*,
                QvCallAbortProc*, QvPrintRoutine print, const QvInt* versionCode)
{
    Count("CALLSETJMP");
    char cwd[PATH_MAX] = {};
    // Folder and PATH are read at this moment, so the record shows the environment in which the
    // run was started. Either may be missing, and a null pointer cannot become a std::string, so
    // an empty text replaces it.
    const char* path = std::getenv("PATH");
    Script().run = {runName,          pdfPath,      workFolder,      getcwd(cwd, sizeof cwd) ? cwd : "",
                    path ? path : "", *versionCode, print != nullptr};
    *status = Script().runStatus;
}

#ifndef QV_FAKE_WITHOUT_PROPOPTIONS
// Mode 1 asks whether an option set is known, mode 2 sets options by name and takes its status
// from the script; another mode, such as 0 for the global options, succeeds.
void PROPOPTIONS(QvInt* indices, const char* optionSet, const char* henrySet, const char* chemistry,
                 const char* freeWater, const QvInt* trueComponents, const QvInt* solubilityOption, const QvInt* mode,
                 QvInt* status, QvTextLength optionSetLength, QvTextLength henrySetLength, QvTextLength chemistryLength,
                 QvTextLength freeWaterLength)
{
    Count("PROPOPTIONS");
    FakeLibraryScript::Options o{*mode,
                                 Text(optionSet, optionSetLength),
                                 Text(henrySet, henrySetLength),
                                 Text(chemistry, chemistryLength),
                                 Text(freeWater, freeWaterLength),
                                 *trueComponents,
                                 *solubilityOption};
    // Stored with the blanks as received and before the status is decided, so refused option sets
    // appear in the record too.
    Script().options.push_back(o);
    std::string name = o.optionSet;
    // Cuts the trailing blanks for the lookup. For a name of blanks only, the search returns npos,
    // npos + 1 wraps to 0, and the whole text is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    *status = 0;
    if (*mode == 1) *status = Script().knownOptionSets.count(name) ? 0 : 1;
    if (*mode == 2) *status = Script().setOptionsStatus;
    // Global options carry index 1, options set by name index 2.
    std::fill(indices, indices + 6, 0);
    // A failed mode 2 gives index 1 as well, so a later call recorded with index 2 proves that
    // setting by name succeeded.
    indices[0] = *mode == 2 && *status == 0 ? 2 : 1;
}
#endif

void GETPARAMETER(const QvInt* nComponents, double* values, QvInt* status, const QvInt* code)
{
    Count("GETPARAMETER");
    // An unknown code creates an empty list here, and components beyond the end of a list get 1.0:
    // {16, 30} for three components yields 16, 30, 1. The values are written even when the status
    // reports a failure.
    const std::vector<double>& known = Script().parameters[*code];
    for (QvInt i = 0; i < *nComponents; ++i)
        values[i] = static_cast<std::size_t>(i) < known.size() ? known[static_cast<std::size_t>(i)] : 1.0;
    *status = Script().parameterStatus;
}

void CS2INT(const QvInt* charCount, const char* text, QvInt* wordCount, QvInt* words, QvTextLength)
{
    Count("CS2INT");
    *wordCount = (*charCount + 3) / 4;
    // The count is rounded up to whole words: 14 characters give (14 + 3) / 4 = 4 words, and no
    // characters give none. The caller's buffer must have room for the rounded count.
    for (QvInt w = 0; w < *wordCount; ++w) {
        QvInt word = 0;
        for (int k = 0; k < 4; ++k) {
            const QvInt at = 4 * w + k;
            // Positions past the text become blanks. Going through unsigned char keeps a character
            // above 127 from being sign-extended into the bits of its neighbours.
            const unsigned char c = at < *charCount ? static_cast<unsigned char>(text[at]) : ' ';
            word |= static_cast<QvInt>(c) << (8 * k);
        }
        words[w] = word;
    }
}

void FLCURVE(const QvInt* nComponents, const double* moleFlows, const double* massFlow, const QvInt*, const QvInt*,
             const QvInt*, const QvInt* phaseCode, const QvInt* singlePhase, const QvInt* optionIndices,
             const double* t1, const double* t2, const double* p1, const double* p2, const QvInt* lowEndFlag,
             const double* lowVapourFraction, const QvInt* highEndFlag, const double* highVapourFraction,
             QvInt* pointCount, const QvInt* maxIterations, const double* tolerance, double* t, double* p, double* v,
             double* h, const QvInt* selectors, const QvInt* propertyCount, double* properties, QvInt* status)
{
    Count("FLCURVE");
    FakeLibraryScript& s = Script();
    // Recorded before anything is answered: *pointCount is still the number asked for and is
    // overwritten below. Exactly five selectors are read.
    s.curves.push_back({Fluid(nComponents, moleFlows, phaseCode, singlePhase, maxIterations, tolerance, optionIndices),
                        *massFlow, *t1, *t2, *p1, *p2, *lowVapourFraction, *highVapourFraction, *lowEndFlag,
                        *highEndFlag, *pointCount, *propertyCount, std::vector<QvInt>(selectors, selectors + 5)});
    *status = s.curveStatus;
    // A negative status leaves the buffers and the point count as the caller set them.
    if (s.curveStatus < 0) return;
    // A negative script value means that the library returns as many points as were asked for.
    if (s.curvePointsReturned >= 0) *pointCount = s.curvePointsReturned;
    // Point i: T = 300 + i, P = 1e5 + i, V = i / 100, H = -1000 + i; property k of
    // point i = 100 k + i. Only as many points as the buffers hold are written.
    const QvInt written = std::min(*pointCount, s.curves.back().pointsAsked + 10);
    // With 20 points asked for and 31 scripted, min(31, 20 + 10) = 30 points are written while the
    // count returned stays 31. A test can thus report too many points without overrunning the
    // caller's memory.
    for (QvInt i = 0; i < written; ++i) {
        t[i] = 300.0 + static_cast<double>(i);
        p[i] = 1e5 + static_cast<double>(i);
        v[i] = static_cast<double>(i) / 100.0;
        h[i] = -1000.0 + static_cast<double>(i);
        // The values of one point lie side by side: with 4 columns, column 2 of point 3 is at
        // index 3 * 4 + 2 = 14.
        for (QvInt k = 0; k < *propertyCount; ++k)
            properties[i * *propertyCount + k] = 100.0 * static_cast<double>(k) + static_cast<double>(i);
    }
}

void HCALCULATE(const QvInt* nComponents, const double* moleFlows, const QvInt*, const QvInt*, const QvInt*,
                const QvInt* flashCode, const QvInt* phaseCode, const QvInt* singlePhase, const QvInt* optionIndices,
                const double* spec1, const double* spec2, double* result1, double* result2, const double* inletEnthalpy,
                const QvInt*, const QvInt* maxIterations, const double* tolerance, QvInt* status)
{
    Count("HCALCULATE");
    FakeLibraryScript& s = Script();
    // The inlet enthalpy is read on each call, whatever the flash code, so the caller must always
    // pass a valid pointer.
    s.flashCalls.push_back(
        {Fluid(nComponents, moleFlows, phaseCode, singlePhase, maxIterations, tolerance, optionIndices), *flashCode,
         *spec1, *spec2, *inletEnthalpy});
    // The standing answer applies while nothing is queued. Queued answers go first, one per call
    // in the order they were added, and when they are used up the standing one returns.
    FakeFlash answer = s.flash;
    if (!s.flashes.empty()) {
        answer = s.flashes.front();
        s.flashes.pop_front();
    }
    *status = answer.status;
    // On failure both results keep what the caller had in them.
    if (answer.status < 0) return;
    *result1 = answer.result1;
    *result2 = answer.result2;
}

void FILLSTRINFO(const QvInt* idWords, const QvInt* wordCount, const double* moleFlows, const double* t,
                 const double* p, const double* h, const QvInt*, const QvInt*, const QvInt*, const QvInt* phaseCode,
                 const QvInt* singlePhase, const QvInt* optionIndices, const QvInt* maxIterations,
                 const double* tolerance, QvInt* status)
{
    Count("FILLSTRINFO");
    FakeLibraryScript& s = Script();
    // This entry point receives no component count, so the script supplies it. It may not exceed
    // the number of flows the caller passes, or the copy would read past their end.
    const QvInt n = s.componentCount;
    s.kept.push_back({Unpack(idWords, *wordCount),
                      Fluid(&n, moleFlows, phaseCode, singlePhase, maxIterations, tolerance, optionIndices), *t, *p,
                      *h});
    *status = s.keepStatus;
}

void MIXSTREAMS(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount, const double* h,
                const double* p, double* v, double* t, const QvInt*, const QvInt*, const QvInt*, const QvInt* phaseCode,
                const QvInt* singlePhase, const QvInt*, const double*, double* moleFractions, QvInt* status)
{
    Count("MIXSTREAMS");
    FakeLibraryScript::Mix mix = RecordMix(streamCount, idTable, wordCount, phaseCode, singlePhase);
    // RecordMix leaves these two unset, as only this way of mixing gets enthalpy and pressure as
    // input.
    mix.h = *h;
    mix.p = *p;
    Script().mixes.push_back(mix);
    *status = Script().mixStatus;
    *v = Script().mixVapourFraction;
    *t = Script().mixTemperature;
    // Results are written whatever the status, unlike in FLCURVE and HCALCULATE, so a caller has
    // to look at the status before using them.
    WriteMixFractions(moleFractions);
}

void MIXSTREAMBYID(const QvInt* streamCount, const QvInt* idTable, const QvInt* wordCount, double* t, double* p,
                   double* v, double* flow, double* h, double* moleFractions, const QvInt* phaseCode,
                   const QvInt* singlePhase, const QvInt*, const double*, QvInt* status)
{
    Count("MIXSTREAMBYID");
    // Pressure and enthalpy are results here, so the record keeps its defaults for them. The
    // caller gets fixed values for pressure, flow and enthalpy, the rest from the script.
    Script().mixes.push_back(RecordMix(streamCount, idTable, wordCount, phaseCode, singlePhase));
    *status = Script().mixStatus;
    *t = Script().mixTemperature;
    *v = Script().mixVapourFraction;
    *p = 2e5;
    *flow = 3.0;
    *h = -4e5;
    WriteMixFractions(moleFractions);
}

void DOBLOCKPSF(const QvInt* blockWords, const QvInt* blockWordCount, const QvInt* typeWords,
                const QvInt* typeWordCount, const QvInt* heaterWords, const QvInt* heaterWordCount,
                const QvInt* sideCount, const QvInt*, const QvInt* paWords, const QvInt* paWordCount,
                const QvInt* stripWords, const QvInt* stripWordCount, const QvInt*, const double*, const QvInt* nPres,
                const double*, const QvInt* nPoints, const double*, const double*, const QvInt*, const double* duty,
                const QvInt* pathWords, const QvInt* pathWordCount, const QvInt* nameTable, const QvInt* wordsPerName,
                QvInt* status, const QvInt* targetFlag, const QvInt* hotTubeFlag)
{
    Count("DOBLOCKPSF");
    // One record that each call overwrites, so tests see the latest call only. Nothing is written
    // to the path; it is just recorded.
    FakeLibraryScript::Psf& r = Script().psf;
    r.block = Unpack(blockWords, *blockWordCount);
    r.type = Unpack(typeWords, *typeWordCount);
    r.heater = Unpack(heaterWords, *heaterWordCount);
    r.pa = Unpack(paWords, *paWordCount);
    r.strip = Unpack(stripWords, *stripWordCount);
    r.path = Unpack(pathWords, *pathWordCount);
    r.sideCount = *sideCount;
    r.wordsPerName = *wordsPerName;
    // The record is reused, so without this the names of an earlier call would stay in front of
    // the new ones.
    r.streams.clear();
    // Names sit in rows of equal width: with 4 words per name, side 1 starts at word 4 and unpacks
    // to 16 characters including blanks.
    for (QvInt i = 0; i < *sideCount; ++i) r.streams.push_back(Unpack(nameTable + i * *wordsPerName, *wordsPerName));
    // One count per side is read, so both arrays need at least *sideCount entries.
    r.nPres.assign(nPres, nPres + *sideCount);
    r.nPoints.assign(nPoints, nPoints + *sideCount);
    r.duty = *duty;
    r.targetFlag = *targetFlag;
    r.hotTubeFlag = *hotTubeFlag;
    *status = Script().psfStatus;
}

}  // extern "C"
