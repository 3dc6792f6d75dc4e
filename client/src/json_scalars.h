// Reading numbers from request JSON with a message naming what was wrong.
#pragma once

#include <string>

#include "json_text.h"
#include "qv/platform/com.h"

namespace qvclient {

// Any JSON number.
bool JsonToDouble(const Json& value, double& out, std::string& error);
// A JSON integer in the 32-bit range.
bool JsonToLong(const Json& value, LONG& out, std::string& error);

}  // namespace qvclient
