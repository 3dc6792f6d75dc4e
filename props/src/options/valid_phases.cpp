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
    const std::string path = CQueryVireo::ObjectPath(id, kStream);
    ComPtr<ISimNode> input = path.empty() ? nullptr : s.FindNode(path + "\\Input");
    if (!input) return false;
    ComPtr<ISimNode> count = s.FindNode("NPHASE\\MIXED", input.Get());
    if (!count) return false;
    const std::string text = s.SimNodeRecordValue(count.Get());
    d.phaseCount = text.starts_with('1') ? 1 : text.starts_with('3') ? 3 : 2;
    if (d.phaseCount == 1) d.phase = s.SimNodeRecordValue(s.FindNode("PHASE\\MIXED", input.Get()).Get());
    d.freeWater = s.SimNodeRecordValue(s.FindNode("FREE_WATER\\MIXED", input.Get()).Get());
    return true;
}

bool BlockPhaseData(const CQueryVireo& s, const std::string& id, PhaseData& d)
{
    ComPtr<ISimNode> block = s.FindObjectNode(id, kBlock);
    if (!block) return false;
    const std::string type = ToUpper(s.SimNodeRecordType(block.Get(), -1));
    ComPtr<ISimNode> input = s.FindNode("Input", block.Get());
    if (!input) return false;
    const bool traysColumn = type == "TRAYCOL" || type == "CRUDECOL";
    ComPtr<ISimNode> count = s.FindNode(traysColumn ? "NO_PHASE" : "NPHASE", input.Get());
    const std::int32_t n = s.NodeInteger(count.Get());
    d.phaseCount = (n >= 1 && n <= 3) ? n : 2;
    if (d.phaseCount == 1) d.phase = s.SimNodeRecordValue(s.FindNode("PHASE", input.Get()).Get());
    d.freeWater = s.SimNodeRecordValue(s.FindNode("BLKOPFREWAT", input.Get()).Get());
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
