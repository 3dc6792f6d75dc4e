// The names defined in the case for one kind of option (option sets, free-water
// option sets, chemistry ids, Henry component sets). Option-set and free-water
// names are filtered by what the library knows; the library cannot check
// chemistry ids and Henry sets, so those lists are returned as the case has them.
#include <string_view>

#include "qv/platform/ascii.h"
#include "qv/platform/variant.h"
#include "qv/props/calculations.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

struct OptionList {
    std::string_view prefix;  // first four characters of the list name, any case
    const char* node;         // below Data\Properties\Specifications\Input
    bool libraryChecked;      // entries pass only when the library knows them; others pass unchecked
};

constexpr OptionList kOptionLists[] = {
    {"PROP", "GOPSETNAME", true},
    {"FREE", "GFREE_WATER", true},
    {"CHEM", "GCHEMISTRY", false},
    {"HENR", "GHEN", false},
};

// The node that lists a variable's allowed values (attribute 5, an object).
ComPtr<ISimNode> AllowedValuesNode(ISimNode* node)
{
    if (!node) return {};
    const Variant reserved;
    Variant value;
    ComPtr<ISimNode> list;
    if (SUCCEEDED(node->GetNodeAttribute(kAttrAllowedValues, reserved.Get(), value.Receive())) &&
        value.Type() == VT_DISPATCH && value.Get().pdispVal)
        value.Get().pdispVal->QueryInterface(IID_ISimNode, list.ReceiveVoid());
    return list;
}

}  // namespace

HRESULT GetPropertyOptionList(CQueryVireo& session, const std::string& listName, const std::string& parseCode,
                              std::string& list)
{
    if (HRESULT hr = EnsureProblemDefinitionFile(session.connection, session.mode, session.paths, session.library);
        hr != S_OK)
        return hr;
    CPropertyComputation bridge(session);
    const bool started = bridge.InitializePropertyLibrary() == kLibraryReady;
    const OptionList* kind = nullptr;
    for (const OptionList& l : kOptionLists)
        if (listName.size() >= 4 && EqualsNoCase(std::string_view(listName).substr(0, 4), l.prefix)) kind = &l;
    if (!kind) return E_FAIL;

    const SimTree& tree = session.connection.tree;
    ComPtr<ISimNode> node = tree.FindNode(std::string("Data\\Properties\\Specifications\\Input\\") + kind->node);
    ComPtr<ISimNode> values = AllowedValuesNode(node.Get());
    ComPtr<ISimNodeList> entries = tree.Children(values.Get());
    const std::int32_t count = tree.ChildCount(entries.Get());
    if (count <= 0) return E_FAIL;
    list.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string entry = tree.SimNodeRecordValue(tree.NodeItem(entries.Get(), i).Get());
        const bool passes = kind->libraryChecked ? started && bridge.OptionSetKnown(entry) : true;
        if (passes) list += entry + parseCode;
    }
    return S_OK;
}

}  // namespace qv
