#include "session/lifetime.h"

#include "qv/extract/flowsheet.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "session/property_library.h"

namespace qv::server {

namespace {

void ReleaseSimulator(CQueryVireo& session)
{
    session.connection.simEngine.Reset();
    session.connection.rootNode.Reset();
    if (!session.connection.simhost) return;
    if (session.connection.hideOnClose) session.connection.simhost->SetVisible(VARIANT_FALSE);
    session.connection.simhost.Reset();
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
    session.extraction.connectionMap.Clear();
    session.extraction.connectionCount = 0;
    for (NameMap* map :
         {&session.extraction.extractBlockList, &session.extraction.pendingStreams, &session.extraction.usedUtilities,
          &session.extraction.hierList, &session.extraction.extractedBlocks, &session.extraction.extractedStreams,
          &session.extraction.sentUtilities})
        map->Clear();
}

}  // namespace

void EndSession(CQueryVireo& session)
{
    ReleaseSimulator(session);
    session.extraction.componentIds.clear();
    session.extraction.componentCount = 0;
    UnloadPropertyLibrary(session);
    ResetProcessState();
    EmptyMaps(session);
}

}  // namespace qv::server
