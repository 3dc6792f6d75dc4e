// The valid-phase code of a stream or block, from its phase count, its phase
// (for one-phase objects) and its free-water setting.
#include "qv/platform/ascii.h"
#include "qv/props/property_options.h"
#include "qv/tree/error_log.h"
#include "qv/tree/sim_tree.h"

namespace qv {
namespace {

// The defaults describe a two-phase object; the readers below overwrite only what they find.
struct PhaseData {
    int phaseCount = 2;
    std::string phase;
    std::string freeWater;
};

// Comparisons use upper-case copies, so the case of the stored text does not matter. As an
// example, count 3 with "dirty" gives "V-L-D", and count 1 with phase "l" and no water gives "L".
std::string CodeFor(const PhaseData& d)
{
    const std::string phase = ToUpper(d.phase);
    const std::string water = ToUpper(d.freeWater);
    switch (d.phaseCount) {
        case 1: {
            std::string code = (phase == "V" || phase == "L" || phase == "S") ? phase : "";
            // Free water outranks the phase: "YES" gives "W" even when the phase is "V".
            return water == "YES" ? "W" : code;
        }
        case 3:
            // Any other setting, "NO" and empty included, means a second liquid phase.
            return water == "YES" ? "V-L-W" : water == "DIRTY" ? "V-L-D" : "V-L-L";
        default:
            // With two phases only an explicit "NO" gives "V-L"; an unset or unknown setting gives
            // an empty code.
            return water == "NO" ? "V-L" : water == "YES" ? "V-L-W" : water == "DIRTY" ? "V-L-D" : "";
    }
}

// Stream phase data lives under Input with one child per substream.
bool StreamPhaseData(const SimTree& tree, const std::string& id, PhaseData& d)
{
    const std::string path = SimTree::ObjectPath(id, kStream);
    ComPtr<ISimNode> input = path.empty() ? nullptr : tree.FindNode(path + "\\Input");
    if (!input) return false;
    ComPtr<ISimNode> count = tree.FindNode(input.Get(), "NPHASE\\MIXED");
    if (!count) return false;
    const std::string text = tree.SimNodeRecordValue(count.Get());
    // Decided by the first character alone; other text, an empty one included, counts as two
    // phases.
    d.phaseCount = text.starts_with('1') ? 1 : text.starts_with('3') ? 3 : 2;
    // CodeFor uses the phase only for a count of 1, so it is read only then. The temporary ComPtr
    // lives until the end of the full expression, which keeps the raw pointer valid during the
    // call.
    if (d.phaseCount == 1) d.phase = tree.SimNodeRecordValue(tree.FindNode(input.Get(), "PHASE\\MIXED").Get());
    d.freeWater = tree.SimNodeRecordValue(tree.FindNode(input.Get(), "FREE_WATER\\MIXED").Get());
    return true;
}

bool BlockPhaseData(const SimTree& tree, const std::string& id, PhaseData& d)
{
    ComPtr<ISimNode> block = tree.FindObjectNode(id, kBlock);
    if (!block) return false;
    const std::string type = ToUpper(tree.SimNodeRecordType(block.Get(), -1));
    ComPtr<ISimNode> input = tree.FindNode(block.Get(), "Input");
    if (!input) return false;
    // These two types keep the count under a different variable name.
    const bool traysColumn = type == "TRAYCOL" || type == "CRUDECOL";
    ComPtr<ISimNode> count = tree.FindNode(input.Get(), traysColumn ? "NO_PHASE" : "NPHASE");
    const std::int32_t n = tree.NodeInteger(count.Get());
    // A count outside 1 to 3, such as 0 or 5, is taken as 2.
    d.phaseCount = (n >= 1 && n <= 3) ? n : 2;
    if (d.phaseCount == 1) d.phase = tree.SimNodeRecordValue(tree.FindNode(input.Get(), "PHASE").Get());
    d.freeWater = tree.SimNodeRecordValue(tree.FindNode(input.Get(), "BLKOPFREWAT").Get());
    return true;
}

}  // namespace

// Any kind other than kStream is read as a block.
std::string ValidPhases(const SimTree& tree, const std::string& id, int kind)
{
    PhaseData data;
    const bool stream = kind == kStream;
    if (!(stream ? StreamPhaseData(tree, id, data) : BlockPhaseData(tree, id, data))) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Valid phases data for %s %s could not be retrieved.  Using Vapor-Liquid as default",
                      stream ? "Stream" : "Block", id.c_str());
        // Same text as a two-phase object with water "NO", so only the log tells a caller that
        // this is the fallback.
        return "V-L";
    }
    return CodeFor(data);
}

}  // namespace qv
