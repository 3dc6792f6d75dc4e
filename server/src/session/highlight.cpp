/*
 * Turns a client's id list into highlight calls on simulator nodes. The kind text picks the folder
 * node, and each id is then looked up relative to it. Both entry points pass ConnectionGuard
 * first, so a missing connection shows a message box.
 */
#include "session/highlight.h"

#include <string>

#include "qv/tree/split_list.h"
#include "session/settings.h"
#include "text.h"

namespace qv::server {

namespace {

std::string TextOf(const char* text) { return text ? text : ""; }

const char* KindFolder(const std::string& kind)
{
    // "BLOCKS" is cut to "BLOCK" and matches; a shorter or empty kind cannot match and falls to
    // streams.
    return EqualsNoCase(kind.substr(0, 5), "Block") ? "Data\\Blocks" : "Data\\Streams";
}

}  // namespace

HRESULT HighLightObject(const SimConnection& connection, const char* objectList, const char* separator,
                        const char* kind)
{
    if (!ConnectionGuard(connection)) return E_FAIL;
    ComPtr<ISimNode> folder = connection.tree.FindNode(KindFolder(TextOf(kind)));
    if (!folder) return E_FAIL;
    const std::vector<std::string> ids = SplitList(TextOf(objectList), TextOf(separator));
    if (ids.empty()) return E_FAIL;
    for (const std::string& id : ids)
        if (ComPtr<ISimNode> node = connection.tree.FindNode(folder.Get(), id)) node->HighlightNode();
    return S_OK;
}

HRESULT ClearHighLight(const SimConnection& connection)
{
    if (!ConnectionGuard(connection)) return E_FAIL;
    // ConnectToCase does not check that it received a root node, so a connected session may have
    // none.
    if (connection.rootNode) connection.rootNode->ClearHighlights();
    return S_OK;
}

}  // namespace qv::server
