/*
 * Turns a stream composition, in whichever basis the simulator reports it, into mole flows per
 * component. The basis found first also supplies the node from which the component values are
 * read; the conversion then combines those values with molecular weights, standard volumes or
 * stream totals as the basis requires. All per-component vectors share the order of the component
 * ids. A missing component value or a zero divisor gives zero.
 */
#include "composition_basis.h"

#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/sim_tree.h"

namespace qv::gather {
namespace {

struct BasisName {
    Basis basis;
    const char* path;
};

// The order is the priority: the first path present wins, so a mole flow is taken even when mass
// flows are reported too.
constexpr BasisName kBases[] = {
    {Basis::MoleFlow, "MOLEFLOW\\MIXED"},   {Basis::MoleFraction, "MOLEFRAC\\MIXED"},
    {Basis::MassFlow, "MASSFLOW\\MIXED"},   {Basis::MassFraction, "MASSFRAC\\MIXED"},
    {Basis::StdVolumeFlow, "VLSTD\\MIXED"}, {Basis::StdVolumeFraction, "VLSTDFR\\MIXED"},
};

constexpr QvInt kMolecularWeight = 306;

double Ratio(double value, double divisor) { return divisor == 0.0 ? 0.0 : value / divisor; }

// Dividing volume fractions by volumes gives relative moles, which are then scaled to a stream
// total. Fractions 0.5 and 0.5 with volumes 0.1 and 0.05 give 5 and 10; a total mole flow of 30
// scales them by 30 / 15 to 10 and 20.
std::vector<double> FromStdVolumeFractions(const std::vector<double>& fractions, const std::vector<double>& weights,
                                           const std::vector<double>& volumes, double totalMole, double totalMass)
{
    std::vector<double> relative(fractions.size());
    double moles = 0.0, mass = 0.0;
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        relative[i] = Ratio(fractions[i], volumes[i]);
        moles += relative[i];
        mass += relative[i] * weights[i];
    }
    double scale = 1.0;
    // The mole total takes precedence over the mass total. If neither is positive and known, the
    // relative moles are returned unscaled.
    if (totalMole > 0.0 && !IsMissing(totalMole)) scale = Ratio(totalMole, moles);
    else if (totalMass > 0.0 && !IsMissing(totalMass)) scale = Ratio(totalMass, mass);
    for (double& r : relative) r *= scale;
    return relative;
}

}  // namespace

BasisFound FindCompositionBasis(const SimTree& tree, ISimNode* results)
{
    for (const BasisName& b : kBases)
        if (ComPtr<ISimNode> node = tree.FindNode(results, b.path)) return {b.basis, std::move(node)};
    return {};
}

std::vector<double> ComponentValues(const SimTree& tree, ISimNode* basisNode,
                                    const std::vector<std::string>& componentIds)
{
    std::vector<double> values;
    values.reserve(componentIds.size());
    ComPtr<ISimNodeList> children = tree.Children(basisNode);
    for (const std::string& id : componentIds) {
        const double v = children ? tree.NodeNumber(tree.NodeItem(children.Get(), id).Get()) : kMissing;
        values.push_back(IsMissing(v) ? 0.0 : v);
    }
    return values;
}

bool NeedsStandardVolumes(Basis basis) { return basis == Basis::StdVolumeFlow || basis == Basis::StdVolumeFraction; }

// Weights and volumes are indexed without a length check, so those the basis uses must be as long
// as values. Only the fraction bases use the totals.
std::vector<double> ToMoleFlows(Basis basis, const std::vector<double>& values, const std::vector<double>& weights,
                                const std::vector<double>& volumes, double totalMoleFlow, double totalMassFlow)
{
    if (basis == Basis::StdVolumeFraction)
        return FromStdVolumeFractions(values, weights, volumes, totalMoleFlow, totalMassFlow);
    std::vector<double> flows(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        switch (basis) {
            case Basis::MoleFlow:
                flows[i] = values[i];
                break;
            case Basis::MoleFraction:
                flows[i] = values[i] * totalMoleFlow;
                break;
            case Basis::MassFlow:
                flows[i] = Ratio(values[i], weights[i]);
                break;
            case Basis::MassFraction:
                flows[i] = Ratio(totalMassFlow * values[i], weights[i]);
                break;
            case Basis::StdVolumeFlow:
                flows[i] = Ratio(values[i], volumes[i]);
                break;
            // Handled before the loop, because its scale needs the sum over all components.
            case Basis::StdVolumeFraction:
                break;
        }
    }
    return flows;
}

// Leaves the weights in the bridge's componentValues. Only kNotAvailable is logged here; other
// statuses reach the caller without a message.
QvInt FetchMolecularWeights(CPropertyComputation& bridge)
{
    const QvInt status = bridge.FetchComponentConstants(kMolecularWeight, bridge.componentValues);
    if (status == kNotAvailable) WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
    return status;
}

}  // namespace qv::gather
