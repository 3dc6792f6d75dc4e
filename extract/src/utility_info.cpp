/*
 * Sends utilities to the data-extraction object with their end states, prices and heat-transfer
 * properties. If usedUtilities has entries, only those are sent; otherwise the whole list under
 * Data\Utilities is walked. Both ways record in sentUtilities what has been handled, so a later
 * run with the same ExtractionState skips it. For one utility the main record goes out first, and
 * the property calls then refer to it by name.
 */
#include "qv/extract/utility_info.h"

#include <array>
#include <string_view>

#include "qv/extract/sink.h"
#include "qv/platform/system.h"
#include "tree_reads.h"

namespace qv {

using extract::EqualsNoCase;

namespace {

// Utility types whose ends carry a vapour fraction and a phase.
constexpr std::array<std::string_view, 4> kPhaseTypes = {"GENERAL", "REFRIGERATION", "WATER", "STEAM"};

bool HasPhases(const std::string& type)
{
    for (std::string_view t : kPhaseTypes)
        if (EqualsNoCase(type, t)) return true;
    return false;
}

bool Positive(double v) { return v > 0.0 && !IsMissing(v); }

}  // namespace

// At a fraction of exactly 0 the subcooling decides: 5 gives L, 0 gives LV and a negative value
// gives an empty text. At exactly 1 the superheat decides between V and LV in the same way. The
// comparisons have no tolerance, so 0.999 is LV whatever the superheat is.
std::string UtilityPhase(double vapourFraction, double subcooling, double superheat)
{
    if (vapourFraction == 0.0) return Positive(subcooling) ? "L" : subcooling == 0.0 ? "LV" : "";
    if (vapourFraction == 1.0) return Positive(superheat) ? "V" : superheat == 0.0 ? "LV" : "";
    if (vapourFraction > 0.0 && vapourFraction < 1.0) return "LV";
    return "";
}

CUtilityInfo::CUtilityInfo(const SimTree& tree, ExtractionState& extraction, DispatchDriver& sink)
    : tree_(tree), extraction_(extraction), sink_(sink), held_(tree)
{
    utilitiesNode_ = tree_.FindNode("Data\\Utilities");
}

int CUtilityInfo::ExtractUtilities()
{
    if (!extraction_.usedUtilities.Empty()) {
        for (const auto& [key, value] : extraction_.usedUtilities.Snapshot()) {
            // The key answers whether the utility was handled before, while the value is the id
            // looked up in the tree. An entry without a value is skipped and not recorded.
            if (value.empty() || extraction_.sentUtilities.Contains(key)) continue;
            ExtractUtility(value);
            // Recorded whatever ExtractUtility returned, so a utility without a node or type is
            // not tried again.
            extraction_.sentUtilities.Insert(key, value);
        }
        return 1;
    }
    tree_.ForEachChild(utilitiesNode_.Get(), [&](TreeChild& utility) {
        sys::PumpMessages();
        if (!utility.node()) return;
        const std::string& name = utility.name();
        if (extraction_.sentUtilities.Contains(name)) return;
        ExtractUtility(name, utility.node());
        extraction_.sentUtilities.Add(name);
    });
    return 1;
}

bool CUtilityInfo::ExtractUtility(const std::string& utilityId) { return ExtractUtility(utilityId, nullptr); }

// Returns false only for a utility that exists but has no type. One that is not found counts as
// done and gives true, with nothing sent.
bool CUtilityInfo::ExtractUtility(const std::string& utilityId, ISimNode* held)
{
    const SimTree& tree = tree_;
    const HeldNodes scope(tree);
    const ComPtr<ISimNode> utility = held ? ComPtr<ISimNode>::Share(held) : tree.Child(utilitiesNode_.Get(), utilityId);
    if (!utility) return true;
    ISimNode* node = utility.Get();
    const std::string fullName =
        extract::FullNameAttribute(SimTree::ReadFullName(node), utilityId, "Could not get the full utility name.");
    const std::string type = tree.Text(node, "Output\\UTIL_TYPE");
    if (type.empty()) return false;

    auto output = [&](const char* variable) { return tree.NodeNumberAt(node, std::string("Output\\") + variable); };
    sink::Utility u;
    u.name = fullName;
    u.type = type;
    u.inlet.temperature = output("UTL_IN_TEMP");
    u.inlet.pressure = output("UTL_IN_PRES");
    u.outlet.temperature = output("UTL_OUT_TEMP");
    u.outlet.pressure = output("UTL_OUT_PRES");
    u.heatingCoolingValue = output("UTL_HCOOL");
    u.energyPrice = output("ENERGY_PRICE");
    // The choice rests on the unit category of the energy price, not on the utility type: category
    // 0 replaces the price with ELEC_PRICE.
    if (tree.NodeUnitCategory(node, "Output\\ENERGY_PRICE") == 0) u.energyPrice = output("ELEC_PRICE");
    u.massPrice = output("MASS_PRICE");

    const bool electricity = EqualsNoCase(type, "ELECTRICITY");
    // Input is left unread for electricity, whose properties are never sent because the method
    // returns right after AddUtility.
    ComPtr<ISimNode> input = electricity ? nullptr : tree.FindNode(node, "Input");
    auto inputNumber = [&](const char* variable) { return tree.NodeNumberAt(input.Get(), variable); };
    // The initialisers are matched to the members by position. Five of them are doubles, so
    // swapping two would still compile and would send the values under the wrong property.
    struct {
        std::string option;
        double htc, viscosity, conductivity, density, minApproach;
    } props{input ? tree.SimNodeRecordValue(input.Get(), "OPT_ENE_ANAL") : std::string(),
            inputNumber("HTC"),
            inputNumber("VISCOSITY"),
            inputNumber("CONDUCTIVITY"),
            inputNumber("DENSITY"),
            inputNumber("MIN_TAPP")};
    if (!electricity && HasPhases(type)) {
        u.inlet.vapourFraction = output("UTL_IN_VFRAC");
        u.outlet.vapourFraction = output("UTL_OUT_VFRAC");
        const double subIn = output("UTL_DEGSUB_IN"), supIn = output("UTL_DEGSUP_IN");
        const double subOut = output("UTL_DEGSUB_OUT"), supOut = output("UTL_DEGSUP_OUT");
        // The entered fraction stands in for a missing result, and must do so before the phase is
        // worked out: with no output, an entered 1 and a superheat of 10 the inlet becomes V.
        if (IsMissing(u.inlet.vapourFraction)) u.inlet.vapourFraction = inputNumber("VFRAC");
        if (IsMissing(u.outlet.vapourFraction)) u.outlet.vapourFraction = inputNumber("VFRAC_OUT");
        u.inlet.phase = UtilityPhase(u.inlet.vapourFraction, subIn, supIn);
        u.outlet.phase = UtilityPhase(u.outlet.vapourFraction, subOut, supOut);
    }
    // Sent before the properties, which name the utility by the same full name.
    sink::AddUtility(sink_, u);
    if (electricity) return true;

    sink::SetUtilityProperties(sink_, fullName, props.option, props.htc, props.viscosity, props.conductivity,
                               props.density);
    sink::SetUtilityMinApproach(sink_, fullName, props.minApproach);
    return true;
}

}  // namespace qv
