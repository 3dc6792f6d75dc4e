// The library's run: started by CALLSETJMP on a problem definition file, ended
// by CLOSEPDF (or CALLTERM / CALLABORT). One run per process, as the callers
// share it; the run files <work folder>/<run>.his (history), .rep (report) and
// .trm (termination) record it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qv/contracts/proplib_api.h"
#include "qv/proplib/problem.h"

namespace qv::proplib::entry {

// A stream kept by FILLSTRINFO for MIXSTREAMS.
struct KeptStream {
    std::string id;
    std::vector<double> moleFlows;     // kmol/s
    double t = 0.0, p = 0.0, h = 0.0;  // K, Pa, J/kg
};

struct Run {
    std::unique_ptr<Problem> problem;
    std::string historyPath, reportPath, terminationPath;
    QvPrintRoutine print = nullptr;
    std::vector<KeptStream> kept;
};

// The active run, null before CALLSETJMP succeeded and after it ended.
Run* ActiveRun();

QvInt StartRun(const std::string& runName, const std::string& pdfPath, const std::string& workFolder,
               QvPrintRoutine print, QvInt versionCode);
// Ends the run, writing `reason` to the termination file.
void EndRun(const std::string& reason);

// Appends a line to the active run's history (and hands it to the print routine).
void History(const std::string& line);

}  // namespace qv::proplib::entry
