#include "session/property_library.h"

#include <string>

#include "qv/contracts/proplib_api.h"
#include "qv/platform/system.h"

namespace qv::server {

namespace {
// Exported name of the entry point declared as _CLOSEPDF@0.
constexpr const char* kClosePdfName = "CLOSEPDF";
}  // namespace

bool LoadPropertyLibrary(CQueryVireo& session)
{
    if (session.library.propLibrary) return true;
    const std::string remembered = sys::CurrentDirectory();
    sys::ChangeDirectory(session.library.engineDir);
    session.library.propLibrary = sys::LoadModule(kPropertyLibraryFile);
    sys::ChangeDirectory(remembered);
    return session.library.propLibrary != nullptr;
}

void UnloadPropertyLibrary(CQueryVireo& session)
{
    if (!session.library.propLibrary) return;
    auto* closePdf = reinterpret_cast<QvClosePdfProc*>(sys::ModuleSymbol(session.library.propLibrary, kClosePdfName));
    if (closePdf) closePdf();
    sys::UnloadModule(session.library.propLibrary);
    session.library.propLibrary = nullptr;
}

}  // namespace qv::server
