// One recorded state-changing call as a JSON object on one line, for example
// {"call":"ExportCaseFile","kind":15,"path":"/tmp/plant.VXPDF"}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::sim {

class RecordedCall {
public:
    explicit RecordedCall(std::string_view call);
    RecordedCall& Text(std::string_view key, std::string_view value);
    RecordedCall& Integer(std::string_view key, std::int64_t value);
    RecordedCall& Bool(std::string_view key, bool value);
    RecordedCall& Null(std::string_view key);
    // The finished line, without the line end.
    std::string Line() const { return json_ + "}"; }

private:
    RecordedCall& Key(std::string_view key);
    std::string json_;
};

// `text` as a JSON string literal (quotes included).
std::string JsonString(std::string_view text);

}  // namespace qv::sim
