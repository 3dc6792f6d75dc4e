// A stream's calculation inputs kept between calculations
// (CPropertyComputation::PrepareStream). Gathering a stream,
// applying its property options and reading its valid phases take some forty
// reads of the simulator's tree; the next calculation on the stream takes what
// they left in the bridge instead while the case is as it was then: the same
// run time stamp, no input changed since that run (Data's needs-run bit), the
// same library run, no options imposed by the client, and nothing logged
// while preparing it. Process-wide, like the library run.
#pragma once

#include <cstdint>
#include <string>

#include "qv/props/property_computation.h"
#include "qv/tree/session.h"

namespace qv {

CaseState ReadCaseState(const SimTree& tree, const CasePaths& paths);

// The simulation options (MAXIT, TOL under Data\Setup\Sim-Options\Input) the
// bridge starts from, read once per case state of each session's connection.
void SimulationOptions(const SimConnection& connection, const CaseState& state, QvInt& maxIterations,
                       double& tolerance);

// Drops what is kept: the library run ended or a session object was destroyed.
void ForgetPreparedStreams();

}  // namespace qv
