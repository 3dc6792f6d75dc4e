// The block types with a handler of their own. Adding one is one entry in
// kBlockTypes (block_types.cpp) and one handler in a file of its own; every
// other type goes to the plain-unit routine (CBlockInfo::ExtractGeneralBlock).
//
// A handler receives the block extractor with the block, its Input and its
// Output loaded, the block id and the upper-cased block type; it returns 1, or 0
// after a warning when the block was not sent.
#pragma once

#include <string>

#include "qv/extract/block_info.h"

namespace qv::extract {

using BlockTypeHandler = int (*)(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);

// The handler of a block type (compared without regard to case), or null.
BlockTypeHandler HandlerOf(const std::string& blockType);

int ExtractHierarchy(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);
int ExtractHeatExchanger(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);
int ExtractRigorousExchanger(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);
int ExtractMultiStreamExchanger(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);
int ExtractRigorousColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);
int ExtractColumnNetwork(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);
int ExtractShortcutRefineryColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);
int ExtractShortcutColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType);

}  // namespace qv::extract
