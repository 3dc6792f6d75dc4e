// What the session tests send and what they accept: a request, the parameters
// a request gives, and the result codes the methods document.
#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <string_view>

#include "qvarnex/type_library.h"

namespace qv::test {

// The request line {"call": call, "args": args}.
inline nlohmann::json Request(std::string_view call, nlohmann::json args = nlohmann::json::object())
{
    return {{"call", std::string(call)}, {"args", std::move(args)}};
}

// Every parameter but the results and the data-extraction object (always the
// program's recording object) is given by the request.
inline bool RequestGives(const qvarnex::ParamInfo& p)
{
    switch (p.kind) {
        case qvarnex::ParamKind::LongOut:
        case qvarnex::ParamKind::DoubleOut:
        case qvarnex::ParamKind::BstrOut:
        case qvarnex::ParamKind::SafeArrayOut:
            return false;
        default:
            return p.name != "lpDataExtractDisp";
    }
}

// The result codes the methods document, as the session writes them (hr_hex).
inline const std::set<std::string> kDocumentedResults = {"0x00000000", "0x80004005", "0x80070057",
                                                         "0xFFFFFF9C", "0xFFFFFF9B", "0xFFFFFF9A",
                                                         "0xFFFFFF98", "0xFFFFFF97", "0xFFFFFF96"};

}  // namespace qv::test
