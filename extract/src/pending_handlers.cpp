// Stand-in handlers for the column and exchanger block types whose model
// extraction is not written yet: each sends the block as a plain unit, the way
// the general routine sends any other type. A handler's definition moves from
// here to its model file when that file arrives.
#include "qv/extract/block_info.h"

namespace qv {

namespace {
int AsPlainUnit(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
{
    std::string fullName;
    return blocks.ExtractGeneralBlock(blockId, fullName, blockType, false, {});
}
}  // namespace

int CBlockInfo::ExtractRigorousColumn(const std::string& id, const std::string& type) { return AsPlainUnit(*this, id, type); }
int CBlockInfo::ExtractColumnNetwork(const std::string& id, const std::string& type) { return AsPlainUnit(*this, id, type); }
int CBlockInfo::ExtractShortcutRefineryColumn(const std::string& id, const std::string& type) { return AsPlainUnit(*this, id, type); }
int CBlockInfo::ExtractShortcutColumn(const std::string& id, const std::string& type) { return AsPlainUnit(*this, id, type); }
int CBlockInfo::ExtractHeatExchanger(const std::string& id, const std::string& type) { return AsPlainUnit(*this, id, type); }
int CBlockInfo::ExtractMultiStreamExchanger(const std::string& id, const std::string& type) { return AsPlainUnit(*this, id, type); }
int CBlockInfo::ExtractRigorousExchanger(const std::string& id, const std::string& type) { return AsPlainUnit(*this, id, type); }

}  // namespace qv
