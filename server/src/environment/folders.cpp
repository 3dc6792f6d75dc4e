// The temporary folder, the writability test, the working-folder choice of the
// exchanger design client and the file tests of the calculations.
#include "qv/platform/system.h"
#include "qv/server/environment.h"
#include "session/messages.h"

namespace qv {

std::string TempFolder() { return sys::TempPath(); }

bool FolderWritable(const std::string& folder)
{
    if (!sys::FolderAccessWritable(folder)) return false;
    // Passing the access test is not enough: a file must really be created in the folder and
    // opened for writing. The probe is removed whether or not it opened.
    std::string probe = sys::CreateUniqueTempFile(folder, "_");
    if (probe.empty()) return false;
    bool opened = sys::TryOpenExclusiveWrite(probe, true) == sys::OpenResult::Opened;
    sys::RemoveFile(probe);
    return opened;
}

namespace {

// A folder inside the installation is refused even when it can be written to.
bool UsableWorkingFolder(const std::string& folder) { return FolderWritable(folder) && !InsideInstallation(folder); }

std::string NoWriteRightMessage(const std::string& folder, bool isCompoundFile)
{
    std::string text = server::Format(server::kMsgNoWriteRight, folder);
    if (!isCompoundFile) text += server::kMsgCopyAllFiles;
    return text + server::kMsgSelectWorkingFolder;
}

}  // namespace

bool ChooseWorkingFolder(std::string& folder, bool isCompoundFile)
{
    if (UsableWorkingFolder(folder)) return true;
    for (;;) {
        if (server::AskOkCancel(NoWriteRightMessage(folder, isCompoundFile)) == sys::MessageAnswer::Cancel)
            return false;
        std::string chosen = sys::BrowseForFolder(server::kMsgBrowseTitle);
        if (chosen.empty()) return false;
        // The choice is stored before it is tested, so the next message names the folder just
        // refused. After a cancel, folder may hold such a refused choice, and callers must go by
        // the return value.
        folder = chosen;
        if (UsableWorkingFolder(folder)) return true;
    }
}

}  // namespace qv
