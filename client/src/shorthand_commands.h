// The calculation shorthands of `qvarnex`; each returns the process exit
// status (0: every calculation returned S_OK, 1: a call failed, 2: a bad
// command line). Commands and flags are described in docs/shorthand.md.
#pragma once

#include <string>
#include <vector>

namespace qvclient {

int RunCurve(const std::vector<std::string>& args);
int RunFlash(const std::vector<std::string>& args);
int RunMix(const std::vector<std::string>& args);
int RunCritical(const std::vector<std::string>& args);
int RunMolefrac(const std::vector<std::string>& args);
int RunOptions(const std::vector<std::string>& args);
int RunHcurve(const std::vector<std::string>& args);
int RunPsf(const std::vector<std::string>& args);

}  // namespace qvclient
