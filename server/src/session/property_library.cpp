/*
 * Loads and unloads the property library, with propLibrary as the sign that one is held.
 */
#include "session/property_library.h"

#include <string>

#include "qv/contracts/proplib_api.h"
#include "qv/platform/system.h"

namespace qv::server {

namespace {
// Exported name of the entry point declared as _CLOSEPDF@0.
constexpr const char* kClosePdfName = "CLOSEPDF";
}  // namespace

bool LoadPropertyLibrary(PropertyLibrary& library)
{
    if (library.propLibrary) return true;
    const std::string remembered = sys::CurrentDirectory();
    // The module is loaded by bare file name, so engineDir must be set before this call.
    sys::ChangeDirectory(library.engineDir);
    library.propLibrary = sys::LoadModule(kPropertyLibraryFile);
    sys::ChangeDirectory(remembered);
    return library.propLibrary != nullptr;
}

void UnloadPropertyLibrary(PropertyLibrary& library)
{
    if (!library.propLibrary) return;
    auto* closePdf = reinterpret_cast<QvClosePdfProc*>(sys::ModuleSymbol(library.propLibrary, kClosePdfName));
    // This must run before UnloadModule, since the function's code lives in the module.
    if (closePdf) closePdf();
    sys::UnloadModule(library.propLibrary);
    // Null makes a second unload do nothing and lets a later open load again.
    library.propLibrary = nullptr;
}

}  // namespace qv::server
