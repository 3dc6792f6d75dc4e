/*
 * Classifies a stream by its record type, then fills in its names, upper-cased end blocks and
 * carried value, from which Ends() later derives the direction and kind texts.
 */
#include "block_connection.h"

#include "tree_reads.h"

namespace qv {

using extract::EqualsNoCase;

sink::EnergyStreamEnds BlockConnection::Ends() const
{
    return {source, dest, entering ? "INLET" : "OUTLET", kind == StreamKind::Heat ? "HEAT" : "WORK"};
}

bool ReadConnection(FlowsheetLevel& level, const std::string& streamId, const std::string& blockId,
                    BlockConnection& out)
{
    StreamFacts* stream = level.Stream(streamId);
    if (!stream) return false;
    const std::string kind = SimTree::OwnRecordType(stream->type);
    // Any other type leaves before a field of out is written.
    if (EqualsNoCase(kind, "MATERIAL")) out.kind = StreamKind::Material;
    else if (EqualsNoCase(kind, "HEAT")) out.kind = StreamKind::Heat;
    else if (EqualsNoCase(kind, "WORK")) out.kind = StreamKind::Work;
    else return false;
    out.streamId = streamId;
    out.streamName = SimTree::FullName(level.FullName(*stream, streamId), streamId);
    const StreamFacts& ends = level.Ends(*stream, streamId);
    out.dest = ToUpper(ends.dest);
    out.source = ToUpper(ends.source);
    // A material stream matches neither test, so value keeps its initial kMissing.
    if (out.kind == StreamKind::Heat) out.value = level.Value(*stream, streamId, "Output\\QCALC");
    if (out.kind == StreamKind::Work) out.value = level.Value(*stream, streamId, "Output\\POWER_OUT");
    // Since dest was upper-cased, blockId must be upper case to match; otherwise the stream counts
    // as an outlet.
    out.entering = out.dest == blockId;
    return true;
}

}  // namespace qv
