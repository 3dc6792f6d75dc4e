// The install step: registers the server module and the simulator stand-in of
// a stage folder and writes the simulator's installation values vxtop, mmtop
// and mmcommontop (the engine folder, with the property library, is
// <vxtop>/xeq); unregistering undoes both.
#pragma once

#include <string>
#include <vector>

namespace qvclient {

struct Installation {
    std::string stageDir;  // holds bin/, sim/, xeq/
};

// Registers (or unregisters) and returns the lines to report; false with the
// reason in `report` when a step failed.
bool Register(const Installation& installation, std::vector<std::string>& report);
bool Unregister(const Installation& installation, std::vector<std::string>& report);

// The stage folder of a program at <stage>/bin/<program>.
std::string StageDirOfProgram(const std::string& programPath);

}  // namespace qvclient
