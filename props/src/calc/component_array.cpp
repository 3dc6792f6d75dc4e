/*
 * Compares the length of a per-component array with the case's component count.
 */
#include "qv/props/calculations.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {

bool ComponentArrayMatches(const ExtractionState& extraction, std::size_t length)
{
    // A negative count becomes 0 before the cast, so only an empty array matches it.
    if (length == static_cast<std::size_t>(extraction.componentCount > 0 ? extraction.componentCount : 0)) return true;
    WriteErrorLog(nullptr, kLogWarning, "Input array of %d values does not match the %d components of the case",
                  static_cast<int>(length), static_cast<int>(extraction.componentCount));
    return false;
}

}  // namespace qv
