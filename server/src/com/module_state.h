// Counts of live objects and server locks: the module may be unloaded only
// when both are zero.
#pragma once

namespace qv::server {

void ObjectCreated();
void ObjectDestroyed();
void LockServer(bool lock);

}  // namespace qv::server
