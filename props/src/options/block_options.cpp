// Reads the property options a block stores under its Input node.
#include <cctype>

#include "option_tables.h"
#include "qv/platform/ascii.h"
#include "qv/props/property_options.h"
#include "qv/tree/error_log.h"
#include "qv/tree/sim_tree.h"

namespace qv {
namespace {

using options::OptionItem;
using options::OptionRow;

// Solubility option from its text: "0" to "4" by the first character, else 3.
std::int32_t SolubilityFromText(const std::string& text)
{
    // Only the first character counts: "2" and "2X" both give 2, while "7" and an empty text give
    // 3.
    if (!text.empty() && text[0] >= '0' && text[0] <= '4') return text[0] - '0';
    return 3;
}

// Both the multi-stream path and the ordinary path store through here. There is no default case,
// so a new OptionItem needs its own case or its text is read and then dropped.
void StoreItem(PropertyOptionRecord& record, OptionItem item, const std::string& text)
{
    switch (item) {
        case OptionItem::OpsetName:
            record.opsetName = text;
            break;
        case OptionItem::HenryId:
            record.henryId = text;
            break;
        case OptionItem::ChemistryId:
            record.chemistryId = text;
            break;
        case OptionItem::FreeWaterId:
            record.freeWaterId = text;
            break;
        case OptionItem::SoluOption:
            record.soluOption = SolubilityFromText(text);
            break;
        case OptionItem::TrueComp:
            // Anything but "YES", an empty text included, is stored as 0.
            record.trueComp = EqualsNoCase(text, "YES") ? 1 : 0;
            break;
    }
}

// A multi-stream exchanger keeps one child per stream under each group node.
bool MultiStreamOptions(const SimTree& tree, const std::string& path, const std::string& blockId,
                        const std::string& streamId, PropertyOptionRecord& record)
{
    // The stream id names the child to read in each group, so without one there is nothing to look
    // up.
    if (streamId.empty()) return false;
    for (const OptionRow& row : options::kOptionRows) {
        ComPtr<ISimNode> group = tree.FindNode(path + "\\Input\\" + std::string(row.multi));
        // A missing group only leaves its field at the record's default, whereas a group that
        // lacks this stream's child ends the whole read.
        if (!group) continue;
        ComPtr<ISimNode> child = tree.NodeItem(group.Get(), streamId);
        if (!child) {
            WriteErrorLog(nullptr, kLogWarning, row.warning, blockId.c_str());
            return false;
        }
        StoreItem(record, row.item, tree.SimNodeRecordValue(child.Get()));
    }
    return true;
}

}  // namespace

// What `modifier` means depends on the block type: the stream id for XCHGN, "HOT" or "COLD" for a
// two-sided exchanger, and ignored for other blocks. StreamModifier builds it in that form. On a
// false return the record may be partly filled, so callers must not take its fields as a complete
// set.
bool BlockPropertyOptions(const SimTree& tree, const std::string& blockId, const std::string& modifier,
                          PropertyOptionRecord& record)
{
    // Clears whatever an earlier block left, validPhases included, so a caller has to set that
    // field after this call.
    record = PropertyOptionRecord{};
    const std::string type = ToUpper(tree.BlockTypeOf(blockId));
    const std::string path = SimTree::ObjectPath(blockId, kBlock);
    if (type == "XCHGN") return MultiStreamOptions(tree, path, blockId, modifier, record);

    // The guard matters because an empty path would otherwise become a lookup of a bare "\Input".
    ComPtr<ISimNode> input = path.empty() ? nullptr : tree.FindNode(path + "\\Input");
    if (!input) {
        WriteErrorLog(nullptr, kLogWarning, "Block %s not found.  Using global property options", blockId.c_str());
        return false;
    }
    enum class Column { Ordinary, Hot, Cold } column = Column::Ordinary;
    if (options::IsTwoSidedExchanger(type)) {
        // A two-sided exchanger has no ordinary column to fall back on, so an empty or unknown
        // side ends the read here.
        if (EqualsNoCase(modifier, "HOT")) column = Column::Hot;
        else if (EqualsNoCase(modifier, "COLD")) column = Column::Cold;
        else return false;
    }
    ComPtr<ISimNodeList> items = tree.Children(input.Get());
    for (const OptionRow& row : options::kOptionRows) {
        const std::string_view name = column == Column::Hot    ? row.hot
                                      : column == Column::Cold ? row.cold
                                                               : row.ordinary;
        // Without a child list the first row already counts as missing, which logs its warning and
        // returns false.
        ComPtr<ISimNode> child = items ? tree.NodeItem(items.Get(), std::string(name)) : nullptr;
        // Every row is required here. If only TRUE_COMPS is missing, the result is false although
        // the five fields before it are already stored.
        if (!child) {
            WriteErrorLog(nullptr, kLogWarning, row.warning, blockId.c_str());
            return false;
        }
        StoreItem(record, row.item, tree.SimNodeRecordValue(child.Get()));
    }
    return true;
}

}  // namespace qv
