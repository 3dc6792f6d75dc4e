// Starting and ending the run: CALLSETJMP, CLOSEPDF, CALLTERM, CALLABORT,
// CALLMLCINIT.
#include <string>

#include "arguments.h"
#include "library_faults.h"
#include "qv/contracts/proplib_api.h"
#include "run_state.h"

using namespace qv::proplib::entry;

extern "C" {

// Starts a run and reports the outcome through status. A null status starts nothing; a null name,
// path or folder gives kQvRunFileMissing, and a null versionCode counts as 0.
void QV_PROPLIB_CALL CALLSETJMP(const char* runName, const char* pdfPath, const char* workFolder, QvInt* status,
                                QvCallTermProc*, QvCallAbortProc*, QvPrintRoutine print, const QvInt* versionCode)
{
    if (EndsAtOnce(FaultFor("CALLSETJMP"), status)) return;
    Guarded(status, [&] {
        if (!status) return;
        if (!runName || !pdfPath || !workFolder) {
            *status = kQvRunFileMissing;
            return;
        }
        // Trailing blanks are tolerated, as callers may pass padded buffers.
        auto trimmed = [](const char* s) {
            // Only spaces at the end are cut: "RUN1  " becomes "RUN1".
            std::string t(s);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            return t;
        };
        *status =
            StartRun(trimmed(runName), trimmed(pdfPath), trimmed(workFolder), print, versionCode ? *versionCode : 0);
    });
}

void QV_PROPLIB_CALL CLOSEPDF()
{
    Guarded(nullptr, [] { EndRun("Normal termination"); });
}

// A null code is written as 0; code 3 gives a reason starting with "Terminated (code 3): ".
void QV_PROPLIB_CALL CALLTERM(const QvInt* code, const char* text, QvTextLength textLength)
{
    Guarded(nullptr, [&] {
        EndRun("Terminated (code " + std::to_string(code ? *code : 0) + "): " + FixedText(text, textLength));
    });
}

// Ends the run but not the process: control returns to the caller, who may start another run.
void QV_PROPLIB_CALL CALLABORT()
{
    Guarded(nullptr, [] { EndRun("Aborted"); });
}

// Accepts the call without touching any run.
void QV_PROPLIB_CALL CALLMLCINIT() {}

}  // extern "C"
