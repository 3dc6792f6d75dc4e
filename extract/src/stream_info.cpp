/*
 * Sends the material streams of one flowsheet level to the data-extraction object. Extract takes
 * either the stream named by streamName_ or the whole level, and both ways lead to the same
 * private routine. That routine resolves the two ends of a stream, reads its state and substreams
 * from the tree, and sends them under the stream's full name. Ends that cross a hierarchy border
 * are registered in the ExtractionState, which also remembers the full names already sent.
 */
#include "qv/extract/stream_info.h"

#include <algorithm>
#include <vector>

#include "flowsheet_level.h"
#include "qv/extract/connectivity.h"
#include "qv/extract/sink.h"
#include "qv/platform/system.h"
#include "tree_reads.h"

namespace qv {

using extract::EqualsNoCase;

// level_ is bound to *ownLevel_, and members are initialised in the order of their declaration, so
// ownLevel_ has to be declared before level_ in the class.
CStreamInfo::CStreamInfo(const SimTree& tree, ExtractionState& extraction, DispatchDriver& sink,
                         const std::string& hierarchyPath)
    : tree_(tree), extraction_(extraction), sink_(sink),
      ownLevel_(std::make_unique<FlowsheetLevel>(tree, hierarchyPath)), level_(*ownLevel_)
{}

// Works on a level owned by the caller, which must stay alive as long as this object uses it;
// ownLevel_ stays empty.
CStreamInfo::CStreamInfo(const SimTree& tree, ExtractionState& extraction, DispatchDriver& sink, FlowsheetLevel& level)
    : tree_(tree), extraction_(extraction), sink_(sink), level_(level)
{}

// Defined here, where flowsheet_level.h is included, because deleting the owned level needs its
// complete type.
CStreamInfo::~CStreamInfo() = default;

// Returns 1 on every path, also when the named stream is not found or is not a material stream, so
// the result says nothing about what was sent.
int CStreamInfo::Extract()
{
    if (!streamName_.empty()) {
        const StreamFacts* stream = level_.Stream(streamName_);
        if (stream && EqualsNoCase(stream->type.value_or(std::string()), "MATERIAL"))
            ExtractMaterialStream(streamName_, nullptr);
        return 1;
    }
    tree_.ForEachChild(level_.streams(), [&](TreeChild& child) {
        sys::PumpMessages();
        const HeldNodes held(tree_);
        ISimNode* stream = child.node();
        if (!stream) return;
        const std::string kind = SimTree::OwnRecordType(level_.Stream(child.name(), stream)->type);
        if (EqualsNoCase(kind, "MATERIAL")) ExtractMaterialStream(child.name(), stream);
        else if (EqualsNoCase(kind, "HEAT")) ExtractHeatStream(child.name());
        else ExtractWorkStream(child.name());
    });
    return 1;
}

namespace {

// Numbers of the substreams under one STR_MAIN variable, without $TOTAL, in
// the simulator's order.
struct SubstreamValues {
    // One number per substream, MIXED included, in the order of the tree.
    std::vector<double> values;
    // Summed from the values above rather than read from $TOTAL.
    double total = 0.0;
    // Stays 0 when the variable lists no MIXED substream.
    double mixed = 0.0;
};

// The paths below a stream of the values it is sent with.
const std::string kTemperature = "Output\\STR_MAIN\\TEMP\\MIXED", kPressure = "Output\\STR_MAIN\\PRES\\MIXED",
                  kVapourFraction = "Output\\STR_MAIN\\VFRAC\\MIXED",
                  kMassEnthalpy = "Output\\STR_MAIN\\HMX_MASS\\MIXED",
                  kMolecularWeight = "Output\\STR_MAIN\\MWMX\\MIXED", kMassFlows = "Output\\STR_MAIN\\MASSFLMX",
                  kDensities = "Output\\STR_MAIN\\RHOMX_MASS";

// Children MIXED = 5, CISOLID = 2 and $TOTAL = 7 give the values {5, 2}, a total of 7 and a mixed
// value of 5. Without the test for $TOTAL the sum would be 14 and the list one entry too long.
SubstreamValues ReadSubstreams(const SimTree& tree, ISimNode* stream, const std::string& path)
{
    SubstreamValues out;
    tree.ForEachChild(tree.FindNode(stream, path).Get(), [&](TreeChild& child) {
        if (EqualsNoCase(child.name(), "$TOTAL") || !child.node()) return;
        const double value = tree.NodeNumber(child.node());
        out.values.push_back(value);
        out.total += value;
        if (EqualsNoCase(child.name(), "MIXED")) out.mixed = value;
    });
    return out;
}

}  // namespace

int CStreamInfo::ExtractMaterialStream(const std::string& streamId)
{
    const HeldNodes held(tree_);
    ExtractMaterialStream(streamId, nullptr);
    return 1;
}

// Uses the given node, or looks the stream up by id when node is null. A stream that is not found,
// or that the level has no facts on, is passed over silently.
void CStreamInfo::ExtractMaterialStream(const std::string& streamId, ISimNode* node)
{
    const SimTree& tree = tree_;
    const ComPtr<ISimNode> stream = node ? ComPtr<ISimNode>::Share(node) : tree.Child(level_.streams(), streamId);
    StreamFacts* facts = stream ? level_.Stream(streamId, stream.Get()) : nullptr;
    if (!facts) return;
    const std::string fullName = extract::FullNameAttribute(level_.FullName(*facts, streamId, stream.Get()), streamId,
                                                            "Could not get the full block name.");
    // Tested before the ends are resolved, so that a stream already sent does not register its
    // border crossings again. The name is added at the very end, after the stream has been sent.
    if (extraction_.extractedStreams.Contains(fullName)) return;

    const StreamFacts& ends = level_.Ends(*facts, streamId, stream.Get());
    const FlowEnd dest = ResolveFlowConnection(streamId, ends.dest);
    // A stream that ends at the port fills the first pair of id and full name, and one that starts
    // there fills the second pair below. The other pair stays empty, because only one side of the
    // port is known here.
    if (dest.crossing) RegisterConnection(extraction_, dest.name, dest.portName, streamId, fullName, "", "");
    const FlowEnd source = ResolveFlowConnection(streamId, ends.source);
    if (source.crossing) RegisterConnection(extraction_, source.name, source.portName, "", "", streamId, fullName);

    auto mixedValue = [&](const std::string& path) { return tree.NodeNumberAt(stream.Get(), path); };
    sink::StreamState state;
    state.sourceBlock = source.name;
    state.destBlock = dest.name;
    state.temperature = mixedValue(kTemperature);
    state.pressure = mixedValue(kPressure);
    state.vapourFraction = mixedValue(kVapourFraction);
    state.massEnthalpy = mixedValue(kMassEnthalpy);
    const SubstreamValues massFlows = ReadSubstreams(tree, stream.Get(), kMassFlows);
    const SubstreamValues densities = ReadSubstreams(tree, stream.Get(), kDensities);
    state.mixedMassFlow = massFlows.mixed;
    state.molecularWeight = mixedValue(kMolecularWeight);

    sink::AddStream(sink_, fullName, state);
    sink::SetStreamId(sink_, fullName, streamId);
    sink::StreamTotalMassFlow(sink_, fullName, massFlows.total);
    // Flows and densities are paired by position and may differ in number. With 3 flows and 2
    // densities the count is 2, so the client does not read past the end of the shorter list.
    const auto count = static_cast<std::int32_t>(std::min(massFlows.values.size(), densities.values.size()));
    sink::SetSubstreamFlows(sink_, fullName, massFlows.values, densities.values, count);
    extraction_.extractedStreams.Add(fullName);
}

int CStreamInfo::ExtractHeatStream(const std::string&) { return 1; }
int CStreamInfo::ExtractWorkStream(const std::string&) { return 1; }

// Turns the block id at one end of a stream into the name to send. A leading full stop means a
// port of the enclosing hierarchy, a block of type HIERARCHY means one of that block's ports, and
// both count as crossings; another block gives its full name.
FlowEnd CStreamInfo::ResolveFlowConnection(const std::string& streamId, const std::string& blockId) const
{
    if (blockId.empty()) return {};
    if (blockId.front() == '.') return ResolveEnclosingPort(streamId, blockId);
    const BlockFacts* block = level_.Block(blockId);
    // A block the level does not know is sent under its bare id and is not a crossing, so nothing
    // is registered for it.
    if (!block) return {blockId, blockId, false};
    if (EqualsNoCase(block->type.value_or(std::string()), "HIERARCHY")) return ResolveHierarchyPort(streamId, blockId);
    return {SimTree::FullName(block->fullName, blockId), blockId, false};
}

namespace {

// Port name = text of Connections\<stream id> under `owner`; the name sent is
// the full name of owner's Ports\<port name> when present, else the port name.
FlowEnd PortOf(const SimTree& tree, ISimNode* owner, const std::string& streamId, FlowEnd end)
{
    // Without an owner the caller's values come back unchanged, crossing flag included.
    if (!owner) return end;
    ComPtr<ISimNode> connections = tree.FindNode(owner, "Connections");
    end.portName = connections ? tree.SimNodeRecordValue(connections.Get(), streamId) : std::string();
    end.name = end.portName;
    ComPtr<ISimNode> ports = tree.FindNode(owner, "Ports");
    // An empty port name is not looked up, so the name sent stays empty as well.
    ComPtr<ISimNode> port = end.portName.empty() ? nullptr : tree.Child(ports.Get(), end.portName);
    if (port) end.name = tree.FullName(port.Get(), end.portName);
    return end;
}

}  // namespace

// The stream leaves or enters this level through a port of the enclosing
// hierarchy block, listed under the level's Data\FlowConnect.
FlowEnd CStreamInfo::ResolveEnclosingPort(const std::string& streamId, const std::string& portId) const
{
    const SimTree& tree = tree_;
    // Marked as a crossing from the start, so the end is still registered, under the port id, when
    // FlowConnect has no entry for it.
    FlowEnd end{portId, std::string(), true};
    ComPtr<ISimNode> owner = tree.Child(tree.FindNode(level_.data(), "FlowConnect").Get(), portId);
    return owner ? PortOf(tree, owner.Get(), streamId, end) : end;
}

// The stream enters or leaves a hierarchy block of this level at one of its ports.
FlowEnd CStreamInfo::ResolveHierarchyPort(const std::string& streamId, const std::string& blockId) const
{
    const SimTree& tree = tree_;
    ComPtr<ISimNode> block = tree.Child(level_.blocks(), blockId);
    // The names start out empty and are filled in by PortOf; if the block's node is not found they
    // stay empty, yet the end still counts as a crossing.
    return PortOf(tree, block.Get(), streamId, FlowEnd{std::string(), std::string(), true});
}

}  // namespace qv
