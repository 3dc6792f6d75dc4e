// Reading helpers shared by the column and exchanger handlers. They keep the
// tree access out of the handlers: every read starts from a node the handler
// holds, a null start reads as missing (never as a path from the root), and
// missing values come back as the usual defaults (1e35, 0, empty text).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "qv/platform/com_ptr.h"
#include "qv/tree/session.h"

namespace qv {

// Calls visit(position, name, child) for every child of `node` in order; a
// null node or a node without children visits nothing. The child list is
// fetched once.
template <class Visit>
void ForEachChild(const CQueryVireo& session, ISimNode* node, Visit&& visit)
{
    if (!node) return;
    ComPtr<ISimNodeList> list = CQueryVireo::Children(node);
    const std::int32_t count = session.ChildCount(list.Get());
    for (std::int32_t i = 0; i < count; ++i) {
        ComPtr<ISimNode> child = session.NodeItem(list.Get(), i);
        if (!child) continue;
        visit(i, session.SimNodeRecordName(child.Get(), -1), child.Get());
    }
}

// The first child of `node` whose name equals `name` without regard to case.
ComPtr<ISimNode> ChildNamedNoCase(const CQueryVireo& session, ISimNode* node, std::string_view name);

class TreeReader {
public:
    explicit TreeReader(const CQueryVireo& session) : session_(session) {}

    // The node at `path` below `start`; null when either is missing. Silent.
    ComPtr<ISimNode> Find(ISimNode* start, const std::string& path) const;
    // The child at a zero-based position; null when missing. Silent.
    ComPtr<ISimNode> ChildAt(ISimNode* node, std::int32_t index) const;

    // Values of the node at `path` below `start` (silent when missing).
    std::string Text(ISimNode* start, const std::string& path) const;
    double Number(ISimNode* start, const std::string& path) const;
    std::int32_t Integer(ISimNode* start, const std::string& path) const;
    std::int32_t Count(ISimNode* start, const std::string& path) const;
    // Like Number, but a failed lookup logs "Could not find node <path>".
    double NumberLogged(ISimNode* start, const std::string& path) const;

    // Values of the child at a position of `node`.
    double NumberAt(ISimNode* node, std::int32_t index) const;
    std::int32_t IntegerAt(ISimNode* node, std::int32_t index) const;
    std::string TextAt(ISimNode* node, std::int32_t index) const;

    const CQueryVireo& session() const { return session_; }

private:
    const CQueryVireo& session_;
};

}  // namespace qv
