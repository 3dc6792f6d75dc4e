/*
 * Gathers the two ends of each connector in extraction.connectionMap and sends the complete ones
 * to the sink. RegisterHierarchyPorts finds the stream inside a hierarchy block for each inlet or
 * outlet port and passes it on as one end. RegisterConnection merges calls with the same connector
 * name into one record. SendConnectors has to run after all registrations, because it skips
 * records that still lack an end.
 */
#include "qv/extract/connectivity.h"

#include <memory>

#include "qv/extract/sink.h"
#include "tree_reads.h"

namespace qv {

void RegisterConnection(ExtractionState& extraction, const std::string& connectorName, const std::string& portName,
                        const std::string& feedStreamId, const std::string& feedStreamName,
                        const std::string& productStreamId, const std::string& productStreamName)
{
    if (connectorName.empty()) return;
    const std::string key = connectorName + ".cb";
    // The count rises only when Insert reports success. The Find that follows then works on
    // whatever record the map holds under the key, so a second call for a connector adds to the
    // first.
    if (extraction.connectionMap.Insert(key, std::make_unique<CConnectUnitOp>())) ++extraction.connectionCount;
    CConnectUnitOp& record = **extraction.connectionMap.Find(key);
    // An empty argument means "not known here" and leaves the field alone. A call with feed S1 and
    // a later one with product S2 leave both in the record; a later non-empty value replaces an
    // earlier one.
    auto overwrite = [](std::string& field, const std::string& value) {
        if (!value.empty()) field = value;
    };
    overwrite(record.connectorName, connectorName);
    overwrite(record.portName, portName);
    overwrite(record.feedStreamId, feedStreamId);
    overwrite(record.feedStreamName, feedStreamName);
    overwrite(record.productStreamId, productStreamId);
    overwrite(record.productStreamName, productStreamName);
}

namespace {

// Which inner end of the hierarchy's FlowConnect a port uses: 0 for an inlet
// port, 1 for an outlet port, -1 for neither.
int FlowConnectIndex(const std::string& portName)
{
    // The marker may stand anywhere in the name and in either case: "f(in)" gives 0, "P(OUT)"
    // gives 1. A name with both markers counts as an inlet.
    const std::string upper = ToUpper(portName);
    if (upper.find("(IN)") != std::string::npos) return 0;
    if (upper.find("(OUT)") != std::string::npos) return 1;
    return -1;
}

// The inner stream at a port: text of the first child of
// Data\FlowConnect\<index>\Ports\<port name>.
std::string InnerStreamId(const SimTree& tree, ISimNode* flowConnect, int index, const std::string& portName)
{
    ComPtr<ISimNode> end = tree.ChildAt(flowConnect, index);
    ComPtr<ISimNode> port = tree.Child(tree.FindNode(end.Get(), "Ports").Get(), portName);
    return tree.SimNodeRecordValue(tree.ChildAt(port.Get(), 0).Get());
}

}  // namespace

void RegisterHierarchyPorts(const SimTree& tree, ExtractionState& extraction, ISimNode* hierarchyBlock)
{
    if (!hierarchyBlock) return;
    ComPtr<ISimNode> ports = tree.FindNode(hierarchyBlock, "Ports");
    ComPtr<ISimNode> flowConnect = tree.FindNode(hierarchyBlock, "Data\\FlowConnect");
    ComPtr<ISimNode> innerStreams = tree.FindNode(hierarchyBlock, "Data\\Streams");

    tree.ForEachChild(tree.FindNode(hierarchyBlock, "Connections").Get(), [&](TreeChild& connection) {
        if (!connection.node()) return;
        const std::string portName = tree.SimNodeRecordValue(connection.node());
        ComPtr<ISimNode> port = portName.empty() ? nullptr : tree.Child(ports.Get(), portName);
        const std::string connectorName = tree.FullName(port.Get(), portName);
        const int index = FlowConnectIndex(portName);
        if (index < 0) return;
        const std::string innerId = InnerStreamId(tree, flowConnect.Get(), index, portName);
        if (innerId.empty()) return;
        ComPtr<ISimNode> inner = tree.Child(innerStreams.Get(), innerId);
        if (!inner) return;
        const std::string innerName = tree.FullName(inner.Get(), innerId);
        // Feed and product are seen from the connector. At an outlet port the inner stream flows
        // into the connector, so it is the feed; at an inlet port it is the product. The other end
        // stays empty for another call to fill.
        if (index == 1) RegisterConnection(extraction, connectorName, portName, innerId, innerName, "", "");
        else RegisterConnection(extraction, connectorName, portName, "", "", innerId, innerName);
    });
}

void SendConnectors(const ExtractionState& extraction, DispatchDriver& sink)
{
    if (extraction.connectionCount <= 0) return;
    extraction.connectionMap.ForEach([&](const std::string&, const std::unique_ptr<CConnectUnitOp>& record) {
        const CConnectUnitOp& c = *record;
        // A record with one end only is normal when nothing registered the other; it is left out,
        // though connectionCount includes it.
        if (c.connectorName.empty() || c.feedStreamName.empty() || c.productStreamName.empty()) return;
        sink::AddBlock(sink, c.connectorName, "CONNECT", 1, 1, kMissing, nullptr, 0);
        sink::SetBlockId(sink, c.connectorName, c.portName);
        sink::AddBlockStream(sink, c.portName, "FEED", c.feedStreamName);
        sink::SetStreamId(sink, c.feedStreamName, c.feedStreamId);
        sink::AddBlockStream(sink, c.portName, "PROD", c.productStreamName);
        sink::SetStreamId(sink, c.productStreamName, c.productStreamId);
    });
}

}  // namespace qv
