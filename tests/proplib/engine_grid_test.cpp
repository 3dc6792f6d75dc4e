// The engine against the results recorded before its algorithms were made
// faster (grid/engine_grid.txt, see grid/engine_grid.h): the same statuses
// everywhere, and the same numbers to within what the recorded engine itself
// could tell. That engine stopped its substitution at a step of 1e-12 in ln K
// (its compositions carry that, amplified near the critical point), its
// energy flashes at an enthalpy residual of 1e-9 relative, its P-V and T-V
// flashes at 1e-12 in T or ln P. The engine now converges further, so the
// results it gives are checked on their own as well: the equilibrium of every
// two-phase state to 1e-12 in ln f.
#include <gtest/gtest.h>

#include <fstream>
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

// The largest relative deviation from the recorded results by calculation.
double Allowed(const std::string& kind)
{
    if (kind == "PH" || kind == "PH-guess" || kind == "PH-liquid" || kind == "PH-vapour") return 3e-8;
    if (kind == "TP") return 1e-10;  // next to the critical point
    if (kind == "TH") return 1e-11;
    return 3e-12;  // saturation points and curves: the recorded steps of 1e-12
}

TEST(EngineGrid, ResultsMatchTheRecordedEngine)
{
    const std::string recorded = Recorded();
    ASSERT_FALSE(recorded.empty()) << QV_ENGINE_GRID_FILE;
    const std::string computed = grid::EngineGridText(QV_DATA_DIR);
    const grid::GridComparison c = grid::CompareGrids(recorded, computed);
    for (const std::string& m : c.mismatches) ADD_FAILURE() << m;
    for (const auto& [kind, d] : c.byKind) EXPECT_LE(d.worst, Allowed(kind)) << kind << " at " << d.where;
    for (const auto& [kind, d] : grid::EquilibriumResiduals(computed, QV_DATA_DIR))
        EXPECT_LE(d.worst, 1e-12) << kind << " at " << d.where;
}

}  // namespace
}  // namespace qv::proplib
