// Text placed inside XML markup: element content and attribute values.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// `text` with &, <, >, " and ' written as XML character entities, so that it
// reads back as the same characters wherever markup allows text.
inline std::string XmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace qv
