// engine_grid record DATA-FOLDER OUT-FILE: writes the grid as this engine computes it.
// engine_grid compare REFERENCE-FILE OTHER-FILE: prints the largest deviations
// ("unconverged": compositions of reference states whose equilibrium residual
// exceeds 1e-12, from the databank the tool was built with).
// engine_grid residuals DATA-FOLDER FILE: the largest equilibrium residuals of its two-phase states.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine_grid.h"

namespace {

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Print(const char* what, const qv::proplib::grid::Deviation& d)
{
    std::printf("%-13s %.3g  %s\n", what, d.worst, d.where.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc == 4 ? argv[1] : "";
    if (verb == "record") {
        std::ofstream(argv[3], std::ios::binary) << qv::proplib::grid::EngineGridText(argv[2]);
        return 0;
    }
    if (verb == "compare") {
        const std::string reference = ReadFile(argv[2]);
        const auto c = qv::proplib::grid::CompareGrids(
            reference, ReadFile(argv[3]), qv::proplib::grid::EquilibriumResidualByState(reference, QV_DATA_DIR));
        for (const std::string& m : c.mismatches) std::printf("differs: %s\n", m.c_str());
        Print("temperature", c.temperature);
        Print("pressure", c.pressure);
        Print("fractions", c.fractions);
        Print("enthalpy", c.enthalpy);
        Print("compositions", c.compositions);
        Print("unconverged", c.unconvergedCompositions);
        for (const auto& [kind, d] : c.byKind) Print(kind.c_str(), d);
        return c.mismatches.empty() ? 0 : 1;
    }
    if (verb == "residuals") {
        for (const auto& [kind, d] : qv::proplib::grid::EquilibriumResiduals(ReadFile(argv[3]), argv[2]))
            Print(kind.c_str(), d);
        return 0;
    }
    std::fprintf(
        stderr,
        "usage: engine_grid record DATA-FOLDER OUT-FILE | compare REFERENCE OTHER | residuals DATA-FOLDER FILE\n");
    return 2;
}
