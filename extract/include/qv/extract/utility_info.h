// The utility extractor: sends the heating and cooling media under
// Data\Utilities, each at most once per session: every utility in a full
// extraction, only those the extracted blocks use in a selective one.
#pragma once

#include <cstdint>
#include <string>

#include "qv/platform/com_ptr.h"
#include "qv/tree/session.h"

namespace qv {

class CUtilityInfo {
public:
    explicit CUtilityInfo(CQueryVireo& session);
    CUtilityInfo(const CUtilityInfo&) = delete;
    CUtilityInfo& operator=(const CUtilityInfo&) = delete;

    // The utilities of usedUtilities when it has any, else all; each is recorded
    // in sentUtilities whether or not anything was sent for it. Returns 1.
    int ExtractUtilities();
    // False when the utility has no type and nothing was sent.
    bool ExtractUtility(const std::string& utilityId);

private:
    CQueryVireo& session_;
    ComPtr<ISimNode> utilitiesNode_;
    std::int32_t utilityCount_ = 0;
};

// Phase text of one end of a utility from its vapour fraction and its degrees
// of subcooling and superheat: "L", "LV", "V" or empty.
std::string UtilityPhase(double vapourFraction, double subcooling, double superheat);

}  // namespace qv
