// Which stages of one column of a staged block are not ideal: the stages that
// have a separation or thermal efficiency specified with a value other than 1.
// The interface method of the same name calls this.
#pragma once

#include <string>

#include "qv/platform/com.h"
#include "qv/tree/sim_tree.h"

namespace qv {

// Clears the first `stages` flags of `isDefined` (index stage - 1), then sets
// the flag of every stage with such an efficiency, looking at the separation
// efficiency first and the thermal efficiency second (sections overwrite).
// `blockName` is the block id, dotted for a block inside hierarchy blocks;
// `column` names the NETCOL column or, when `isStripper` is nonzero, the side
// stripper. Stage numbers outside 1 .. stages are ignored.
// S_OK; E_FAIL when the block's Input node is missing; E_INVALIDARG when
// `isDefined` is null while `stages` is positive.
HRESULT getStageEfficience(const SimTree& tree, const std::string& blockName, const std::string& blockType,
                           const std::string& column, LONG stages, LONG isStripper, LONG* isDefined);

}  // namespace qv
