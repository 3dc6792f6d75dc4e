#include "tree_reads.h"

#include <algorithm>
#include <cctype>

#include "qv/platform/variant.h"
#include "qv/tree/error_log.h"

namespace qv::extract {

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

DottedName SplitAtLastDot(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {std::string(), name};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string FullNameAttribute(const CQueryVireo& session, ISimNode* node, const std::string& id, const char* warning)
{
    if (!node) return id;
    const Variant reserved;
    Variant value;
    std::string fullName = id;
    if (FAILED(node->GetNodeAttribute(kAttrFullName, reserved.Get(), value.Receive())))
        WriteErrorLog(&session, kLogWarning, "%s", warning);
    else if (value.IsText()) fullName = value.Text();
    return fullName;
}

std::string FirstChildName(const CQueryVireo& session, ISimNode* node, const std::string& path)
{
    ComPtr<ISimNode> parent = node ? session.FindNode(path, node) : nullptr;
    if (!parent) return std::string();
    ComPtr<ISimNodeList> children = CQueryVireo::Children(parent.Get());
    if (session.ChildCount(children.Get()) == 0) return std::string();
    ComPtr<ISimNode> first = session.NodeItem(children.Get(), 0);
    return first ? session.SimNodeRecordName(first.Get(), -1) : std::string();
}

ComPtr<ISimNode> LevelDataNode(const CQueryVireo& session, const std::string& hierarchyPath)
{
    if (hierarchyPath.empty()) return session.FindNode("Data");
    const std::string blockPath = CQueryVireo::ObjectPath(hierarchyPath, kBlock);
    if (blockPath.empty()) return nullptr;
    return session.FindNode(blockPath + "\\Data");
}

}  // namespace qv::extract

namespace qv::extract {

ComPtr<ISimNode> FindCompositionNode(const CQueryVireo& session, ISimNode* stream)
{
    static constexpr const char* kCompositionPaths[] = {
        "Output\\STR_MAIN\\MOLEFLOW\\MIXED", "Output\\STR_MAIN\\MOLEFRAC\\MIXED", "Output\\STR_MAIN\\MASSFLOW\\MIXED",
        "Output\\STR_MAIN\\MASSFRAC\\MIXED", "Output\\STR_MAIN\\VLSTD\\MIXED",    "Output\\STR_MAIN\\VLSTDFR\\MIXED",
    };
    if (!stream) return nullptr;
    for (const char* path : kCompositionPaths)
        if (ComPtr<ISimNode> node = session.FindNode(path, stream)) return node;
    return nullptr;
}

ComPtr<ISimNode> GrandChild(const CQueryVireo& session, ISimNodeList* list, const std::string& outer,
                            const std::string& inner)
{
    ComPtr<ISimNode> parent = list ? session.NodeItem(list, outer) : nullptr;
    return ChildNamed(session, parent.Get(), inner);
}

}  // namespace qv::extract
