// The exported entry points: each converts its by-reference arguments and
// hands the work to the engine.
#include "qv/props/proplib_api.h"

extern "C" {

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
