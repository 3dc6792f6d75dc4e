/*
 * Turns a case file, an archive or a text into a LoadedCase. Each load builds a local case through
 * unpacking, parsing and the choice of folder, and replaces the caller's case only when all of
 * that succeeded, so a failed load leaves the old one in place.
 */
#include "com/case_loader.h"

#include <filesystem>
#include <system_error>

#include "com/case_archive.h"
#include "com/fault_injection.h"
#include "qv/platform/ascii.h"
#include "qv/platform/system.h"

namespace qv::sim {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t cut = qv::sys::LastSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The working folder: the `% working-folder` directive, else `defaultFolder`
// (none when it is empty).
void ChooseWorkingFolder(LoadedCase& loaded, const std::string& defaultFolder)
{
    const Directives& d = loaded.document->directives();
    switch (d.workingFolderMode) {
        case Directives::Folder::Path:
            loaded.workingFolder = d.workingFolder;
            break;
        case Directives::Folder::None:
            loaded.workingFolder.clear();
            break;
        case Directives::Folder::Default:
            loaded.workingFolder = defaultFolder;
            break;
    }
    // A directive or default that gives an empty path also means that no folder is reported.
    loaded.reportsFolder = !loaded.workingFolder.empty();
}

bool Adopt(ParseResult parsed, LoadedCase& out, std::string& error)
{
    if (!parsed.ok()) {
        error = parsed.ErrorText();
        return false;
    }
    out.document = std::move(parsed.document);
    return true;
}

}  // namespace

bool LoadCaseFile(const std::string& path, LoadedCase& out, std::string& error)
{
    LoadedCase loaded;
    loaded.path = path;
    std::string textPath = path;
    // A failed unpack has already removed its folder, so there is nothing to discard here.
    if (EndsWithNoCase(path, ".vxwz") && !UnpackCaseArchive(path, loaded.unpackFolder, textPath, error)) return false;
    if (!Adopt(ParseCaseFile(textPath), loaded, error)) {
        DiscardCase(loaded);
        return false;
    }
    // An archived case works in the folder it was unpacked into, not in the one that holds the
    // archive.
    ChooseWorkingFolder(loaded, loaded.unpackFolder.empty() ? FolderOf(path) : loaded.unpackFolder);
    ArmFaultForCase(loaded.document->directives().fault);
    // The old case goes first: the assignment overwrites its folder name, and the folder would
    // stay on disk.
    DiscardCase(out);
    out = std::move(loaded);
    return true;
}

bool LoadCaseText(std::string_view text, const std::string& sourceName, LoadedCase& out, std::string& error)
{
    LoadedCase loaded;
    // Case text has no unpack folder, so a failure needs no cleanup.
    if (!Adopt(ParseCase(text, sourceName), loaded, error)) return false;
    ChooseWorkingFolder(loaded, FolderOf(sourceName));
    ArmFaultForCase(loaded.document->directives().fault);
    DiscardCase(out);
    out = std::move(loaded);
    return true;
}

void DiscardCase(LoadedCase& loaded)
{
    if (loaded.unpackFolder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(loaded.unpackFolder, ignored);
    // With the name cleared, a second call does nothing.
    loaded.unpackFolder.clear();
}

}  // namespace qv::sim
