// Runs the block extractor over a small case text in the simulator stand-in,
// with the client's recording object as its data-extraction object, and keeps the
// error log lines written meanwhile. The error log goes to a private
// temporary folder (TMPDIR) while the harness lives, so tests running in
// parallel never share it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qv/tree/session.h"
#include "recording_sink.h"
#include "support/log_folder.h"

namespace qv::test {

class CaseHarness {
public:
    // Loads the case; loadErrors() is empty when it loaded.
    explicit CaseHarness(const std::string& caseText);
    ~CaseHarness();
    CaseHarness(const CaseHarness&) = delete;
    CaseHarness& operator=(const CaseHarness&) = delete;

    const std::string& loadErrors() const { return loadErrors_; }
    CQueryVireo& session() { return *session_; }

    // Extracts every block of the top level, or in named mode only `blockId`,
    // and returns the calls the client received.
    std::vector<std::string> Extract(const std::string& blockId = "");
    // Error log lines written since the harness was made.
    std::vector<std::string> LogLines() const;

private:
    LogFolder log_;
    std::unique_ptr<CQueryVireo> session_;
    qvclient::RecordingSink recorder_{{}, qvclient::ArgumentForms::Checked};
    std::string loadErrors_;
};

// Node and list objects of the stand-in alive in the process.
long LiveSimulatorReferences();

}  // namespace qv::test
