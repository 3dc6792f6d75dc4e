#include "session/connection.h"

namespace qv::server {

bool ReadRunTimeStamp(const CQueryVireo& session, std::string& stamp)
{
    if (!session.rootNode) return false;
    ComPtr<ISimNode> node = session.tree.FindNode(kRunTimeStampPath);
    if (!node) return false;
    stamp = session.tree.SimNodeRecordValue(node.Get());
    return true;
}

void DropConnection(CQueryVireo& session)
{
    session.rootNode.Reset();
    session.simEngine.Reset();
    session.simhost.Reset();
}

}  // namespace qv::server
