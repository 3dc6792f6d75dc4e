#include "library_state.h"

namespace qv {
namespace {

int g_libraryState = 1;
PropertyLibraryEntryPoints g_entryPoints;

}  // namespace

int LibraryState() { return g_libraryState; }
void ResetLibraryState() { g_libraryState = 1; }
const PropertyLibraryEntryPoints& LibraryEntryPoints() { return g_entryPoints; }

namespace library_state {
PropertyLibraryEntryPoints& MutableEntryPoints() { return g_entryPoints; }
void SetState(int state) { g_libraryState = state; }
}  // namespace library_state

}  // namespace qv
