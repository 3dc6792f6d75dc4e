// The valid-phase code of a stream or block, from its phase count, its phase
// (for one-phase objects) and its free-water setting.
#include "qv/platform/ascii.h"
#include "qv/props/property_options.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

struct PhaseData {
    int phaseCount = 2;
    std::string phase;
    std::string freeWater;
};

std::string CodeFor(const PhaseData& d)
{
    const std::string phase = ToUpper(d.phase);
    const std::string water = ToUpper(d.freeWater);
    switch (d.phaseCount) {
        case 1: {
            std::string code = (phase == "V" || phase == "L" || phase == "S") ? phase : "";
            return water == "YES" ? "W" : code;
        }
        case 3:
            return water == "YES" ? "V-L-W" : water == "DIRTY" ? "V-L-D" : "V-L-L";
        default:
            return water == "NO" ? "V-L" : water == "YES" ? "V-L-W" : water == "DIRTY" ? "V-L-D" : "";
    }
}

// Stream phase data lives under Input with one child per substream.
bool StreamPhaseData(const CQueryVireo& s, const std::string& id, PhaseData& d)
{
    const std::string path = SimTree::ObjectPath(id, kStream);
    ComPtr<ISimNode> input = path.empty() ? nullptr : s.connection.tree.FindNode(path + "\\Input");
    if (!input) return false;
    ComPtr<ISimNode> count = s.connection.tree.FindNode(input.Get(), "NPHASE\\MIXED");
    if (!count) return false;
    const std::string text = s.connection.tree.SimNodeRecordValue(count.Get());
    d.phaseCount = text.starts_with('1') ? 1 : text.starts_with('3') ? 3 : 2;
    if (d.phaseCount == 1)
        d.phase = s.connection.tree.SimNodeRecordValue(s.connection.tree.FindNode(input.Get(), "PHASE\\MIXED").Get());
    d.freeWater =
        s.connection.tree.SimNodeRecordValue(s.connection.tree.FindNode(input.Get(), "FREE_WATER\\MIXED").Get());
    return true;
}

bool BlockPhaseData(const CQueryVireo& s, const std::string& id, PhaseData& d)
{
    ComPtr<ISimNode> block = s.connection.tree.FindObjectNode(id, kBlock);
    if (!block) return false;
    const std::string type = ToUpper(s.connection.tree.SimNodeRecordType(block.Get(), -1));
    ComPtr<ISimNode> input = s.connection.tree.FindNode(block.Get(), "Input");
    if (!input) return false;
    const bool traysColumn = type == "TRAYCOL" || type == "CRUDECOL";
    ComPtr<ISimNode> count = s.connection.tree.FindNode(input.Get(), traysColumn ? "NO_PHASE" : "NPHASE");
    const std::int32_t n = s.connection.tree.NodeInteger(count.Get());
    d.phaseCount = (n >= 1 && n <= 3) ? n : 2;
    if (d.phaseCount == 1)
        d.phase = s.connection.tree.SimNodeRecordValue(s.connection.tree.FindNode(input.Get(), "PHASE").Get());
    d.freeWater = s.connection.tree.SimNodeRecordValue(s.connection.tree.FindNode(input.Get(), "BLKOPFREWAT").Get());
    return true;
}

}  // namespace

std::string ValidPhases(const CQueryVireo& session, const std::string& id, int kind)
{
    PhaseData data;
    const bool stream = kind == kStream;
    if (!(stream ? StreamPhaseData(session, id, data) : BlockPhaseData(session, id, data))) {
        WriteErrorLog(&session, kLogWarning,
                      "Valid phases data for %s %s could not be retrieved.  Using Vapor-Liquid as default",
                      stream ? "Stream" : "Block", id.c_str());
        return "V-L";
    }
    return CodeFor(data);
}

}  // namespace qv
