/*
 * Finds the component ids of a case by loading it into a simulator object created for the purpose
 * and walking its node tree. CaseComponents creates the object, loads the case and passes the root
 * node to ComponentsOf, which looks at the streams first and the component list second. The small
 * helpers turn failed lookups into empty pointers or skipped children, so a missing branch of the
 * tree yields fewer ids rather than an error.
 */
#include "case_components.h"

#include "qv/contracts/sim_api.h"
#include "qv/platform/ascii.h"
#include "qv/platform/bstr.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/variant.h"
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

// Gives an empty pointer for a null node and for any result other than S_OK, success codes
// included, so callers need only test the pointer.
ComPtr<ISimNode> Lookup(ISimNode* node, const std::string& path)
{
    ComPtr<ISimNode> found;
    if (node && node->LookupPath(qv::Bstr(path).Get(), found.Receive()) != S_OK) found.Reset();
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
    const VARIANT empty = qv::Variant().Get();
    for (int i = 0; i < count; ++i) {
        ComPtr<ISimNode> child;
        // Items are numbered from 0. A child that cannot be read is skipped and the rest are still
        // visited.
        if (FAILED(children->ListItem(qv::Variant::FromI4(i).Get(), empty, empty, empty, empty, child.Receive())) ||
            !child)
            continue;
        qv::Bstr name;
        child->GetNodeName(empty, name.Receive());
        visit(child.Get(), name.Text());
    }
}

std::string AttributeText(ISimNode* node, int attribute)
{
    qv::Variant value;
    node->GetNodeAttribute(attribute, qv::Variant().Get(), value.Receive());
    return value.Text();
}

std::string ValueText(ISimNode* node)
{
    qv::Variant value;
    node->GetNodeValue(qv::Variant().Get(), value.Receive());
    return value.Text();
}

std::vector<std::string> ComponentsOf(ISimNode* root)
{
    std::vector<std::string> ids;
    bool found = false;
    ForEachChild(Lookup(root, "Data\\Streams").Get(), [&](ISimNode* stream, const std::string&) {
        // Returning from the lambda ends only this visit, not the walk over the streams, so
        // `found` is what makes later streams do nothing.
        if (found || !qv::EqualsNoCase(AttributeText(stream, qv::kAttrRecordType), "MATERIAL")) return;
        for (const char* path : kCompositionPaths)
            if (ComPtr<ISimNode> composition = Lookup(stream, path)) {
                // The first path that exists decides, even if it has no children: the list is then
                // empty and the component list is not consulted.
                ForEachChild(composition.Get(), [&](ISimNode*, const std::string& name) { ids.push_back(name); });
                found = true;
                return;
            }
    });
    if (found) return ids;
    ForEachChild(Lookup(root, "Data\\Components\\Specifications\\Input\\TYPE").Get(),
                 [&](ISimNode* type, const std::string& name) {
                     if (qv::EqualsNoCase(ValueText(type), "CONV")) ids.push_back(name);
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
    qv::Bstr error;
    const HRESULT loaded = control ? control->LoadCase(qv::Bstr(casePath).Get(), error.Receive()) : E_NOINTERFACE;
    ComPtr<ISimNode> root;
    if (FAILED(loaded) || !host || FAILED(host->GetRootNode(root.Receive()))) return {};
    return ComponentsOf(root.Get());
}

std::string ComponentLabel(const std::vector<std::string>& ids, std::size_t index)
{
    // With ids N2 and CH4, index 1 gives CH4 and index 2 gives "3".
    return index < ids.size() ? ids[index] : std::to_string(index + 1);
}

}  // namespace qvclient
