// Gathering a material stream: flash limits and phase settings from its Input,
// component mole flows from the first composition basis its results report.
#include <algorithm>
#include <numeric>

#include "composition_basis.h"
#include "qv/platform/ascii.h"
#include "qv/platform/system.h"
#include "qv/props/fluid_input.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/sim_tree.h"

namespace qv {
namespace {

// Selects the component constant that fills the volumes argument of ToMoleFlows. It is requested
// only when the composition basis is a standard-volume one.
constexpr QvInt kStandardLiquidVolume = 457;

// Both limits are overrides: a node that is absent, or a value that is zero, leaves what the
// bridge already holds. Normalizing comes last so that it sees the final pair, whichever source
// each came from.
void ReadFlashLimits(const SimTree& tree, ISimNode* input, CPropertyComputation& b)
{
    if (ComPtr<ISimNode> maxit = tree.FindNode(input, "MAXIT\\MIXED")) {
        if (std::int32_t n = tree.NodeInteger(maxit.Get()); n != 0) b.maxIterations = n;
    }
    if (ComPtr<ISimNode> tol = tree.FindNode(input, "TOL\\MIXED")) {
        const double t = tree.NodeNumber(tol.Get());
        if (t != 0.0 && !IsMissing(t)) b.tolerance = t;
    }
    b.NormalizeFlashLimits();
}

// The phase count must be settled before the free-water offset is added to it. NPHASE "2" with
// FREE_WATER "DIRTY" gives 2 + 20 = 22, and "3" with "YES" gives 13. A count other than 1, 2 or 3
// keeps the bridge's earlier code, and the offset then applies to that one.
void ReadPhaseSettings(const SimTree& tree, ISimNode* input, CPropertyComputation& b)
{
    auto text = [&](const char* path) {
        ComPtr<ISimNode> node = tree.FindNode(input, path);
        return ToUpper(tree.SimNodeRecordValue(node.Get()));
    };
    const std::string count = text("NPHASE\\MIXED");
    if (count == "1" || count == "2" || count == "3") b.phaseCode = count[0] - '0';
    const std::string water = text("FREE_WATER\\MIXED");
    // A code of 10 or more already carries a water offset, so the guard keeps 12 from becoming 22.
    if (b.phaseCode < 10 && water == "YES") b.phaseCode += 10;
    else if (b.phaseCode < 10 && water == "DIRTY") b.phaseCode += 20;
    const std::string phase = text("PHASE\\MIXED");
    // Set whatever the phase count is; any other text leaves singlePhase as it was.
    if (phase == "V") b.singlePhase = 1;
    else if (phase == "L") b.singlePhase = 2;
    else if (phase == "S") b.singlePhase = 3;
}

// A reported total replaces `total`; an absent one is no fault and is not logged.
void ReadTotalIfPresent(const SimTree& tree, ISimNode* results, const char* path, double& total)
{
    ComPtr<ISimNode> node = tree.FindNode(results, path);
    // An absent node is mapped to kMissing so that one test covers both cases. A reported 0 is a
    // real value and does replace the total.
    const double value = node ? tree.NodeNumber(node.Get()) : kMissing;
    if (!IsMissing(value)) total = value;
}

}  // namespace

// Failures after the flash limits are read leave the bridge partly updated, so its fields count as
// a gathered stream only when this returns true.
bool GatherStreamInput(const SimTree& tree, CPropertyComputation& b, const std::string& streamId)
{
    sys::PumpMessages();
    ComPtr<ISimNode> stream = tree.FindObjectNode(streamId, kStream);
    if (!EqualsNoCase(tree.SimNodeRecordType(stream.Get(), -1), "MATERIAL")) {
        WriteErrorLog(nullptr, kLogWarning, "%s is not a material stream.  Cannot perform flash calculations",
                      streamId.c_str());
        return false;
    }
    ComPtr<ISimNode> input = tree.FindNode(stream.Get(), "Input");
    if (!input) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Could not find Input node under Data\\Streams\\%s.  Cannot perform flash calculations",
                      streamId.c_str());
        return false;
    }
    ComPtr<ISimNode> results = tree.FindNode(stream.Get(), "Output\\STR_MAIN");
    // This is the one failure here that returns without writing to the log.
    if (!results) return false;
    ReadFlashLimits(tree, input.Get(), b);
    ReadPhaseSettings(tree, input.Get(), b);

    const gather::BasisFound basis = gather::FindCompositionBasis(tree, results.Get());
    if (!basis.node) {
        WriteErrorLog(nullptr, kLogWarning, "Stream %s does not have composition reported in moles/mass",
                      streamId.c_str());
        return false;
    }
    std::vector<double> values = gather::ComponentValues(tree, basis.node.Get(), *b.componentIds);
    // The weights land in b.componentValues, which the conversion at the end reads, so this call
    // must come before it.
    if (const QvInt status = gather::FetchMolecularWeights(b); status < 0) {
        if (status != kNotAvailable)
            WriteErrorLog(nullptr, kLogWarning,
                          "Error while calculating molecular weight.Cannot perform flash calculations");
        return false;
    }
    // Both totals are read before the conversion because standard-volume fractions are scaled by
    // them. If neither is reported, the totals already in the bridge are used.
    ReadTotalIfPresent(tree, results.Get(), "MOLEFLMX\\MIXED", b.totalMoleFlow);
    ReadTotalIfPresent(tree, results.Get(), "MASSFLMX\\MIXED", b.totalMassFlow);

    std::vector<double> volumes;
    if (gather::NeedsStandardVolumes(basis.basis)) {
        const QvInt status = b.FetchComponentConstants(kStandardLiquidVolume, volumes);
        // Unlike the weight fetch, this status has not been logged yet. It is tested ahead of the
        // general negative check so that it gets its own message.
        if (status == kNotAvailable) {
            WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
            return false;
        }
        if (status < 0) {
            WriteErrorLog(nullptr, kLogWarning,
                          "Error while calculating standard volumes. Cannot perform flash calculations");
            return false;
        }
    }
    // For example, volume fractions 0.5 and 0.5 with molar volumes 0.05 and 0.1 stand in the ratio
    // 10 to 5, so a total mole flow of 30 splits into 20 and 10.
    b.moleFlows =
        gather::ToMoleFlows(basis.basis, values, b.componentValues, volumes, b.totalMoleFlow, b.totalMassFlow);
    return true;
}

}  // namespace qv
