#include "com/module_state.h"

#include "qv/server/com_server.h"

namespace qv::server {

namespace {
// Every call arrives on the client's apartment thread, so plain counters serve.
long liveObjects = 0;
long serverLocks = 0;
}  // namespace

void ObjectCreated() { ++liveObjects; }
void ObjectDestroyed() { --liveObjects; }
void LockServer(bool lock) { serverLocks += lock ? 1 : -1; }

bool CanUnload() { return liveObjects == 0 && serverLocks <= 0; }

}  // namespace qv::server
