#include "case_components.h"

#include <cctype>

#include "qv/contracts/sim_api.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"

namespace qvclient {
namespace {

using qv::ComPtr;
using qv::ISimhost;
using qv::ISimNode;
using qv::ISimNodeList;

// Where a stream reports its composition, in the order looked at.
constexpr const char* kCompositionPaths[] = {
    "Output\\STR_MAIN\\MOLEFLOW\\MIXED", "Output\\STR_MAIN\\MOLEFRAC\\MIXED", "Output\\STR_MAIN\\MASSFLOW\\MIXED",
    "Output\\STR_MAIN\\MASSFRAC\\MIXED", "Output\\STR_MAIN\\VLSTD\\MIXED",    "Output\\STR_MAIN\\VLSTDFR\\MIXED",
};

std::string TextOf(const VARIANT& value) { return value.vt == VT_BSTR ? qv::sys::FromBstr(value.bstrVal) : ""; }

ComPtr<ISimNode> Lookup(ISimNode* node, const std::string& path)
{
    ComPtr<ISimNode> found;
    BSTR text = qv::sys::ToBstr(path);
    if (node && node->LookupPath(text, found.Receive()) != S_OK) found.Reset();
    SysFreeString(text);
    return found;
}

// Each child of `node` with its name.
template <typename Visit>
void ForEachChild(ISimNode* node, Visit visit)
{
    ComPtr<ISimNodeList> children;
    int count = 0;
    if (!node || FAILED(node->GetChildren(children.Receive())) || !children || FAILED(children->ListCount(&count)))
        return;
    VARIANT empty;
    VariantInit(&empty);
    for (int i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        ComPtr<ISimNode> child;
        if (FAILED(children->ListItem(index, empty, empty, empty, empty, child.Receive())) || !child) continue;
        BSTR name = nullptr;
        child->GetNodeName(empty, &name);
        visit(child.Get(), qv::sys::FromBstr(name));
        SysFreeString(name);
    }
}

std::string AttributeText(ISimNode* node, int attribute)
{
    VARIANT empty, value;
    VariantInit(&empty);
    VariantInit(&value);
    node->GetNodeAttribute(attribute, empty, &value);
    std::string text = TextOf(value);
    VariantClear(&value);
    return text;
}

std::string ValueText(ISimNode* node)
{
    VARIANT empty, value;
    VariantInit(&empty);
    VariantInit(&value);
    node->GetNodeValue(empty, &value);
    std::string text = TextOf(value);
    VariantClear(&value);
    return text;
}

bool SameNoCase(const std::string& a, const char* b)
{
    std::string upper = a;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == b;
}

std::vector<std::string> ComponentsOf(ISimNode* root)
{
    std::vector<std::string> ids;
    bool found = false;
    ForEachChild(Lookup(root, "Data\\Streams").Get(), [&](ISimNode* stream, const std::string&) {
        if (found || !SameNoCase(AttributeText(stream, qv::kAttrRecordType), "MATERIAL")) return;
        for (const char* path : kCompositionPaths)
            if (ComPtr<ISimNode> composition = Lookup(stream, path)) {
                ForEachChild(composition.Get(), [&](ISimNode*, const std::string& name) { ids.push_back(name); });
                found = true;
                return;
            }
    });
    if (found) return ids;
    ForEachChild(Lookup(root, "Data\\Components\\Specifications\\Input\\TYPE").Get(),
                 [&](ISimNode* type, const std::string& name) {
                     if (SameNoCase(ValueText(type), "CONV")) ids.push_back(name);
                 });
    return ids;
}

}  // namespace

std::vector<std::string> CaseComponents(const std::string& casePath)
{
    CLSID clsid{};
    ComPtr<IUnknown> object;
    if (FAILED(CLSIDFromProgID(qv::sim::kProgId, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IUnknown,
                                object.ReceiveVoid())))
        return {};
    auto control = object.As<qv::sim::IVxwnStandIn>(qv::sim::IID_IVxwnStandIn);
    auto host = object.As<ISimhost>(qv::IID_ISimhost);
    BSTR path = qv::sys::ToBstr(casePath);
    BSTR error = nullptr;
    const HRESULT loaded = control ? control->LoadCase(path, &error) : E_NOINTERFACE;
    SysFreeString(path);
    SysFreeString(error);
    ComPtr<ISimNode> root;
    if (FAILED(loaded) || !host || FAILED(host->GetRootNode(root.Receive()))) return {};
    return ComponentsOf(root.Get());
}

std::string ComponentLabel(const std::vector<std::string>& ids, std::size_t index)
{
    return index < ids.size() ? ids[index] : std::to_string(index + 1);
}

}  // namespace qvclient
