// The lifetime of the local server process: it ends once the last reference
// its clients hold (an object, a class-factory lock, a connection to the view)
// is released.
#pragma once

namespace qv::sim {

void HoldServer();
void ReleaseServer();

}  // namespace qv::sim
