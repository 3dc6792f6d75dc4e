// The utility extractor: sends the heating and cooling media under
// Data\Utilities, each at most once per session: every utility in a full
// extraction, only those the extracted blocks use in a selective one.
#pragma once

#include <string>

#include "qv/platform/com_ptr.h"
#include "qv/platform/dispatch_driver.h"
#include "qv/tree/session.h"

namespace qv {

class CUtilityInfo {
public:
    // Reads the tree, records the utilities sent in `extraction`, sends to `sink`.
    CUtilityInfo(const SimTree& tree, ExtractionState& extraction, DispatchDriver& sink);
    CUtilityInfo(const CUtilityInfo&) = delete;
    CUtilityInfo& operator=(const CUtilityInfo&) = delete;

    // The utilities of usedUtilities when it has any, else all; each is recorded
    // in sentUtilities whether or not anything was sent for it. Returns 1.
    int ExtractUtilities();
    // False when the utility has no type and nothing was sent.
    bool ExtractUtility(const std::string& utilityId);

private:
    // The utility `utilityId`, its node held when the caller has it.
    bool ExtractUtility(const std::string& utilityId, ISimNode* utility);

    const SimTree& tree_;
    ExtractionState& extraction_;
    DispatchDriver& sink_;
    HeldNodes held_;  // the utilities node and its child list
    ComPtr<ISimNode> utilitiesNode_;
};

// Phase text of one end of a utility from its vapour fraction and its degrees
// of subcooling and superheat: "L", "LV", "V" or empty.
std::string UtilityPhase(double vapourFraction, double subcooling, double superheat);

}  // namespace qv
