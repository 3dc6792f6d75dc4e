#include "session/lifetime.h"

#include "qv/extract/flowsheet.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "session/property_library.h"

namespace qv::server {

namespace {

void ReleaseSimulator(CQueryVireo& session)
{
    session.simEngine.Reset();
    session.rootNode.Reset();
    if (!session.simhost) return;
    if (session.hideOnClose == 1) session.simhost->SetVisible(VARIANT_FALSE);
    session.simhost.Reset();
}

// The state every session of the process shares starts afresh.
void ResetProcessState()
{
    ResetLibraryState();
    ResetErrorLog();
    ResetRunStatusChecked();
}

void EmptyMaps(CQueryVireo& session)
{
    session.connectionMap.Clear();
    session.connectionCount = 0;
    for (NameMap* map : {&session.extractBlockList, &session.pendingStreams, &session.usedUtilities, &session.hierList,
                         &session.extractedBlocks, &session.extractedStreams, &session.sentUtilities})
        map->Clear();
}

}  // namespace

void EndSession(CQueryVireo& session)
{
    ReleaseSimulator(session);
    session.componentIds.clear();
    session.componentCount = 0;
    UnloadPropertyLibrary(session);
    ResetProcessState();
    EmptyMaps(session);
}

}  // namespace qv::server
