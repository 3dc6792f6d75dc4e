#include "qv/extract/stream_info.h"

#include <algorithm>
#include <vector>

#include "qv/extract/connectivity.h"
#include "qv/extract/sink.h"
#include "tree_reads.h"

namespace qv {

using extract::ChildNamed;
using extract::EqualsNoCase;

CStreamInfo::CStreamInfo(CQueryVireo& session) : CStreamInfo(session, std::string()) {}

CStreamInfo::CStreamInfo(CQueryVireo& session, const std::string& hierarchyPath) : session_(session)
{
    dataNode_ = extract::LevelDataNode(session_, hierarchyPath);
    if (!dataNode_) return;
    streamsNode_ = session_.FindNode("Streams", dataNode_.Get());
    blocksNode_ = session_.FindNode("Blocks", dataNode_.Get());
    streamCount_ = session_.ChildCount(streamsNode_.Get());
}

int CStreamInfo::Extract()
{
    if (!streamName_.empty()) {
        if (streamsNode_ && EqualsNoCase(session_.SimNodeRecordType(streamsNode_.Get(), streamName_), "MATERIAL"))
            ExtractMaterialStream(streamName_);
        return 1;
    }
    ComPtr<ISimNodeList> streams = CQueryVireo::Children(streamsNode_.Get());
    extract::ForEachObject(session_, streams.Get(), streamCount_, [&](ISimNode* stream, const std::string& id) {
        const std::string kind = session_.SimNodeRecordType(stream, -1);
        if (EqualsNoCase(kind, "MATERIAL")) ExtractMaterialStream(id);
        else if (EqualsNoCase(kind, "HEAT")) ExtractHeatStream(id);
        else ExtractWorkStream(id);
    });
    return 1;
}

namespace {

// Numbers of the substreams under one STR_MAIN variable, without $TOTAL, in
// the simulator's order.
struct SubstreamValues {
    std::vector<double> values;
    double total = 0.0;
    double mixed = 0.0;
};

SubstreamValues ReadSubstreams(const CQueryVireo& session, ISimNode* stream, const std::string& variable)
{
    SubstreamValues out;
    extract::ForEachChildAt(session, stream, "Output\\STR_MAIN\\" + variable,
                            [&](ISimNode* child, const std::string& name) {
                                if (EqualsNoCase(name, "$TOTAL")) return;
                                const double value = session.NodeNumber(child);
                                out.values.push_back(value);
                                out.total += value;
                                if (EqualsNoCase(name, "MIXED")) out.mixed = value;
                            });
    return out;
}

}  // namespace

int CStreamInfo::ExtractMaterialStream(const std::string& streamId)
{
    ComPtr<ISimNode> stream = ChildNamed(session_, streamsNode_.Get(), streamId);
    if (!stream) return 1;
    const std::string fullName =
        extract::FullNameAttribute(session_, stream.Get(), streamId, "Could not get the full block name.");
    if (session_.extraction.extractedStreams.Contains(fullName)) return 1;

    const FlowEnd dest =
        ResolveFlowConnection(streamId, extract::FirstChildName(session_, stream.Get(), "Ports\\DEST"));
    if (dest.crossing) RegisterConnection(session_, dest.name, dest.portName, streamId, fullName, "", "");
    const FlowEnd source =
        ResolveFlowConnection(streamId, extract::FirstChildName(session_, stream.Get(), "Ports\\SOURCE"));
    if (source.crossing) RegisterConnection(session_, source.name, source.portName, "", "", streamId, fullName);

    auto mixedValue = [&](const char* variable) {
        return session_.NodeNumberAt(std::string("Output\\STR_MAIN\\") + variable + "\\MIXED", stream.Get());
    };
    sink::StreamState state;
    state.sourceBlock = source.name;
    state.destBlock = dest.name;
    state.temperature = mixedValue("TEMP");
    state.pressure = mixedValue("PRES");
    state.vapourFraction = mixedValue("VFRAC");
    state.massEnthalpy = mixedValue("HMX_MASS");
    const SubstreamValues massFlows = ReadSubstreams(session_, stream.Get(), "MASSFLMX");
    const SubstreamValues densities = ReadSubstreams(session_, stream.Get(), "RHOMX_MASS");
    state.mixedMassFlow = massFlows.mixed;
    state.molecularWeight = mixedValue("MWMX");

    sink::AddStream(session_, fullName, state);
    sink::SetStreamId(session_, fullName, streamId);
    sink::StreamTotalMassFlow(session_, fullName, massFlows.total);
    const auto count = static_cast<std::int32_t>(std::min(massFlows.values.size(), densities.values.size()));
    sink::SetSubstreamFlows(session_, fullName, massFlows.values, densities.values, count);
    session_.extraction.extractedStreams.Add(fullName);
    return 1;
}

int CStreamInfo::ExtractHeatStream(const std::string&) { return 1; }
int CStreamInfo::ExtractWorkStream(const std::string&) { return 1; }

FlowEnd CStreamInfo::ResolveFlowConnection(const std::string& streamId, const std::string& blockId) const
{
    if (blockId.empty()) return {};
    if (blockId.front() == '.') return ResolveEnclosingPort(streamId, blockId);
    if (blocksNode_ && extract::Upper(session_.SimNodeRecordType(blocksNode_.Get(), blockId)) == "HIERARCHY")
        return ResolveHierarchyPort(streamId, blockId);
    return {session_.FullNameAt(blocksNode_.Get(), blockId), blockId, false};
}

namespace {

// Port name = text of Connections\<stream id> under `owner`; the name sent is
// the full name of owner's Ports\<port name> when present, else the port name.
FlowEnd PortOf(const CQueryVireo& session, ISimNode* owner, const std::string& streamId, FlowEnd end)
{
    if (!owner) return end;
    ComPtr<ISimNode> connections = session.FindNode("Connections", owner);
    end.portName = connections ? session.SimNodeRecordValue(connections.Get(), streamId) : std::string();
    end.name = end.portName;
    ComPtr<ISimNode> ports = session.FindNode("Ports", owner);
    ComPtr<ISimNode> port = end.portName.empty() ? nullptr : ChildNamed(session, ports.Get(), end.portName);
    if (port) end.name = session.FullName(port.Get(), end.portName);
    return end;
}

}  // namespace

// The stream leaves or enters this level through a port of the enclosing
// hierarchy block, listed under the level's Data\FlowConnect.
FlowEnd CStreamInfo::ResolveEnclosingPort(const std::string& streamId, const std::string& portId) const
{
    FlowEnd end{portId, std::string(), true};
    ComPtr<ISimNode> flowConnect = dataNode_ ? session_.FindNode("FlowConnect", dataNode_.Get()) : nullptr;
    ComPtr<ISimNode> owner = ChildNamed(session_, flowConnect.Get(), portId);
    return owner ? PortOf(session_, owner.Get(), streamId, end) : end;
}

// The stream enters or leaves a hierarchy block of this level at one of its ports.
FlowEnd CStreamInfo::ResolveHierarchyPort(const std::string& streamId, const std::string& blockId) const
{
    ComPtr<ISimNode> block = ChildNamed(session_, blocksNode_.Get(), blockId);
    return PortOf(session_, block.Get(), streamId, FlowEnd{std::string(), std::string(), true});
}

}  // namespace qv
