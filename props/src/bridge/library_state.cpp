/*
 * Keeps the library's run state and its bound entry points in process-wide variables; a reset or a
 * change of state also forgets the prepared streams.
 */
#include "library_state.h"

#include "prepared_stream.h"

namespace qv {
namespace {

LibraryRunState g_libraryState = kRunMustStart;
PropertyLibraryEntryPoints g_entryPoints;
HMODULE g_boundModule = nullptr;
bool g_bound = false;

}  // namespace

LibraryRunState LibraryState() { return g_libraryState; }
void ResetLibraryState()
{
    g_libraryState = kRunMustStart;
    g_bound = false;
    ForgetPreparedStreams();
}
const PropertyLibraryEntryPoints& LibraryEntryPoints() { return g_entryPoints; }

namespace library_state {
void BindEntryPointsOnce(HMODULE module, void (*bind)(HMODULE, PropertyLibraryEntryPoints&))
{
    // Comparing the handle makes a different module rebind without a reset; a null module counts
    // as bound too.
    if (g_bound && module == g_boundModule) return;
    bind(module, g_entryPoints);
    g_boundModule = module;
    g_bound = true;
}

void SetState(LibraryRunState state)
{
    if (state != g_libraryState) ForgetPreparedStreams();
    g_libraryState = state;
}
}  // namespace library_state

}  // namespace qv
