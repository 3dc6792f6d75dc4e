// Starting, checking and ending the library run on the problem definition file.
#include <cfenv>

#include "library_state.h"
#include "qv/platform/system.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/file_tests.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

constexpr const char* kLibraryFile = "tarselintpropcomp.dll";
constexpr const char* kPrintModuleFile = "qndms.dll";
constexpr const char* kRunFileExtensions[] = {".his", ".rep", ".trm"};

// Run names shorter than nine characters are kept; longer ones keep the
// characters from the seventh on, at most eight of them.
std::string ShortName(const std::string& runName)
{
    if (runName.size() <= 8) return runName;
    // "CONDENSER01" has eleven characters and becomes "SER01"; a name of nine characters keeps its
    // last three.
    return runName.substr(6, 8);
}

bool RunFilesFree(const std::string& tempFolder, const std::string& name)
{
    for (const char* ext : kRunFileExtensions) {
        const std::string file = tempFolder + name + ext;
        // A file left behind by an earlier run does not block the name; only one that exists and
        // is in use does. The folder must already end in a separator, because the name is appended
        // to it directly.
        if (sys::PathExists(file) && FileInUse(file)) return false;
    }
    return true;
}

std::string FreeRunName(const std::string& tempFolder, const std::string& runName)
{
    if (RunFilesFree(tempFolder, runName)) return runName;
    // The suffix counts up until all three files of a candidate are free: with CASE.his in use the
    // next name tried is "CASE_1", then "CASE_2". The loop has no upper limit.
    for (int n = 1;; ++n) {
        const std::string candidate = runName + "_" + std::to_string(n);
        if (RunFilesFree(tempFolder, candidate)) return candidate;
    }
}

struct RunPaths {
    std::string folder;   // folder of the problem definition file
    std::string runName;  // its file name without extension
};

RunPaths SplitProblemFilePath(const std::string& vxpdfPath)
{
    const std::size_t sep = sys::LastSeparator(vxpdfPath);
    RunPaths r;
    r.folder = sep == std::string::npos ? vxpdfPath : vxpdfPath.substr(0, sep);
    const std::string file = sep == std::string::npos ? vxpdfPath : vxpdfPath.substr(sep + 1);
    // Only the last extension goes, so "a.b.xyz" gives the run name "a.b".
    const std::size_t dot = file.rfind('.');
    r.runName = dot == std::string::npos ? file : file.substr(0, dot);
    return r;
}

template <class Fn>
Fn FindInLoadedLibrary(const char* module, const char* decorated)
{
    // A module that is not found gives a null pointer, not an error. InitializePropertyLibrary
    // hands such a null on to CALLSETJMP, while LibraryPrintCallback tests for it.
    HMODULE loaded = sys::FindLoadedModule(module);
    return loaded ? reinterpret_cast<Fn>(sys::ModuleSymbol(loaded, CPropertyComputation::UndecoratedName(decorated)))
                  : nullptr;
}

void PutEngineFolderOnPath(const std::string& engineDir)
{
    // The engine folder goes in front so that it is searched before the folders already on the
    // path. The change holds for the whole process.
    sys::SetEnv("PATH", engineDir + sys::PathListSeparator() + sys::GetEnv("PATH"));
}

void CopyRunInputFile(const std::string& folder, const std::string& runName, const std::string& tempFolder)
{
    const std::string source = folder + sys::kPathSeparator + runName + ".for";
    // A run without this input file is normal and passes silently. The copy takes the shortened
    // name, the source the full one.
    if (FileUsable(source, true)) sys::CopyFileTo(source, tempFolder + ShortName(runName) + ".for", true);
}

}  // namespace

// Starts the run if none is active. A failed state is final here: each further call logs the error
// and returns without a new attempt, until ResetLibraryState or ClosePropertyLibrary puts the
// state back to kRunMustStart.
BridgeResult CPropertyComputation::InitializePropertyLibrary()
{
    if (LibraryState() == kRunFailed) {
        WriteErrorLog(session, kLogError, "Error in calling Vxint!!");
        return kLibraryUnusable;
    }
    if (LibraryState() == kRunActive) return kLibraryReady;
    // The current directory belongs to the whole process, so it is remembered here and put back
    // straight after the library call, before the status is looked at.
    const std::string savedDirectory = sys::CurrentDirectory();

    const RunPaths run = SplitProblemFilePath(session->paths.vxpdfPath);
    auto abortRoutine = FindInLoadedLibrary<QvCallAbortFn>(kLibraryFile, "_CALLABORT@0");
    auto termRoutine = FindInLoadedLibrary<QvCallTermFn>(kLibraryFile, "_CALLTERM@12");
    // Tested before the path, the temporary folder or the current directory is touched, so this
    // return has nothing to undo.
    if (!library().CALLSETJMP) {
        WriteErrorLog(session, kLogWarning, "Thermyx routines not available for calculations");
        return kLibraryUnusable;
    }
    PutEngineFolderOnPath(session->library.engineDir);
    std::string tempFolder = sys::TempPath();
    // The helpers below join file names directly to this folder and rely on the separator at its
    // end.
    if (tempFolder.empty() || !sys::IsPathSeparator(tempFolder.back())) tempFolder += sys::kPathSeparator;
    CopyRunInputFile(run.folder, run.runName, tempFolder);
    const std::string runName = FreeRunName(tempFolder, run.runName);

    sys::ChangeDirectory(run.folder);
    // Floating-point exception flags are sticky: those raised by earlier arithmetic would
    // otherwise still be set when the library starts.
    std::feclearexcept(FE_ALL_EXCEPT);
    QvInt status = 0;
    const QvInt versionCode = session->connection.simVersionCode;
    library().CALLSETJMP(runName.c_str(), session->paths.vxpdfPath.c_str(), tempFolder.c_str(), &status, termRoutine,
                         abortRoutine, &CPropertyComputation::LibraryPrintCallback, &versionCode);
    sys::ChangeDirectory(savedDirectory);

    // Only a negative status is a failure; zero and positive values go on to the active state.
    if (status < 0) {
        WriteErrorLog(session, kLogWarning, "Error in calling Vxint.  Check the history file for details");
        library_state::SetState(kRunFailed);
        sys::ShowMessageBox("Thermyx initialization failed. Data extraction will continue with no heating/cooling "
                            "curves.\nPlease check the history file for further information.",
                            "Thermyx Failure", sys::MessageButtons::Ok, sys::MessageIcon::Warning);
        // kLibraryStartFailed is returned only by the call that meets the malformed file. Later
        // calls find the failed state at the top and return kLibraryUnusable.
        return status == kQvRunFileMalformed ? kLibraryStartFailed : kLibraryUnusable;
    }
    library_state::SetState(kRunActive);
    if (!library().PROPOPTIONS) {
        WriteErrorLog(session, kLogWarning, "Could not call PROPOPTIONS ");
        return kLibraryUnusable;
    }
    // Exactly eight blanks, matching the widths of 8 passed at the end of the call. Together with
    // the zeros and mode 0 this is the same request for global options that ApplyPropertyOptions
    // falls back to.
    const char blanks[] = "        ";
    const QvInt zero = 0, globalMode = 0;
    QvInt optionStatus = 0;
    library().PROPOPTIONS(optionIndices, blanks, blanks, blanks, blanks, &zero, &zero, &globalMode, &optionStatus, 8, 8,
                          8, 8);
    return kLibraryReady;
}

BridgeResult CPropertyComputation::EnsureLibraryReady()
{
    if (LibraryState() == kRunFailed) {
        WriteErrorLog(session, kLogError, "Error in calling Vxint!!");
        return kLibraryUnusable;
    }
    if (LibraryState() == kRunActive) return kLibraryReady;
    const BridgeResult started = InitializePropertyLibrary();
    // The start has already set this state, and setting it again is harmless: SetState drops
    // prepared streams only when the state changes.
    if (started == kLibraryReady) library_state::SetState(kRunActive);
    return started;
}

// Going back to kRunMustStart lets the next EnsureLibraryReady start a new run, even after a
// failed one, and drops the streams prepared under the old run. Without CLOSEPDF the state stays
// as it was.
void CPropertyComputation::ClosePropertyLibrary()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    if (!library().CLOSEPDF) {
        WriteErrorLog(session, kLogWarning, "Thermyx routines not available for calculations");
        return;
    }
    library().CLOSEPDF();
    library_state::SetState(kRunMustStart);
}

QvInt QV_PROPLIB_CALL CPropertyComputation::LibraryPrintCallback(const QvInt* channel, const char* text,
                                                                 const QvInt* length, const QvInt* flags)
{
    // Looked up on every call, so a print module loaded after the run began is still found.
    // Without one the text is dropped and 0 returned.
    auto print = FindInLoadedLibrary<QvPrintRoutine>(kPrintModuleFile, "_DMS_VXPRINT@16");
    return print ? print(channel, text, length, flags) : 0;
}

}  // namespace qv
