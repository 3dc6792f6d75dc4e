// Curve files (".psf") for one side of a block, written by the library into the
// case folder under a free name.
#include <algorithm>

#include "argument_checks.h"
#include "packing.h"
#include "qv/platform/ascii.h"
#include "qv/platform/system.h"
#include "qv/props/calculations.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/file_tests.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

constexpr std::size_t kBaseLimit = 256;
constexpr std::size_t kStreamNameWidth = 40;

struct StatusText {
    QvInt status;
    const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {-1, "Duty is 0."},
    {-2, "Flash at inlet or outlet failed."},
    {-3, "This block type is not defined to be extracted."},
    {-4, "Error found for utility stream."},
    {-7, "Both sides are cooled down. "},
    {-8, "Both sides are heated up."},
};

// The file name the client gives may not leave the case folder (nor be cut
// short by a NUL).
bool NameStaysInFolder(const std::string& name)
{
    return name.find("..") == std::string::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

// Usable: absent, or writable and openable for writing (only a denied access
// makes a file unusable; a file another program holds is still taken). The
// case file itself is never taken, whatever it is called.
bool CandidateUsable(const std::string& path, const std::string& casePath)
{
    if (!sys::PathExists(path)) return true;
    return !sys::SameFile(path, casePath) && FileWritable(path) &&
           sys::TryOpenExclusiveWrite(path, false) != sys::OpenResult::AccessDenied;
}

std::string FreeCurveFileName(const std::string& base, const std::string& casePath)
{
    std::string candidate = base + ".psf";
    for (int n = 1; !CandidateUsable(candidate, casePath); ++n) candidate = base + "_" + std::to_string(n) + ".psf";
    return candidate;
}

struct PackedName {
    std::vector<QvInt> words;
    QvInt count() const { return static_cast<QvInt>(words.size()); }
};

bool PackAtOwnLength(CPropertyComputation& b, const std::string& text, PackedName& packed)
{
    const std::string trimmed = calc::TrimBlanks(text);
    return calc::PackText(b, trimmed, trimmed.size(), packed.words);
}

// The stream names as a table: each trimmed, padded to the longest (at most 40
// characters) and packed into the same number of words.
bool PackNameTable(CPropertyComputation& b, const std::vector<std::string>& names, std::vector<QvInt>& table,
                   QvInt& wordsPerName)
{
    std::size_t width = 0;
    for (const std::string& n : names) width = std::max(width, std::min(calc::TrimBlanks(n).size(), kStreamNameWidth));
    wordsPerName = static_cast<QvInt>((width + 3) / 4);
    for (const std::string& n : names) {
        std::vector<QvInt> words;
        if (!calc::PackText(b, calc::TrimBlanks(n), width, words)) return false;
        table.insert(table.end(), words.begin(), words.end());
    }
    return true;
}

struct ProgramFlags {
    QvInt target = 0, hotTube = 0;
};

ProgramFlags FlagsFor(const BlockCurveRequest& r)
{
    ProgramFlags flags;
    const std::string program = r.targetProgram ? r.targetProgram() : std::string();
    if (!EqualsNoCase(std::string_view(program).substr(0, std::min<std::size_t>(4, program.size())), "FANX"))
        return flags;
    flags.target = flags.hotTube = 1;
    if (EqualsNoCase(r.blockType, "XCHG") && r.hotSideLocation && EqualsNoCase(r.hotSideLocation(r.blockName), "SHELL"))
        flags.hotTube = 0;
    return flags;
}

void ShowStatus(QvInt status)
{
    std::string text;
    for (const StatusText& s : kStatusTexts)
        if (s.status == status) text = s.text;
    sys::ShowMessageBox(text + " PSF is not generated!", "Generating PSF", sys::MessageButtons::Ok,
                        sys::MessageIcon::Warning);
}

int WriteCurveFile(CPropertyComputation& b, const BlockCurveRequest& r, const std::string& path)
{
    PackedName file, block, type, heater, pa, strip;
    std::vector<QvInt> table;
    QvInt wordsPerName = 0;
    const std::vector<std::string> streams(r.psfNames.begin() + 1, r.psfNames.end());
    if (!calc::PackText(b, path, path.size(), file.words) || !PackNameTable(b, streams, table, wordsPerName) ||
        !PackAtOwnLength(b, r.blockName, block) || !PackAtOwnLength(b, r.blockType, type) ||
        !PackAtOwnLength(b, r.heaterType, heater) || !PackAtOwnLength(b, r.paName, pa) ||
        !PackAtOwnLength(b, r.stripName, strip))
        return kNotAvailable;
    const ProgramFlags flags = FlagsFor(r);
    if (!b.library().DOBLOCKPSF) {
        WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
        return kNotAvailable;
    }
    const std::size_t n = static_cast<std::size_t>(std::max(r.side, 0));
    std::vector<QvInt> nPres(n), nPoints(n);
    for (std::size_t i = 0; i < n; ++i) {
        nPres[i] = r.nPres ? r.nPres[i] : 0;
        nPoints[i] = r.nPoints ? r.nPoints[i] : 0;
    }
    const QvInt side = r.side, stage = r.stageNo, column = r.columnNo, utilSide = r.utilSide;
    const QvInt fileCount = file.count(), blockCount = block.count(), typeCount = type.count(),
                heaterCount = heater.count(), paCount = pa.count(), stripCount = strip.count();
    QvInt status = 0;
    b.library().DOBLOCKPSF(block.words.data(), &blockCount, type.words.data(), &typeCount, heater.words.data(),
                           &heaterCount, &side, &stage, pa.words.data(), &paCount, strip.words.data(), &stripCount,
                           &column, r.tempHiLow, nPres.data(), r.pressure, nPoints.data(), r.tempInOut, r.presInOut,
                           &utilSide, &r.duty, file.words.data(), &fileCount, table.data(), &wordsPerName, &status,
                           &flags.target, &flags.hotTube);
    if (status < 0) {
        ShowStatus(status);
        return E_FAIL;
    }
    return 0;
}

}  // namespace

HRESULT doCurve(CQueryVireo& session, const BlockCurveRequest& request, std::string& fileName)
{
    fileName.clear();
    if (!calc::ArgumentCheck("doCurve").CurveFile(request).ok()) return E_INVALIDARG;
    if (!session.library.vxpdfReady) {
        const bool generated =
            session.connection.simhost &&
            GenerateProblemDefinitionFile(session.connection, session.mode, session.paths, session.paths.caseFilePath);
        session.library.vxpdfReady = generated;
        if (!generated) return -102;
    }
    if (request.psfNames.size() != static_cast<std::size_t>(std::max(request.side, 0)) + 1) return E_INVALIDARG;
    if (!NameStaysInFolder(request.psfNames[0])) {
        WriteErrorLog(&session, kLogWarning, "Curve file name %s may not leave the case folder",
                      request.psfNames[0].c_str());
        return E_INVALIDARG;
    }
    // A session attached under a bare case name knows no case folder: the file
    // would land in the root folder.
    if (session.paths.caseFolder.empty()) {
        WriteErrorLog(&session, kLogWarning, "No case folder to write the curve file %s into",
                      request.psfNames[0].c_str());
        return E_FAIL;
    }
    const std::string base = session.paths.caseFolder + sys::kPathSeparator + request.psfNames[0];
    CPropertyComputation bridge(session);
    if (bridge.EnsureLibraryReady() != kLibraryReady) return E_FAIL;
    // A longer name is refused rather than cut: the cut could end anywhere in
    // the folder and put the file into another one.
    if (base.size() > kBaseLimit) {
        WriteErrorLog(&session, kLogWarning, "The curve file name %s is longer than %d characters", base.c_str(),
                      static_cast<int>(kBaseLimit));
        return E_FAIL;
    }
    const std::string path = FreeCurveFileName(base, session.paths.caseFilePath);
    if (WriteCurveFile(bridge, request, path) != 0) return E_FAIL;
    fileName = path;
    return S_OK;
}

}  // namespace qv
