// Composition bases of a stream's results and their conversion into component
// mole flows; fetching the component constants the conversions need.
#pragma once

#include <string>
#include <vector>

#include "qv/contracts/proplib_api.h"
#include "qv/contracts/sim_api.h"
#include "qv/platform/com_ptr.h"

namespace qv {
class SimTree;
class CPropertyComputation;
}  // namespace qv

namespace qv::gather {

enum class Basis { MoleFlow, MoleFraction, MassFlow, MassFraction, StdVolumeFlow, StdVolumeFraction };

struct BasisFound {
    Basis basis = Basis::MoleFlow;
    ComPtr<ISimNode> node;  // null when the stream reports no composition
};

// The first of MOLEFLOW, MOLEFRAC, MASSFLOW, MASSFRAC, VLSTD, VLSTDFR (each
// "\MIXED") found under the stream's STR_MAIN results.
BasisFound FindCompositionBasis(const SimTree& tree, ISimNode* results);
// The value of each component's child (0 when absent or missing), in order.
std::vector<double> ComponentValues(const SimTree& tree, ISimNode* basisNode,
                                    const std::vector<std::string>& componentIds);
bool NeedsStandardVolumes(Basis basis);
// Component mole flows from the basis values. Weights and volumes of 0 give 0.
// Standard-liquid-volume fractions become mole flows in proportion to
// fraction / molar standard volume, scaled to the total mole flow when there is
// one, else to the total mass flow, else left relative.
std::vector<double> ToMoleFlows(Basis basis, const std::vector<double>& values, const std::vector<double>& weights,
                                const std::vector<double>& volumes, double totalMoleFlow, double totalMassFlow);
// Molecular weights into the bridge's componentValues: the library status, or
// kNotAvailable (already logged) when the library lacks the entry point.
QvInt FetchMolecularWeights(CPropertyComputation& bridge);

}  // namespace qv::gather
