// Case documents loaded into the in-process simulator stand-in from text.
// Header-only; its users link qv_simulator.
#pragma once

#include <string>

#include "qv/platform/bstr.h"
#include "qv/simulator/standin.h"

namespace qv::test {

// Loads `text` as the case document `sourceName`. `errors` is empty when it
// loaded, else the stand-in's message (or a plain one when it gave none).
inline HRESULT LoadCaseText(sim::IVxwnStandIn* standIn, const std::string& text, const std::string& sourceName,
                            std::string& errors)
{
    if (!standIn) {
        errors = "no stand-in";
        return E_POINTER;
    }
    Bstr message;
    const HRESULT loaded = standIn->LoadCaseText(Bstr(text).Get(), Bstr(sourceName).Get(), message.Receive());
    errors = SUCCEEDED(loaded) ? std::string() : message.Text();
    if (FAILED(loaded) && errors.empty()) errors = "the case did not load";
    return loaded;
}

}  // namespace qv::test
