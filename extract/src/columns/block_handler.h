// The state every column and exchanger handler works with: the block extractor
// (whose block, Input and Output nodes are loaded), the tree, the client's
// data-extraction object, and the block's full name once known.
#pragma once

#include <string>

#include "qv/extract/block_info.h"

namespace qv {

class BlockHandler {
protected:
    explicit BlockHandler(CBlockInfo& blocks, std::string fullName = {})
        : blocks_(blocks), tree_(blocks.tree()), sink_(blocks.context().sink), input_(blocks.inputNode()),
          output_(blocks.outputNode()), fullName_(std::move(fullName))
    {}
    bool Tubewise() const { return blocks_.context().mode.isFromTubewise; }

    CBlockInfo& blocks_;
    const SimTree& tree_;
    DispatchDriver& sink_;
    ISimNode* input_;
    ISimNode* output_;
    std::string fullName_;
};

}  // namespace qv
