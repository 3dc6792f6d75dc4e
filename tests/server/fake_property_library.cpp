// A property library with fixed answers, installed as the engine folder's
// library for the tests of the calculation methods: the tests check how the
// interface hands arguments and results over, not the thermodynamics.
// Curve point i of n: T from T1 to T2 in equal steps, P = P1, V = i / (n - 1),
// H = 1000 i, property k of point i = 10 i + k. A T-P flash gives V 0.5 and
// H 1234. Molecular weights are 50. CLOSEPDF calls are counted.
#include "qv/contracts/proplib_api.h"

namespace {
QvInt closePdfCalls = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) QvInt QvFakeClosePdfCalls() { return closePdfCalls; }

void CALLSETJMP(const char*, const char*, const char*, QvInt* status, QvCallTermProc*, QvCallAbortProc*, QvPrintRoutine,
                const QvInt*)
{
    *status = kQvRunStarted;
}

void CLOSEPDF() { ++closePdfCalls; }

void PROPOPTIONS(QvInt* indices, const char*, const char*, const char*, const char*, const QvInt*, const QvInt*,
                 const QvInt*, QvInt* status, QvTextLength, QvTextLength, QvTextLength, QvTextLength)
{
    for (int i = 0; i < 6; ++i) indices[i] = 0;
    *status = 0;
}

void GETPARAMETER(const QvInt* nComponents, double* values, QvInt* status, const QvInt*)
{
    for (QvInt i = 0; i < *nComponents; ++i) values[i] = 50.0;
    *status = 0;
}

void FLCURVE(const QvInt*, const double*, const double*, const QvInt*, const QvInt*, const QvInt*, const QvInt*,
             const QvInt*, const QvInt*, const double* t1, const double* t2, const double* p1, const double*,
             const QvInt*, const double*, const QvInt*, const double*, QvInt* pointCount, const QvInt*, const double*,
             double* t, double* p, double* v, double* h, const QvInt*, const QvInt* propertyCount, double* properties,
             QvInt* status)
{
    const QvInt n = *pointCount;
    for (QvInt i = 0; i < n; ++i) {
        const double share = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        t[i] = *t1 + (*t2 - *t1) * share;
        p[i] = *p1;
        v[i] = share;
        h[i] = 1000.0 * static_cast<double>(i);
        for (QvInt k = 0; k < *propertyCount; ++k)
            properties[i * *propertyCount + k] = 10.0 * static_cast<double>(i) + static_cast<double>(k);
    }
    *status = 0;
}

void HCALCULATE(const QvInt*, const double*, const QvInt*, const QvInt*, const QvInt*, const QvInt* flashCode,
                const QvInt*, const QvInt*, const QvInt*, const double*, const double*, double* result1,
                double* result2, const double*, const QvInt*, const QvInt*, const double*, QvInt* status)
{
    if (*flashCode != 2) {
        *status = kQvUnknownCode;
        return;
    }
    *result1 = 0.5;
    *result2 = 1234.0;
    *status = 0;
}

}  // extern "C"
