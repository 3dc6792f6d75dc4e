// Gathering a fluid's input from the case into the bridge: component mole flows
// in the order of the session's component ids, totals, flash limits and phase
// settings, for a material stream or for the vapour or liquid leaving a stage.
#pragma once

#include <string>

namespace qv {

class CPropertyComputation;
class SimTree;

bool GatherStreamInput(const SimTree& tree, CPropertyComputation& bridge, const std::string& streamId);

struct StageStreamRef {
    std::string blockId;
    int colNo = 1;
    int fromStage = 1;
    std::string vapOrLiq;  // first letter L: liquid, otherwise vapour
    int icStreamNo = 0;    // interconnecting stream of a column network, from 1; 0 none
    std::string paId;      // pumparound id, empty for none
};

bool GatherStageInput(const SimTree& tree, CPropertyComputation& bridge, const StageStreamRef& stage);

}  // namespace qv
