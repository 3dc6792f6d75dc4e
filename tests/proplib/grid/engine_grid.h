// A fixed grid of engine calculations (temperature-pressure, energy and
// vapour-fraction flashes, curves, free water; Peng-Robinson, SRK and the ideal
// method; 2 to 20 components; states next to the critical point), written as
// text with every number in full precision. The recorded text of an earlier
// engine is the reference a faster engine must reproduce.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qv::proplib::grid {

// One line per state: "label | status | T P V W H | x... | y...". The data
// folder holds the component databank.
std::string EngineGridText(const std::string& dataFolder);

// The largest relative deviation of one kind of value between two grids.
struct Deviation {
    double worst = 0.0;
    std::string where;  // label of the state with the worst value
};

// Residual of an equilibrium (max |ln f_L - ln f_V|) up to which the phase
// compositions of a recorded state are taken as converged.
inline constexpr double kResidual = 1e-12;

struct GridComparison {
    std::vector<std::string> mismatches;  // labels or statuses that differ, counts of values that differ
    Deviation temperature, pressure, fractions, enthalpy, compositions;
    Deviation unconvergedCompositions;        // of the recorded states whose equilibrium residual exceeds kResidual
    std::map<std::string, Deviation> byKind;  // the largest of any value, by calculation ("TP", "PH", "curve", ...)
    std::map<std::string, double> byState;    // the largest of any value, by state
    double Worst() const;
};

// Relative deviations: T and P against their values, the vapour and water
// fractions against 1 (they are fractions of the feed), H against the larger
// of |H| and R T, mole fractions against their values (kept apart for the
// recorded states whose residual in referenceResiduals exceeds kResidual).
// "Not converged" and "no solution" count as the same status.
GridComparison CompareGrids(const std::string& reference, const std::string& computed,
                            const std::map<std::string, double>& referenceResiduals);

// The residual of the equilibrium, max_i |ln x_i phi_L,i - ln y_i phi_V,i|, of
// each state of a grid text with two phases or an incipient one (the fluids
// without free water), and the largest by calculation.
std::map<std::string, double> EquilibriumResidualByState(const std::string& text, const std::string& dataFolder);
std::map<std::string, Deviation> EquilibriumResiduals(const std::string& text, const std::string& dataFolder);

}  // namespace qv::proplib::grid
