// The engine against the results recorded before its algorithms were made
// faster (grid/engine_grid.txt, see grid/engine_grid.h): the same statuses
// everywhere, and the same numbers to within what the recorded engine itself
// could tell. That engine stopped its substitution at a step of 1e-12 in ln K
// (its compositions carry that, amplified near the critical point), its
// energy flashes at an enthalpy residual of 1e-9 relative, its P-V and T-V
// flashes at 1e-12 in T or ln P but with the incipient phase's composition
// short of equilibrium (those compositions are not compared). The engine now
// converges further, so its results are checked on their own as well: the
// equilibrium of every state with two phases or an incipient one to 1e-12 in ln f.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine_grid.h"

namespace qv::proplib {
namespace {

std::string Recorded()
{
    std::ifstream in(QV_ENGINE_GRID_FILE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The largest relative deviation from the recorded result of a state.
double Allowed(const std::string& label)
{
    const std::string kind = label.substr(label.find(' ') + 1, 2);
    if (kind == "PH") return 3e-8;
    // The ideal method's liquid enthalpy has the vapour-pressure slope as a
    // difference quotient: one rounding step of T moves it by 1e-10.
    if (label.find("IDEAL") != std::string::npos) return 2e-9;
    if (kind == "TP" && label.find("TP-") == std::string::npos) return 1e-10;  // next to the critical point
    if (kind == "TH") return 1e-11;
    return 3e-12;  // saturation points and curves: the recorded steps of 1e-12
}

TEST(EngineGrid, ResultsMatchTheRecordedEngine)
{
    const std::string recorded = Recorded();
    ASSERT_FALSE(recorded.empty()) << QV_ENGINE_GRID_FILE;
    const std::string computed = grid::EngineGridText(QV_DATA_DIR);
    const std::map<std::string, double> recordedResiduals = grid::EquilibriumResidualByState(recorded, QV_DATA_DIR);
    const grid::GridComparison c = grid::CompareGrids(recorded, computed, recordedResiduals);
    for (const std::string& m : c.mismatches) ADD_FAILURE() << m;
    // A recorded state short of equilibrium by r is uncertain by about r.
    for (const auto& [label, deviation] : c.byState) {
        const auto residual = recordedResiduals.find(label);
        const double r = residual == recordedResiduals.end() ? 0.0 : residual->second;
        EXPECT_LE(deviation, std::max(Allowed(label), r)) << label;
    }
    for (const auto& [kind, d] : grid::EquilibriumResiduals(computed, QV_DATA_DIR))
        EXPECT_LE(d.worst, 1e-12) << kind << " at " << d.where;
}

}  // namespace
}  // namespace qv::proplib
