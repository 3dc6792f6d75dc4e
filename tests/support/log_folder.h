// A private temporary folder for one test: TMPDIR (TMP on Windows) points at it while the
// object lives, so every test writes its own QVERROR.LOG, starting afresh.
// Header-only; its users link qv_tree for the error log.
#pragma once

#include <string>
#include <vector>

#include "qv/tree/error_log.h"
#include "support/temp_folder.h"
#include "support/text_files.h"

namespace qv::test {

class LogFolder {
public:
    LogFolder() { ResetErrorLog(); }
    ~LogFolder() { ResetErrorLog(); }
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    const std::string& path() const { return folder_.path(); }
    std::string LogFile() const { return path() + "/QVERROR.LOG"; }

    // The log's lines without their line feeds; none when there is no log.
    std::vector<std::string> LogLines() const { return ReadAllLines(LogFile()); }

private:
    TempFolder folder_{"qvlog"};
    EnvironmentOverride tmpdir_{"TMPDIR", folder_.path()};
#ifdef _WIN32
    EnvironmentOverride tmp_{"TMP", folder_.path()};  // the system's temporary folder
#endif
};

}  // namespace qv::test
