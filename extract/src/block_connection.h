// One stream connected to a block, as the general block routine reads it from
// the block's Connections: the stream's names and kind, its ports, the heat or
// work it carries, and whether it enters the block.
#pragma once

#include <string>

#include "flowsheet_level.h"
#include "qv/extract/sink.h"

namespace qv {

enum class StreamKind { Material, Heat, Work };

struct BlockConnection {
    std::string streamId;
    std::string streamName;  // full name
    StreamKind kind = StreamKind::Material;
    std::string source;  // block ids, upper case, empty for an empty port
    std::string dest;
    double value = kMissing;  // QCALC of a heat stream, POWER_OUT of a work stream
    bool entering = false;    // the stream's destination is the block (exact id)

    // The ends as an energy-stream call sends them.
    sink::EnergyStreamEnds Ends() const;
};

// Reads the stream `streamId` of the level for the block `blockId`; false for
// a stream the level does not have or that is neither material, heat nor work.
bool ReadConnection(FlowsheetLevel& level, const std::string& streamId, const std::string& blockId,
                    BlockConnection& out);

// Calls visit(connection) for each stream of the block's Connections, in order,
// that exists among the level's streams and has a known kind.
template <class Visit>
void ForEachConnection(FlowsheetLevel& level, ISimNode* blockNode, const std::string& blockId, Visit&& visit)
{
    const SimTree& tree = level.tree();
    tree.ForEachChild(tree.FindNode(blockNode, "Connections").Get(), [&](TreeChild& connection) {
        BlockConnection read;
        if (ReadConnection(level, connection.name(), blockId, read)) visit(read);
    });
}

}  // namespace qv
