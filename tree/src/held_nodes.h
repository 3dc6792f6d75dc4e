// What an open HeldNodes scope keeps: one entry per node the tree looked up or
// was asked about, with what has been read of it. Internal to qv_tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "qv/tree/sim_tree.h"

namespace qv {

struct SimTree::Held {
    // The lookup that found the node: its start and path (a child name when
    // byName); no start for an entry made for a node the caller already held.
    ComPtr<ISimNode> start;
    std::string path;
    bool byName = false;
    bool called = false;  // the lookup call itself succeeded
    ComPtr<ISimNode> node;

    bool listFetched = false;
    ComPtr<ISimNodeList> list;
    std::optional<std::int32_t> count;
    std::optional<double> number;
    std::optional<std::int32_t> category;  // attribute 2, -1 when it is no integer

    // Back to an empty entry, its references released; the path keeps its
    // room for the next entry made in this place.
    void Release()
    {
        std::string room = std::move(path);
        room.clear();
        *this = Held();
        path = std::move(room);
    }
};

}  // namespace qv
