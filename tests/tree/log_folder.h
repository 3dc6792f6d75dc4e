// A private temporary folder for one test: TMPDIR points at it while the test
// runs, so every test writes its own QVERROR.LOG, starting afresh.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qv/tree/error_log.h"

namespace qv::test {

class LogFolder {
public:
    LogFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvtree-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        if (const char* old = std::getenv("TMPDIR")) savedTmpdir_ = old;
        setenv("TMPDIR", folder_.c_str(), 1);
        ResetErrorLog();
    }
    ~LogFolder()
    {
        if (savedTmpdir_.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", savedTmpdir_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        ResetErrorLog();
    }
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    const std::string& path() const { return folder_; }
    std::string LogFile() const { return folder_ + "/QVERROR.LOG"; }

    // The log's lines without their line feeds; none when there is no log.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(LogFile());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string folder_;
    std::string savedTmpdir_;
};

}  // namespace qv::test
