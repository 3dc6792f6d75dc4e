// ExtractMultiStreamExchanger: a multi-stream exchanger (XCHGN). After the
// general block routine, one record per hot and per cold inlet stream with its
// outlet stream and duty.
#include "columns/tree_reading.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"

namespace qv {
namespace {

struct InletPort {
    const char* port;
    const char* side;
};
constexpr InletPort kInletPorts[] = {{"HF(IN)", "HOT"}, {"CF(IN)", "COLD"}};

}  // namespace

// The tree names the outlet and the duty of an inlet by the inlet's stream id
// (Input\OUT\<id>, Output\QCALC\<id>); the client gets full names.
int CBlockInfo::ExtractMultiStreamExchanger(const std::string& blockId, const std::string&)
{
    std::string fullName;
    if (!ExtractGeneralBlock(blockId, fullName, "XCHGN", false, {})) return 1;
    const TreeReader reader(session());
    ComPtr<ISimNode> ports = reader.Find(blocksNode(), blockId + "\\Ports");
    ComPtr<ISimNode> outlets = reader.Find(inputNode(), "OUT");
    if (!ports || !outlets) return 1;
    for (const InletPort& inletPort : kInletPorts) {
        ComPtr<ISimNode> inlets = reader.Find(ports.Get(), inletPort.port);
        ForEachChild(session(), inlets.Get(), [&](std::int32_t, const std::string& inletId, ISimNode*) {
            const std::string inlet = session().FullNameAt(streamsNode(), inletId);
            const std::string outlet = session().FullNameAt(streamsNode(), reader.Text(outlets.Get(), inletId));
            const double duty = reader.NumberLogged(outputNode(), "QCALC\\" + inletId);
            sink::AddExchangerStream(session(), fullName, inlet, outlet, inletPort.side, duty);
        });
    }
    return 1;
}

}  // namespace qv
