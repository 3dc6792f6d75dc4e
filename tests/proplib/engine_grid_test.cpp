// The engine against its recorded results on a grid of states (see
// grid/engine_grid.h): the same statuses and the same numbers to 1e-12
// relative. A change to the algorithms that keeps every result passes; one
// that moves a result shows the state and the size of the move.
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

TEST(EngineGrid, ResultsMatchTheRecordedEngine)
{
    const std::string recorded = Recorded();
    ASSERT_FALSE(recorded.empty()) << QV_ENGINE_GRID_FILE;
    const grid::GridComparison c = grid::CompareGrids(recorded, grid::EngineGridText(QV_DATA_DIR));
    for (const std::string& m : c.mismatches) ADD_FAILURE() << m;
    const struct {
        const char* what;
        const grid::Deviation& d;
    } kinds[] = {{"temperature", c.temperature},
                 {"pressure", c.pressure},
                 {"fractions", c.fractions},
                 {"enthalpy", c.enthalpy},
                 {"compositions", c.compositions}};
    for (const auto& k : kinds) EXPECT_LE(k.d.worst, 1e-12) << k.what << " at " << k.d.where;
}

}  // namespace
}  // namespace qv::proplib
