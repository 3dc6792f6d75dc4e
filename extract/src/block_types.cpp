/*
 * Finds the extraction function for a block type by searching a fixed table, and forwards
 * hierarchy blocks back to the block extractor, which then walks their contents.
 * CBlockInfo::DispatchBlock takes a null result as a plain unit.
 */
#include "block_types.h"

#include "qv/platform/ascii.h"

namespace qv::extract {

namespace {

struct BlockType {
    const char* name;
    BlockTypeHandler handler;
};

// The search stops at the first match, so a second entry for the same name would have no effect.
constexpr BlockType kBlockTypes[] = {
    {"HIERARCHY", ExtractHierarchy},
    {"XCHG", ExtractHeatExchanger},
    {"TUBEXR", ExtractRigorousExchanger},
    {"FANXR", ExtractRigorousExchanger},
    {"TRAYCOL", ExtractRigorousColumn},
    {"EXTRACT", ExtractRigorousColumn},
    {"CRUDECOL", ExtractRigorousColumn},
    {"NETCOL", ExtractColumnNetwork},
    {"FLUXCOL", ExtractColumnNetwork},
    {"XCHGN", ExtractMultiStreamExchanger},
    {"SHORTCOL", ExtractShortcutRefineryColumn},
    {"SIMPCOL", ExtractShortcutColumn},
    {"QUIKCOL", ExtractShortcutColumn},
};

}  // namespace

BlockTypeHandler HandlerOf(const std::string& blockType)
{
    for (const BlockType& type : kBlockTypes)
        if (EqualsNoCase(blockType, type.name)) return type.handler;
    return nullptr;
}

int ExtractHierarchy(CBlockInfo& blocks, const std::string& blockId, const std::string&)
{
    return blocks.ExtractHierarchyBlock(blockId);
}

}  // namespace qv::extract
