// Stage, column and stream numbers that the simulator stores as child names.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// The whole text as a decimal integer ("12", "-3"); nothing for any other text,
// so a name that is not a number never turns into stage 0 by accident.
inline std::optional<std::int32_t> ParseDecimal(std::string_view text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace qv
