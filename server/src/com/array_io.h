// SAFEARRAY arguments of the calculation methods: inputs read from their own
// lower to upper bound, outputs created as one-dimensional VT_R8 arrays with
// lower bound 1.
#pragma once

#include <string>
#include <vector>

#include "qv/platform/com.h"

namespace qv::server {

// False when the array is null, not one-dimensional, or of another element type.
bool ReadDoubles(SAFEARRAY* const* array, std::vector<double>& values);
bool ReadInts(SAFEARRAY* const* array, std::vector<int>& values);
bool ReadTexts(SAFEARRAY* const* array, std::vector<std::string>& values);
// Replaces *out (destroying what it held) by a new array of `values`.
HRESULT WriteDoubles(SAFEARRAY** out, const std::vector<double>& values);

}  // namespace qv::server
