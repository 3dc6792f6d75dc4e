#include "block_connection.h"

namespace qv {

using extract::EqualsNoCase;

sink::EnergyStreamEnds BlockConnection::Ends() const
{
    return {source, dest, entering ? "INLET" : "OUTLET", kind == StreamKind::Heat ? "HEAT" : "WORK"};
}

bool ReadConnection(const CQueryVireo& session, ISimNode* stream, const std::string& streamId,
                    const std::string& blockId, BlockConnection& out)
{
    const std::string kind = session.SimNodeRecordType(stream, -1);
    if (EqualsNoCase(kind, "MATERIAL")) out.kind = StreamKind::Material;
    else if (EqualsNoCase(kind, "HEAT")) out.kind = StreamKind::Heat;
    else if (EqualsNoCase(kind, "WORK")) out.kind = StreamKind::Work;
    else return false;
    out.streamId = streamId;
    out.streamName = session.FullName(stream, streamId);
    out.dest = extract::Upper(extract::FirstChildName(session, stream, "Ports\\DEST"));
    out.source = extract::Upper(extract::FirstChildName(session, stream, "Ports\\SOURCE"));
    if (out.kind == StreamKind::Heat) out.value = session.NodeNumberAt("Output\\QCALC", stream);
    if (out.kind == StreamKind::Work) out.value = session.NodeNumberAt("Output\\POWER_OUT", stream);
    out.entering = out.dest == blockId;
    return true;
}

}  // namespace qv
