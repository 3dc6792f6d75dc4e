// The reference of every interface method as `qvarnex session` takes it: its
// DISPID, and for each argument whether a request gives it, its JSON form and
// whether it comes back in "out". Written from the type library table and the
// client's argument forms, so it always says what the program does
// (`qvarnex session --methods`, docs/session-methods.md).
#pragma once

#include <string>

namespace qvclient {

// The reference as a Markdown document.
std::string MethodReference();

}  // namespace qvclient
