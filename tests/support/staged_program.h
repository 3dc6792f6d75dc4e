// The staged qvarnex program run as a user runs it: installed with
// `qvarnex register --registry` into a registry file of the test's own folder
// (on Windows `qvarnex register` into the system registry), a folder which is
// also the program's working folder and temporary folder (and so holds its
// own error log). The tests skip while the program is not built.
// Every run is checked for file safety (support/file_safety.h): a file the run
// may not touch that appears, changes or vanishes fails the test.
#pragma once

#include <string>

#include "support/temp_folder.h"

namespace qv::test {

class StagedProgramTest : public TempFolderTest {
protected:
    void SetUp() override;

    // Runs `qvarnex ARGUMENTS` with `input` on stdin and QVARNEX_REGISTRY
    // naming `registry`; stdout in `output`, stderr in `errors`. The exit
    // status, -1 when the program did not exit by itself.
    int Run(const std::string& arguments, const std::string& input = {});

    // `registryOption` is "--registry <registry>", empty on Windows (no
    // registry file there).
    std::string registry, registryOption, output, errors;
    // Words run before the program, such as a command that runs it as
    // another user; empty by default (POSIX only).
    std::string launcher;
};

}  // namespace qv::test
