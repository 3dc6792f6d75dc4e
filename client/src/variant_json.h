// Automation values to and from JSON, the common ground of the recording
// object and the late-bound method calls.
#pragma once

#include <string>

#include "json_text.h"
#include "qv/platform/bstr.h"
#include "qv/platform/com.h"
#include "qv/platform/safe_array.h"

namespace qvclient {

// Text of a BSTR; a null BSTR is JSON null.
Json BstrToJson(BSTR text);
// A VARIANT as JSON by its own type: text, integer, real, boolean; by-reference
// scalars through their reference; one-dimensional SAFEARRAYs as
// {"lbound": L, "values": [...]}; anything else as {"vt": N}.
Json VariantToJson(const VARIANT& value);
// A SAFEARRAY as {"lbound": L, "values": [...]}; a null array as null.
Json SafeArrayToJson(SAFEARRAY* array);

// A BSTR holding the JSON text (null JSON gives a null BSTR). False when the
// JSON is not text or null.
bool JsonToBstr(const Json& value, qv::Bstr& out);

// Builds a one-dimensional SAFEARRAY of `elementType` (VT_R8, VT_I4, VT_BSTR)
// from a JSON array (lower bound 1) or {"lbound": L, "values": [...]}. Returns
// null and sets `error` when the JSON does not fit.
qv::SafeArray JsonToSafeArray(const Json& value, VARTYPE elementType, std::string& error);

// "0x%08X" of a result code.
std::string HresultHex(HRESULT hr);

}  // namespace qvclient
