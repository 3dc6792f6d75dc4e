#include "qv/extract/columns/stage_efficiency.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "columns/decimal.h"
#include "qv/platform/ascii.h"
#include "qv/platform/bstr.h"
#include "qv/platform/variant.h"
#include "qv/tree/sim_tree.h"

namespace qv {
namespace {

enum EfficiencyKind { kSeparation = 0, kThermal = 1 };

// Input variables of one efficiency kind, for the main column or a side
// stripper. A stripper's variables hold one child per stripper id.
struct EfficiencyVariables {
    std::string_view method;          // option: "STAGE", "COMPONENT" or "SECTION"
    std::string_view stageList;       // stage number -> efficiency
    std::string_view componentTable;  // [stage, component] -> efficiency; empty: no such method
    std::string_view sectionStart, sectionEnd, sectionEfficiency;
};

// Indexed [isStripper][kind].
constexpr EfficiencyVariables kVariables[2][2] = {
    {{"OPT_EFF_METH", "STAGE_EFF", "COMP_EFF", "STEFF_STAGE1", "STEFF_STAGE2", "STEFF_SEC"},
     {"OPT_TEFF_MET", "STAGE_THEFF", "", "THEFF_STAGE1", "THEFF_STAGE2", "THEFF_SEC"}},
    {{"OPT_SEFF_MET", "STR_STAGE_EF", "STR_COMP_EFF", "STR_E3_STG1", "STR_E3_STG2", "STR_E3_SEC"},
     {"OPT_STEFF_ME", "STR_TE_EFF", "", "STR_TE2_STG1", "STR_TE2_STG2", "STR_TE2_SEC"}},
};
// A CRUDECOL main column keeps its component efficiencies under another name.
constexpr std::string_view kCrudeComponentTable = "COMP_EFF_IN";

bool IsNonIdeal(double efficiency) { return efficiency < kMissing && efficiency != 1.0; }

// The caller's flag array; writes outside 1 .. stages are dropped.
class StageFlags {
public:
    StageFlags(LONG* flags, LONG stages) : flags_(flags), stages_(flags ? std::max<LONG>(stages, 0) : 0) {}
    void ClearAll() { std::fill(flags_, flags_ + stages_, 0); }
    void Set(std::int64_t stage, LONG flag)
    {
        if (stage >= 1 && stage <= stages_) flags_[stage - 1] = flag;
    }
    // Writes `flag` for first .. last, clipped to the stages that exist.
    void SetRange(std::int64_t first, std::int64_t last, LONG flag)
    {
        for (std::int64_t s = std::max<std::int64_t>(first, 1); s <= std::min<std::int64_t>(last, stages_); ++s)
            flags_[s - 1] = flag;
    }

private:
    LONG* flags_;
    LONG stages_;
};

class EfficiencyReader {
public:
    EfficiencyReader(const SimTree& tree, ISimNode* input, const std::string& blockType, const std::string& column,
                     bool isStripper, StageFlags& flags)
        : tree_(tree), input_(input), blockType_(blockType), column_(column), isStripper_(isStripper), flags_(flags)
    {}

    void Mark(EfficiencyKind kind)
    {
        const EfficiencyVariables& names = kVariables[isStripper_][kind];
        const std::string method = Method(names.method);
        if (EqualsNoCase(method, "STAGE")) MarkStageList(SelectList(names.stageList).Get());
        else if (EqualsNoCase(method, "COMPONENT") && !names.componentTable.empty())
            MarkComponentTable(SelectList(ComponentTableName(names)).Get());
        else if (EqualsNoCase(method, "SECTION")) MarkSections(names);
    }

private:
    std::string Method(std::string_view option) const
    {
        if (!isStripper_) return tree_.SimNodeRecordValue(input_, std::string(option));
        ComPtr<ISimNode> perStripper = tree_.NodeItem(input_, std::string(option));
        return tree_.SimNodeRecordValue(tree_.ChildNamedNoCase(perStripper.Get(), column_).Get());
    }

    std::string_view ComponentTableName(const EfficiencyVariables& names) const
    {
        return !isStripper_ && EqualsNoCase(blockType_, "CRUDECOL") ? kCrudeComponentTable : names.componentTable;
    }

    // A NETCOL block and the strippers keep one child per column below the variable.
    ComPtr<ISimNode> SelectList(std::string_view name) const
    {
        ComPtr<ISimNode> node = tree_.FindNode(input_, std::string(name));
        if (!isStripper_ && !EqualsNoCase(blockType_, "NETCOL")) return node;
        return tree_.ChildNamedNoCase(node.Get(), column_);
    }

    ComPtr<ISimNode> PerColumnNode(std::string_view name) const
    {
        ComPtr<ISimNode> node = tree_.FindNode(input_, std::string(name));
        return isStripper_ ? tree_.ChildNamedNoCase(node.Get(), column_) : node;
    }

    void MarkStageList(ISimNode* list)
    {
        tree_.ForEachChild(list, [&](TreeChild& child) {
            std::optional<std::int32_t> stage = ParseDecimal(child.name());
            if (stage && IsNonIdeal(tree_.NodeNumber(child.node()))) flags_.Set(*stage, 1);
        });
    }

    // Rows are stages (labelled by the stage number), columns components; a row
    // is marked at its first non-ideal component.
    void MarkComponentTable(ISimNode* table)
    {
        ComPtr<ISimNodeList> list = tree_.Children(table);
        int rows = 0, components = 0;
        if (!list || FAILED(list->ListDimensionSize(0, &rows)) || FAILED(list->ListDimensionSize(1, &components)))
            return;
        for (int row = 0; row < rows; ++row) {
            std::optional<std::int32_t> stage = ParseDecimal(Label(list.Get(), 0, row));
            if (!stage) continue;
            for (int c = 0; c < components; ++c) {
                ComPtr<ISimNode> cell = tree_.NodeItem(table, Label(list.Get(), 0, row), Label(list.Get(), 1, c));
                if (IsNonIdeal(tree_.NodeNumber(cell.Get()))) {
                    flags_.Set(*stage, 1);
                    break;
                }
            }
        }
    }

    static std::string Label(ISimNodeList* list, int dimension, int index)
    {
        Bstr label;
        const Variant reserved;
        if (FAILED(list->ListLabel(dimension, index, reserved.Get(), label.Receive()))) return {};
        return label.Text();
    }

    // Each section writes its flag over its stages, so an ideal section clears
    // what was marked before. A section without a start or end entry is skipped.
    void MarkSections(const EfficiencyVariables& names)
    {
        ComPtr<ISimNode> starts = PerColumnNode(names.sectionStart);
        ComPtr<ISimNode> ends = PerColumnNode(names.sectionEnd);
        tree_.ForEachChild(PerColumnNode(names.sectionEfficiency).Get(), [&](TreeChild& efficiency) {
            if (!efficiency.node()) return;
            ComPtr<ISimNode> start = tree_.NodeItem(starts.Get(), efficiency.position());
            ComPtr<ISimNode> end = tree_.NodeItem(ends.Get(), efficiency.position());
            if (!start || !end) return;
            flags_.SetRange(tree_.NodeInteger(start.Get()), tree_.NodeInteger(end.Get()),
                            IsNonIdeal(tree_.NodeNumber(efficiency.node())) ? 1 : 0);
        });
    }

    const SimTree& tree_;
    ISimNode* input_;
    const std::string& blockType_;
    const std::string& column_;
    bool isStripper_;
    StageFlags& flags_;
};

}  // namespace

HRESULT getStageEfficience(const SimTree& tree, const std::string& blockName, const std::string& blockType,
                           const std::string& column, LONG stages, LONG isStripper, LONG* isDefined)
{
    if (!isDefined && stages > 0) return E_INVALIDARG;
    StageFlags flags(isDefined, stages);
    flags.ClearAll();

    const std::string blockPath = SimTree::ObjectPath(blockName, kBlock);
    ComPtr<ISimNode> input = blockPath.empty() ? nullptr : tree.FindNode(blockPath + "\\Input");
    if (!input) return E_FAIL;

    EfficiencyReader reader(tree, input.Get(), blockType, column, isStripper != 0, flags);
    reader.Mark(kSeparation);
    reader.Mark(kThermal);
    return S_OK;
}

}  // namespace qv
