// The exported entry points: each converts its by-reference arguments and
// hands the work to the engine.
#include "qv/props/proplib_api.h"

extern "C" {

void QV_PROPLIB_CALL CALLSETJMP(const char*, const char*, const char*, QvInt* status,
                                QvCallTermProc*, QvCallAbortProc*, QvPrintRoutine, const QvInt*) {
    if (status) *status = kQvRunFileMissing;
}
void QV_PROPLIB_CALL CLOSEPDF() {}
void QV_PROPLIB_CALL CALLABORT() {}
void QV_PROPLIB_CALL CALLTERM(const QvInt*, const char*, QvTextLength) {}
void QV_PROPLIB_CALL CALLMLCINIT() {}
void QV_PROPLIB_CALL PROPOPTIONS(QvInt*, const char*, const char*, const char*, const char*,
                                 const QvInt*, const QvInt*, const QvInt*, QvInt* status,
                                 QvTextLength, QvTextLength, QvTextLength, QvTextLength) {
    if (status) *status = kQvNoRun;
}
void QV_PROPLIB_CALL GETPARAMETER(const QvInt*, double*, QvInt* status, const QvInt*) {
    if (status) *status = kQvNoRun;
}
void QV_PROPLIB_CALL CS2INT(const QvInt*, const char*, QvInt* wordCount, QvInt*, QvTextLength) {
    if (wordCount) *wordCount = 0;
}
void QV_PROPLIB_CALL FLCURVE(const QvInt*, const double*, const double*, const QvInt*,
                             const QvInt*, const QvInt*, const QvInt*, const QvInt*, const QvInt*,
                             const double*, const double*, const double*, const double*,
                             const QvInt*, const double*, const QvInt*, const double*, QvInt*,
                             const QvInt*, const double*, double*, double*, double*, double*,
                             const QvInt*, const QvInt*, double*, QvInt* status) {
    if (status) *status = kQvNoRun;
}
void QV_PROPLIB_CALL HCALCULATE(const QvInt*, const double*, const QvInt*, const QvInt*,
                                const QvInt*, const QvInt*, const QvInt*, const QvInt*,
                                const QvInt*, const double*, const double*, double*, double*,
                                const double*, const QvInt*, const QvInt*, const double*,
                                QvInt* status) {
    if (status) *status = kQvNoRun;
}
void QV_PROPLIB_CALL FILLSTRINFO(const QvInt*, const QvInt*, const double*, const double*,
                                 const double*, const double*, const QvInt*, const QvInt*,
                                 const QvInt*, const QvInt*, const QvInt*, const QvInt*,
                                 const QvInt*, const double*, QvInt* status) {
    if (status) *status = kQvNoRun;
}
void QV_PROPLIB_CALL MIXSTREAMS(const QvInt*, const QvInt*, const QvInt*, const double*,
                                const double*, double*, double*, const QvInt*, const QvInt*,
                                const QvInt*, const QvInt*, const QvInt*, const QvInt*,
                                const double*, double*, QvInt* status) {
    if (status) *status = kQvNoRun;
}
void QV_PROPLIB_CALL MIXSTREAMBYID(const QvInt*, const QvInt*, const QvInt*, double*, double*,
                                   double*, double*, double*, double*, const QvInt*, const QvInt*,
                                   const QvInt*, const double*, QvInt* status) {
    if (status) *status = kQvNoRun;
}
void QV_PROPLIB_CALL DOBLOCKPSF(const QvInt*, const QvInt*, const QvInt*, const QvInt*,
                                const QvInt*, const QvInt*, const QvInt*, const QvInt*,
                                const QvInt*, const QvInt*, const QvInt*, const QvInt*,
                                const QvInt*, const double*, const QvInt*, const double*,
                                const QvInt*, const double*, const double*, const QvInt*,
                                const double*, const QvInt*, const QvInt*, const QvInt*,
                                const QvInt*, QvInt* status, const QvInt*, const QvInt*) {
    if (status) *status = kQvNoRun;
}

}  // extern "C"
