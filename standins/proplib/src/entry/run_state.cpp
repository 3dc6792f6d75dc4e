/*
 * Keeps the one active run in a static pointer that StartRun fills, ActiveRun and History read,
 * and EndRun empties. A start first ends any run still active, then opens the history, reads the
 * problem definition and only then makes the new run current, so a failed start leaves no active
 * run.
 */
#include "run_state.h"

#include <fstream>

#include "qv/problem_file/problem_definition.h"

namespace qv::proplib::entry {
namespace {

std::unique_ptr<Run>& Current()
{
    static std::unique_ptr<Run> run;
    return run;
}

void AppendLine(const std::string& path, const std::string& line)
{
    std::ofstream out(path, std::ios::app);
    out << line << '\n';
}

// The run name without any folder part: the run files stay in the work folder.
std::string BareRunName(const std::string& name)
{
    const std::size_t cut = name.find_last_of("/\\");
    const std::string bare = cut == std::string::npos ? name : name.substr(cut + 1);
    // "runs/case1" gives "case1"; "runs/" leaves nothing after the cut and falls back to "qvrun".
    return bare.empty() ? "qvrun" : bare;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    const char last = folder.back();
    // Adds a slash only where the folder lacks one: "out" and "out/" both give "out/case1".
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

void WriteReport(const Run& run, const std::string& pdfPath)
{
    std::ofstream out(run.reportPath, std::ios::trunc);
    out << "Problem definition " << pdfPath << '\n';
    out << "Components " << run.problem->Size() << '\n';
    for (const Component& c : run.problem->Components())
        out << "  " << c.id << "  MW " << c.mw << "  Tc " << c.tc << " K  Pc " << c.pc << " Pa  omega " << c.omega
            << (c.isWater ? "  (free water)" : "") << '\n';
}

}  // namespace

Run* ActiveRun() { return Current().get(); }

void History(const std::string& line)
{
    Run* run = ActiveRun();
    if (!run) return;
    AppendLine(run->historyPath, line);
    if (run->print) {
        const QvInt channel = 1, length = static_cast<QvInt>(line.size()), flags = 0;
        run->print(&channel, line.data(), &length, &flags);
    }
}

QvInt StartRun(const std::string& runName, const std::string& pdfPath, const std::string& workFolder,
               QvPrintRoutine print, QvInt versionCode)
{
    // Must come before the new files are truncated: a run of the same name would otherwise add its
    // closing lines to them.
    if (ActiveRun()) EndRun("Run ended by a new run");
    auto run = std::make_unique<Run>();
    const std::string base = Join(workFolder, BareRunName(runName));
    run->historyPath = base + ".his";
    run->reportPath = base + ".rep";
    run->terminationPath = base + ".trm";
    run->print = print;
    {
        std::ofstream his(run->historyPath, std::ios::trunc);
        his << "Run " << BareRunName(runName) << " version " << versionCode << '\n'
            << "Problem definition " << pdfPath << '\n';
        // The flush forces the header out, so a folder that cannot be written to is noticed before
        // the definition is read.
        if (!his.flush()) return kQvRunFolderUnusable;
    }
    // The temporary stream empties the file and closes it at once; later lines are appended.
    std::ofstream(run->terminationPath, std::ios::trunc);
    pdf::ProblemDefinition definition;
    std::string error;
    const pdf::ReadResult read = pdf::ReadProblemDefinition(pdfPath, definition, error);
    if (read != pdf::ReadResult::Ok) {
        // Written directly, since History drops lines while no run is active.
        AppendLine(run->historyPath, "ERROR: " + error);
        AppendLine(run->terminationPath, "Run not started: " + error);
        return read == pdf::ReadResult::CannotOpen ? kQvRunFileMissing : kQvRunFileMalformed;
    }
    run->problem = std::make_unique<Problem>(definition);
    WriteReport(*run, pdfPath);
    // Has to precede History, which finds the run through ActiveRun; the local pointer is null
    // from here on.
    Current() = std::move(run);
    History("Run started: " + std::to_string(ActiveRun()->problem->Size()) + " components");
    return kQvRunStarted;
}

void EndRun(const std::string& reason)
{
    Run* run = ActiveRun();
    if (!run) return;
    // History needs the run still active, so the reset comes last; it destroys the problem and
    // kept streams, and pointers taken from ActiveRun dangle afterwards.
    History("Run ended: " + reason);
    AppendLine(run->terminationPath, reason);
    Current().reset();
}

}  // namespace qv::proplib::entry
