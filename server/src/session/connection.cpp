#include "session/connection.h"

namespace qv::server {

bool ReadRunTimeStamp(const CQueryVireo& session, std::string& stamp)
{
    if (!session.connection.rootNode) return false;
    ComPtr<ISimNode> node = session.FindNode(kRunTimeStampPath);
    if (!node) return false;
    stamp = session.SimNodeRecordValue(node.Get());
    return true;
}

void DropConnection(CQueryVireo& session)
{
    session.connection.rootNode.Reset();
    session.connection.simEngine.Reset();
    session.connection.simhost.Reset();
}

}  // namespace qv::server
