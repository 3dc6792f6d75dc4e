/*
 * Converts JSON values to the double and 32-bit integer types of automation arguments. Both
 * functions return false with a message quoting the refused value, and leave `out` untouched in
 * that case.
 */
#include "json_scalars.h"

#include <limits>

namespace qvclient {

bool JsonToDouble(const Json& value, double& out, std::string& error)
{
    // JSON has no literal for them: NaN and the infinities are written as texts.
    if (value == "NaN" || value == "Infinity" || value == "-Infinity") {
        out = value == "NaN"        ? std::numeric_limits<double>::quiet_NaN()
              : value == "Infinity" ? std::numeric_limits<double>::infinity()
                                    : -std::numeric_limits<double>::infinity();
        return true;
    }
    if (!value.is_number()) {
        error = "expected a number, got " + value.dump();
        return false;
    }
    // Integers are accepted too and converted to double.
    out = value.get<double>();
    return true;
}

bool JsonToLong(const Json& value, LONG& out, std::string& error)
{
    // Looks at how the number is stored, not at its value: 1.0 is a real and is refused.
    if (!value.is_number_integer()) {
        error = "expected an integer, got " + value.dump();
        return false;
    }
    const auto wide = value.get<std::int64_t>();
    // Tested apart from the signed range, because an unsigned value above the 64-bit signed
    // maximum wraps in `wide`: 18446744073709551615 becomes -1 and would pass the check below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<LONG>::max())) {
        error = "integer out of range: " + value.dump();
        return false;
    }
    if (wide < std::numeric_limits<LONG>::min() || wide > std::numeric_limits<LONG>::max()) {
        error = "integer out of range: " + value.dump();
        return false;
    }
    out = static_cast<LONG>(wide);
    return true;
}

}  // namespace qvclient
