// JSON text as the client writes it. Numbers keep their automation type
// visible: an integer is written as an integer, a real always carries a
// decimal point or an exponent ("1.0", "1e+35"), so a reader can tell an R8
// from an I4. Object members keep their insertion order.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qvclient {

using Json = nlohmann::ordered_json;

// Shortest text that reads back as the same double, with ".0" added when it
// would otherwise look like an integer. Not-a-number and infinities, which
// JSON cannot hold, are written as null.
std::string FormatR8(double value);

// The deepest nesting of arrays and objects in JSON text (brackets inside
// strings do not count); it stops counting once past `limit`.
std::size_t NestingDepth(std::string_view text, std::size_t limit);

// The compact text of a value as a map key; text that is not UTF-8 keeps a
// replacement character instead of failing.
std::string JsonKey(const Json& value);
// One line of JSON (no line break).
std::string JsonLine(const Json& value);
// Indented JSON for people, ending with a line break.
std::string JsonPretty(const Json& value);

}  // namespace qvclient
