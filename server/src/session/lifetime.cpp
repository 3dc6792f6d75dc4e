/*
 * Takes a session apart in a fixed order: simulator first, then the property library, the
 * process-wide state and the session's own maps. The simulator step depends on hideOnClose, which
 * opening a case sets. The library is closed through its own entry point before the shared state
 * is reset.
 */
#include "session/lifetime.h"

#include "qv/extract/flowsheet.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "session/property_library.h"

namespace qv::server {

namespace {

void ReleaseSimulator(SimConnection& connection)
{
    // simhost goes last because hiding the window needs it.
    connection.simEngine.Reset();
    connection.rootNode.Reset();
    if (!connection.simhost) return;
    // OpenInNewSimulator sets hideOnClose once the new simulator has taken the open request.
    if (connection.hideOnClose) connection.simhost->SetVisible(VARIANT_FALSE);
    connection.simhost.Reset();
}

// The state every session of the process shares starts afresh.
void ResetProcessState()
{
    ResetLibraryState();
    ResetErrorLog();
    ResetRunStatusChecked();
}

void EmptyMaps(ExtractionState& extraction)
{
    extraction.connectionMap.Clear();
    // The count is kept apart from the map, so clearing the map alone would leave it stale.
    extraction.connectionCount = 0;
    for (NameMap* map :
         {&extraction.extractBlockList, &extraction.pendingStreams, &extraction.usedUtilities, &extraction.hierList,
          &extraction.extractedBlocks, &extraction.extractedStreams, &extraction.sentUtilities})
        map->Clear();
}

}  // namespace

void EndSession(SimConnection& connection, ExtractionState& extraction, PropertyLibrary& library)
{
    ReleaseSimulator(connection);
    extraction.componentIds.clear();
    extraction.componentCount = 0;
    UnloadPropertyLibrary(library);
    ResetProcessState();
    EmptyMaps(extraction);
}

}  // namespace qv::server
