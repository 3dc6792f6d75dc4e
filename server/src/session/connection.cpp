/*
 * Lets go of the three simulator references and leaves hideOnClose as it was.
 */
#include "session/connection.h"

namespace qv::server {

void DropConnection(SimConnection& connection)
{
    connection.rootNode.Reset();
    connection.simEngine.Reset();
    connection.simhost.Reset();
}

}  // namespace qv::server
