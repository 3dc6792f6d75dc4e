// Generating the problem definition file: placing and naming it beside the case
// (or in the simulator's working folder), stepping around a locked file, asking
// the simulator for the export and checking what it wrote.
#include <cstdio>
#include <filesystem>

#include "problem_file_names.h"
#include "qv/extract/flowsheet.h"
#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/props/problem_file.h"
#include "qv/tree/file_tests.h"
#include "qv/tree/running_session.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

constexpr const char* kFailureText = "Failed to generate Varnex VXPDF file required for properties calculations.";
constexpr const char* kNoCurvesText = "  No heating/cooling curve data calculated.";
constexpr const char* kFailureCaption = "Errors during property calculations";

struct Placement {
    std::string folder;
    std::string name;
    std::string base;         // folder, separator and name
    std::string reservation;  // the empty file that claimed a unique name; removed after the export
    bool caseFolder = false;  // the folder the user named for the case
};

std::string WithoutExtension(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string Join(const std::string& folder, const std::string& name) { return folder + sys::kPathSeparator + name; }

// The library run is started from the problem file's folder with the file's
// path, so a case path relative to the current directory must not stay relative.
std::string AbsoluteFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) return folder;
    std::string full = absolute.lexically_normal().string();  // "a/./b/.." -> "a"; may end with a separator
    if (full.size() > 1 && sys::IsPathSeparator(full.back())) full.pop_back();
    return full;
}

// A session attached by context has no case file: the file goes into the
// simulator's working folder under a fresh unique name.
Placement UniquePlacementInWorkingFolder(const SimConnection& connection)
{
    Placement p;
    if (connection.simhost) SessionWorkingFolder(connection.simhost.Get(), p.folder);
    p.reservation = sys::CreateUniqueTempFile(p.folder, "_QV");
    if (p.reservation.empty()) {
        std::fputs("Failed to create a temporary file\n", stderr);
        return p;
    }
    const std::size_t sep = sys::LastSeparator(p.reservation);
    p.name = WithoutExtension(sep == std::string::npos ? p.reservation : p.reservation.substr(sep + 1));
    p.base = WithoutExtension(p.reservation);
    return p;
}

Placement PlacementFor(const SimConnection& connection, const CasePaths& paths, const std::string& path)
{
    const std::size_t sep = sys::LastSeparator(path);
    Placement p;
    p.name = WithoutExtension(sep == std::string::npos ? path : path.substr(sep + 1));
    if (sep != std::string::npos) {
        p.folder = AbsoluteFolder(path.substr(0, sep));
    } else if (p.name.empty()) {
        return UniquePlacementInWorkingFolder(connection);
    } else {
        const std::string temp = sys::TempPath();
        if (!temp.empty()) p.folder = temp.substr(0, temp.size() - 1);
    }
    p.base = Join(p.folder, p.name);
    p.caseFolder = !paths.caseFolder.empty() && sys::SameFile(p.folder, paths.caseFolder);
    return p;
}

// The files of one base are the export and the side files the simulator
// leaves beside it. A base is free when none of them is the case itself, no
// side file is there yet (those of an earlier export were removed right after
// it, so one that is there belongs to someone else), and the export is absent
// or, in the folder the user named for the case, the case's own earlier file
// that no other program holds. In any other folder (a working folder the
// simulator reports) nothing that is already there is replaced.
bool BaseFree(const Placement& p, const std::string& base, const std::string& casePath)
{
    const std::string exportPath = problem_file::ExportPath(base);
    const std::string sideFiles[] = {problem_file::FortranSideFile(base), problem_file::HistorySideFile(base)};
    if (sys::SameFile(exportPath, casePath)) return false;
    for (const std::string& side : sideFiles)
        if (sys::PathExists(side)) return false;
    if (!sys::PathExists(exportPath)) return true;
    return p.caseFolder && !FileInUse(exportPath);
}

// The first free base among "<name>" and the numbered "<name>_<n>"; the
// case's earlier file found there is removed before the new export.
void ChooseFreeBase(Placement& p, const std::string& casePath)
{
    for (int n = 0; !BaseFree(p, p.base, casePath); ++n) p.base = Join(p.folder, p.name + "_" + std::to_string(n));
    sys::RemoveFile(problem_file::ExportPath(p.base));
}

// The side files were absent before (see BaseFree): the export made them.
bool Export(const SimConnection& connection, const std::string& base)
{
    const Bstr exportPath(problem_file::ExportPath(base));
    HRESULT hr = E_FAIL;
    if (connection.simhost) {
        hr = connection.simhost->ExportCaseFile(kExportProblemDefinition, exportPath.Get());
        sys::RemoveFile(problem_file::FortranSideFile(base));
        sys::RemoveFile(problem_file::HistorySideFile(base));
    } else if (connection.simEngine) {
        hr = connection.simEngine->ExportProblemFile(exportPath.Get(), 0);
    }
    return hr == S_OK;
}

void ShowFailure(const std::string& text)
{
    sys::ShowMessageBox(text, kFailureCaption, sys::MessageButtons::Ok, sys::MessageIcon::Warning);
}

}  // namespace

bool GenerateProblemDefinitionFile(const SimConnection& connection, const ClientMode& mode, CasePaths& paths,
                                   const std::string& path)
{
    Placement p = PlacementFor(connection, paths, path);
    if (!p.base.empty()) ChooseFreeBase(p, path);
    paths.vxpdfFolder = p.folder;
    paths.vxpdfPath = p.base.empty() ? std::string() : problem_file::TargetPath(p.base);
    // Without a folder and a name there is nowhere to put the file: an export to
    // a bare ".vxpdf" in whatever the current directory is would be lost.
    const bool exported = !p.base.empty() && Export(connection, p.base);
    if (!p.reservation.empty()) sys::RemoveFile(p.reservation);
    if (!exported) {
        ShowFailure(std::string(kFailureText) +
                    (mode.isFromTubewise ? "\nCheck the write permission for " + p.folder + sys::kPathSeparator
                                         : std::string(kNoCurvesText)));
        return false;
    }
    if (sys::FileSize(problem_file::ExportPath(p.base)) > 0) return true;
    ShowFailure(std::string(kFailureText) + kNoCurvesText);
    return false;
}

HRESULT EnsureProblemDefinitionFile(const SimConnection& connection, const ClientMode& mode, CasePaths& paths,
                                    PropertyLibrary& library)
{
    if (library.vxpdfReady) return S_OK;
    const bool generated = GenerateProblemDefinitionFile(connection, mode, paths, paths.caseFilePath);
    library.vxpdfReady = generated;
    return generated ? S_OK : HRESULT{-102};
}

HRESULT ConnectionUnavailable()
{
    sys::ShowMessageBox("Connection to QueryVireo is not available.!", "", sys::MessageButtons::Ok,
                        sys::MessageIcon::None);
    return E_FAIL;
}

void EnsureComponentList(CQueryVireo& session)
{
    if (session.extraction.componentCount <= 0) ReadComponentInfo(session.connection.tree, session.extraction);
}

HRESULT CalculationPrologue(CQueryVireo& session, bool simhostOptional)
{
    if (HRESULT hr = EnsureProblemDefinitionFile(session.connection, session.mode, session.paths, session.library);
        hr != S_OK)
        return hr;
    if (!session.connection.simhost && !simhostOptional) return ConnectionUnavailable();
    EnsureComponentList(session);
    return S_OK;
}

}  // namespace qv
