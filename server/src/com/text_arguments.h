// Text arguments of the interface. A NUL character inside a text would cut it
// wherever the text becomes a narrow C string, a file name or a tree path (so
// that a curve file named "curves.vxw\0" would be written over the case):
// such a text is refused with E_INVALIDARG and a warning that names the method
// and the argument, before anything else happens.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "qv/platform/com.h"

namespace qv::server {

struct NamedText {
    const char* name;
    BSTR text;
};

bool HoldsNul(BSTR text);
bool HoldsNul(const std::string& text);

// S_OK, or E_INVALIDARG with the warning for the first text that holds a NUL.
HRESULT RefuseNulTexts(const char* method, std::initializer_list<NamedText> texts);
// The same for the texts of one array argument.
HRESULT RefuseNulTexts(const char* method, const char* argument, const std::vector<std::string>& texts);

}  // namespace qv::server
