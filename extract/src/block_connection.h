// One stream connected to a block, as the general block routine reads it from
// the block's Connections: the stream's names and kind, its ports, the heat or
// work it carries, and whether it enters the block.
#pragma once

#include <string>

#include "qv/extract/sink.h"
#include "qv/tree/session.h"
#include "tree_reads.h"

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

// Reads the stream `streamId` found at `stream` for the block `blockId`; false
// for a stream that is neither material, heat nor work.
bool ReadConnection(const CQueryVireo& session, ISimNode* stream, const std::string& streamId,
                    const std::string& blockId, BlockConnection& out);

// Calls visit(connection) for each stream of the block's Connections, in order,
// that exists under the level's streams and has a known kind.
template <class Visit>
void ForEachConnection(const CQueryVireo& session, ISimNode* blockNode, ISimNode* streamsNode,
                       const std::string& blockId, Visit&& visit)
{
    extract::ForEachChildAt(session, blockNode, "Connections", [&](ISimNode*, const std::string& streamId) {
        ComPtr<ISimNode> stream = extract::ChildNamed(session, streamsNode, streamId);
        BlockConnection connection;
        if (stream && ReadConnection(session, stream.Get(), streamId, blockId, connection)) visit(connection);
    });
}

}  // namespace qv
