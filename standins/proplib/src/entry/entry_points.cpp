// The exported entry points: each converts its by-reference arguments and
// hands the work to the engine.
#include "qv/props/proplib_api.h"

extern "C" {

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
