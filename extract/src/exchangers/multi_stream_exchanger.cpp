// ExtractMultiStreamExchanger: a multi-stream exchanger (XCHGN). After the
// general block routine, one record per hot and per cold inlet stream with its
// outlet stream and duty.
#include "block_types.h"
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
int extract::ExtractMultiStreamExchanger(CBlockInfo& blocks, const std::string& blockId, const std::string&)
{
    std::string fullName;
    if (!blocks.ExtractGeneralBlock(blockId, fullName, "XCHGN", false, {})) return 1;
    const SimTree& tree = blocks.tree();
    ComPtr<ISimNode> ports = tree.FindNode(blocks.blockNode(), "Ports");
    ComPtr<ISimNode> outlets = tree.FindNode(blocks.inputNode(), "OUT");
    if (!ports || !outlets) return 1;
    for (const InletPort& inletPort : kInletPorts) {
        tree.ForEachChild(tree.FindNode(ports.Get(), inletPort.port).Get(), [&](TreeChild& inletEntry) {
            const std::string& inletId = inletEntry.name();
            const std::string inlet = blocks.StreamFullName(inletId);
            const std::string outlet = blocks.StreamFullName(tree.Text(outlets.Get(), inletId));
            const double duty = tree.NodeNumberAt(blocks.outputNode(), "QCALC\\" + inletId);
            sink::AddExchangerStream(blocks.context().sink, fullName, inlet, outlet, inletPort.side, duty);
        });
    }
    return 1;
}

}  // namespace qv
