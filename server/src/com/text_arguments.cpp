/*
 * Finds NUL characters inside length-counted texts, which code reading up to the first NUL would
 * cut short, and turns the first find into a logged E_INVALIDARG.
 */
#include "com/text_arguments.h"

#include <algorithm>

#include "qv/tree/error_log.h"

namespace qv::server {
namespace {

HRESULT Refuse(const char* method, const char* argument)
{
    WriteErrorLog(nullptr, kLogWarning, "%s: the text of %s holds a NUL character", method, argument);
    return E_INVALIDARG;
}

}  // namespace

bool HoldsNul(BSTR text)
{
    const UINT length = SysStringLen(text);
    // A null BSTR has length 0 and passes. The terminator lies outside the searched range, so "AB"
    // passes too.
    return text && std::find(text, text + length, OLECHAR{0}) != text + length;
}

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

HRESULT RefuseNulTexts(const char* method, std::initializer_list<NamedText> texts)
{
    // Stops at the first bad text, so one call logs at most one line.
    for (const NamedText& t : texts)
        if (HoldsNul(t.text)) return Refuse(method, t.name);
    return S_OK;
}

HRESULT RefuseNulTexts(const char* method, const char* argument, const std::vector<std::string>& texts)
{
    for (const std::string& t : texts)
        if (HoldsNul(t)) return Refuse(method, argument);
    return S_OK;
}

}  // namespace qv::server
