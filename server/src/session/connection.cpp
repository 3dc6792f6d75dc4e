#include "session/connection.h"

namespace qv::server {

bool ReadRunTimeStamp(const CQueryVireo& session, std::string& stamp)
{
    if (!session.connection.rootNode) return false;
    ComPtr<ISimNode> node = session.connection.tree.FindNode(kRunTimeStampPath);
    if (!node) return false;
    stamp = session.connection.tree.SimNodeRecordValue(node.Get());
    return true;
}

void DropConnection(SimConnection& connection)
{
    connection.rootNode.Reset();
    connection.simEngine.Reset();
    connection.simhost.Reset();
}

}  // namespace qv::server
