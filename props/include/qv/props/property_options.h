// Property options of blocks and streams as the case stores them: the option
// set, Henry component set, chemistry, free-water option set, water solubility
// option, true-components flag and valid phases.
#pragma once

#include <cstdint>
#include <string>

#include "qv/platform/com.h"

namespace qv {

class SimTree;
struct PropertyOptions;

struct PropertyOptionRecord {
    std::string opsetName;
    std::string henryId;
    std::string chemistryId;
    std::string freeWaterId;
    std::int32_t soluOption = 0;
    std::int32_t trueComp = 0;
    std::string validPhases;
};

// Options of a block; `modifier` is "HOT"/"COLD" for two-sided exchangers and
// the stream id for multi-stream exchangers. False (with the warning of the
// missing item) when they cannot be read.
bool BlockPropertyOptions(const SimTree& tree, const std::string& blockId, const std::string& modifier,
                          PropertyOptionRecord& record);
// Valid-phase code of a stream (kind 1) or block; "V-L" with a warning when the
// phase data cannot be read.
std::string ValidPhases(const SimTree& tree, const std::string& id, int kind);
// 1 hot, 2 cold, -1 unknown: which side of an exchanger block a stream is on.
int ExchangerSideOf(const SimTree& tree, const std::string& blockId, const std::string& streamId);
// The modifier under which a stream reads the options of the block it meets.
std::string StreamModifier(const SimTree& tree, const std::string& blockId, const std::string& streamId);

// The interface methods' behaviour.
HRESULT GetPropertyOptions(const SimTree& tree, const std::string& name, const std::string& modifier,
                           PropertyOptionRecord& record);
HRESULT GetStreamPropertyOptions(const SimTree& tree, const std::string& name, PropertyOptionRecord& record);
void SetPropertyOptions(PropertyOptions& options, const PropertyOptionRecord& record);

}  // namespace qv
