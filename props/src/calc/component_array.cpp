#include "qv/props/calculations.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {

bool ComponentArrayMatches(const CQueryVireo& session, std::size_t length)
{
    if (length ==
        static_cast<std::size_t>(session.extraction.componentCount > 0 ? session.extraction.componentCount : 0))
        return true;
    WriteErrorLog(&session, kLogWarning, "Input array of %d values does not match the %d components of the case",
                  static_cast<int>(length), static_cast<int>(session.extraction.componentCount));
    return false;
}

}  // namespace qv
