// The state every column and exchanger handler works with: the block extractor
// (whose block, Input and Output nodes are loaded), the session, its tree, and
// the block's full name once known.
#pragma once

#include <string>

#include "qv/extract/block_info.h"

namespace qv {

class BlockHandler {
protected:
    explicit BlockHandler(CBlockInfo& blocks, std::string fullName = {})
        : blocks_(blocks), session_(blocks.session()), tree_(session_.connection.tree), input_(blocks.inputNode()),
          output_(blocks.outputNode()), fullName_(std::move(fullName))
    {}
    bool Tubewise() const { return session_.mode.isFromTubewise; }

    CBlockInfo& blocks_;
    CQueryVireo& session_;
    const SimTree& tree_;
    ISimNode* input_;
    ISimNode* output_;
    std::string fullName_;
};

}  // namespace qv
