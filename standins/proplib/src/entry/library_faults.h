// Faults the library makes on request, so that tests see how a caller copes
// with a library that fails or misbehaves. The environment variable
// QVARNEX_LIB_FAULT, read at every call, names one entry point and what it
// does instead of answering:
//   "ENTRY status=S"     every call of ENTRY ends at once with status S;
//   "ENTRY nan"          the call runs, then its numeric results are NaN
//                        with status 0 (HCALCULATE, FLCURVE, GETPARAMETER,
//                        MIXSTREAMS, MIXSTREAMBYID);
//   "FLCURVE points=N"   the curve runs, then reports N points, more than
//                        the caller's buffers may hold.
#pragma once

#include <string_view>

#include "qv/contracts/proplib_api.h"

namespace qv::proplib::entry {

struct LibraryFault {
    enum class Kind { None, Status, NotANumber, Points } kind = Kind::None;
    QvInt value = 0;
};

// The fault asked for `entry` now (Kind::None when there is none).
LibraryFault FaultFor(std::string_view entry);

// True when the fault ends the call at once: the status is set to its value.
bool EndsAtOnce(const LibraryFault& fault, QvInt* status);
// True after a call that succeeded when the fault spoils its results.
bool Spoils(const LibraryFault& fault, const QvInt* status);

}  // namespace qv::proplib::entry
