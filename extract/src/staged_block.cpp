// The staged mode of the general block routine: the streams of a column block
// attached to their column and stage, the feeds, products and side strippers of
// a crude column, and the marking of pseudo-product streams.
#include <algorithm>

#include "block_connection.h"
#include "flowsheet_level.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"
#include "tree_reads.h"

namespace qv {

using extract::EqualsNoCase;

namespace {

// Input variables placing a stream: "<prefix><FEED_|PROD_><STAGE|COL>".
constexpr const char* kStagePrefix[] = {"", "H_", "W_"};  // by StreamKind

// The integer of child `streamId` of the Input variable `variable`; 1 when absent.
std::int32_t PlacementOf(const SimTree& tree, ISimNode* input, const std::string& variable, const std::string& streamId)
{
    ComPtr<ISimNode> entry = tree.GrandChild(input, variable, streamId);
    return entry ? tree.NodeInteger(entry.Get()) : 1;
}

// Limits a stage to 1 .. the column's stage count. A column outside the list
// has no known count: its stage is only kept from going below 1.
std::int32_t LimitStage(std::int32_t stage, std::int32_t column, const std::vector<int>& stageCounts)
{
    // Columns count from 1 and the list from 0. The lower test keeps column 0 from reading the
    // element before the first.
    const bool known = column >= 1 && static_cast<std::size_t>(column) <= stageCounts.size();
    // With counts {10, 30}, stage 45 of column 2 becomes 30 and its stage 0 becomes 1, while stage
    // 45 of column 3 passes unchanged because the list has no third count.
    if (known && stageCounts[column - 1] < stage) return stageCounts[column - 1];
    return std::max(stage, 1);
}

}  // namespace

// Walks the connections of the block, leaves out work, and sends a material stream with its role
// and the other streams as energy streams with their ends and value. stageCounts holds one count
// per column, the first for column 1.
void CBlockInfo::SendStagedConnections(const std::string& blockId, const std::string& fullName,
                                       const std::vector<int>& stageCounts)
{
    const SimTree& tree = context_.tree;
    ForEachConnection(level_, blockNode_.Get(), blockId, [&](const BlockConnection& c) {
        if (c.kind == StreamKind::Work) return;
        // Kind and direction together choose the variables: with the prefix H_ and a stream that
        // leaves the block, the placement is read from H_PROD_COL and H_PROD_STAGE.
        const std::string place =
            std::string(kStagePrefix[static_cast<int>(c.kind)]) + (c.entering ? "FEED_" : "PROD_");
        // The column is read first because the upper limit of the stage depends on it. The column
        // itself is sent as read, even when it lies outside the list.
        const std::int32_t column = PlacementOf(tree, inputNode_.Get(), place + "COL", c.streamId);
        const std::int32_t stage =
            LimitStage(PlacementOf(tree, inputNode_.Get(), place + "STAGE", c.streamId), column, stageCounts);
        if (c.kind == StreamKind::Material) {
            // Pure water is looked for among the feeds only; a product goes out without this
            // class.
            if (c.entering && IsPureWaterStream(c.streamId))
                sink::StreamClass(context_.sink, c.streamName, "PUREWATER");
            sink::AddStageStream(context_.sink, fullName, column, stage, c.entering ? "FEED" : "PRODUCT", c.streamName);
            NoteUsedStream(c.streamName);
            return;
        }
        // Energy streams take no role and are not noted as used; their id is sent right here
        // instead.
        sink::AddStageEnergyStream(context_.sink, fullName, column, stage, c.streamName, c.Ends(), c.value);
        sink::SetStreamId(context_.sink, c.streamName, c.streamId);
    });
}

// Sends the feeds, then the products, then the side strippers. In the stage lists the name of an
// entry is the stream id and its value the stage, and the streams are all attached to column 1.
void CBlockInfo::SendCrudeColumnStreams(const std::string& fullName, const std::vector<int>& stageCounts)
{
    const SimTree& tree = context_.tree;
    // Feeds and products listed by stage; only material streams of this level.
    auto sendListed = [&](const char* variable, const char* role, bool feeds) {
        tree.ForEachChild(tree.Child(inputNode_.Get(), variable).Get(), [&](TreeChild& entry) {
            const std::string& streamId = entry.name();
            if (streamId.empty() || !entry.node()) return;
            std::int32_t stage = tree.NodeInteger(entry.node());
            StreamFacts* stream = level_.Stream(streamId);
            if (!stream || !EqualsNoCase(SimTree::OwnRecordType(stream->type), "MATERIAL")) return;
            const std::string streamName = SimTree::FullName(level_.FullName(*stream, streamId), streamId);
            if (feeds) {
                if (IsPureWaterStream(streamId)) sink::StreamClass(context_.sink, streamName, "PUREWATER");
                // Only feeds are limited, and only from above: with 12 stages a feed at stage 14
                // is sent at 12, while a product stage is sent as read. Without a count the feed
                // stage is sent as read too.
                if (!stageCounts.empty()) stage = std::min(stage, stageCounts[0]);
            }
            sink::AddStageStream(context_.sink, fullName, 1, stage, role, streamName);
            NoteUsedStream(streamName);
        });
    };
    sendListed("FEED_STAGE", "FEED", true);
    sendListed("PROD_STAGE", "PROD", false);

    // ST_NSTAGE doubles as the list of strippers: an entry is named by the stripper id and its
    // value is the stage count of that stripper.
    tree.ForEachChild(tree.Child(inputNode_.Get(), "ST_NSTAGE").Get(), [&](TreeChild& entry) {
        if (!entry.name().empty() && entry.node())
            SendSideStripper(fullName, entry.name(), tree.NodeInteger(entry.node()));
    });
}

// Fills one record from the Input variables, which are keyed by stripper id, and from the Output
// results, then sends it in a single call. stageCount is also the number of the bottom stage, so
// it picks the place in the profiles where the bottom values are read.
void CBlockInfo::SendSideStripper(const std::string& fullName, const std::string& stripperId, std::int32_t stageCount)
{
    const SimTree& tree = context_.tree;
    auto inputInteger = [&](const char* variable) {
        ComPtr<ISimNode> n = tree.GrandChild(inputNode_.Get(), variable, stripperId);
        // A number that was not entered is sent as 0, which is no valid stage, since stages count
        // from 1.
        return n ? tree.NodeInteger(n.Get()) : 0;
    };
    auto inputText = [&](const char* variable) {
        return tree.SimNodeRecordValue(tree.GrandChild(inputNode_.Get(), variable, stripperId).Get());
    };
    auto outputNumber = [&](const char* variable, std::int32_t stage) {
        if (!outputNode_) return kMissing;
        // For stripper S1, variable B_TEMP8 and stage 4 the path is B_TEMP8\S1\4. Stage 0 leaves
        // the last part out, as needed for REB_DUTY2, which is read as one value for the whole
        // stripper.
        std::string path = std::string(variable) + "\\" + stripperId;
        if (stage > 0) path += "\\" + std::to_string(stage);
        return tree.NodeNumberAt(outputNode_.Get(), path);
    };

    sink::SideStripper st;
    st.blockName = fullName;
    st.stripperId = stripperId;
    st.stageCount = stageCount;
    st.drawStage = inputInteger("LDRAW");
    st.returnStage = inputInteger("VRETURN");
    st.productStream = inputText("PRODUCT");
    st.steamStream = inputText("STEAM");
    // The class is sent under the full name of the steam stream, while the record keeps the text
    // as it was read.
    if (!st.steamStream.empty() && IsPureWaterStream(st.steamStream))
        sink::StreamClass(context_.sink, StreamFullName(st.steamStream), "PUREWATER");
    st.reboilerDuty = outputNumber("REB_DUTY2", 0);
    st.bottomTemperature = outputNumber("B_TEMP8", stageCount);
    st.bottomPressure = outputNumber("B_PRES8", stageCount);
    // The stage above the bottom exists only from two stages up: with 5 stages these values come
    // from stage 4. With one stage the number would be 0, outputNumber would drop it from the
    // path, and the read would go to the parent of the profile instead.
    if (stageCount >= 2) {
        st.temperatureAboveBottom = outputNumber("B_TEMP8", stageCount - 1);
        st.pressureAboveBottom = outputNumber("B_PRES8", stageCount - 1);
        st.liquidFlowAboveBottom = outputNumber("LIQ_FLOW8", stageCount - 1);
    }
    // Starts as missing, so that no utility id is set when StripperUtility finds no match and
    // leaves it untouched.
    double usage = kMissing;
    const std::string utilityId = StripperUtility(stripperId, usage);
    // The id goes into the record only with a positive usage. The missing marker is tested
    // separately, because the comparison with 0 alone does not rule it out.
    if (usage > 0.0 && !IsMissing(usage)) st.utilityId = utilityId;
    sink::AddSideStripper(context_.sink, st);
}

// The first utility of Output\UTL_STRUSG that lists this stripper (names
// compared without regard to case); empty when none does.
std::string CBlockInfo::StripperUtility(const std::string& stripperId, double& usage)
{
    const SimTree& tree = context_.tree;
    std::string found;
    extract::ForEachUsageUtility(context_.tree, context_.mode, tree.Child(outputNode_.Get(), "UTL_STRUSG").Get(),
                                 [&](ISimNode* utility, const std::string& id) {
                                     ComPtr<ISimNode> match;
                                     tree.ForEachChild(utility, [&](TreeChild& child) {
                                         // The two walks read their return values in opposite
                                         // ways: here true goes on to the next child and false
                                         // stops, whereas the outer visit returns true to stop.
                                         if (!EqualsNoCase(child.name(), stripperId) || !child.node()) return true;
                                         // Keeps the node beyond the inner walk, since its number
                                         // is read only after that walk has ended.
                                         match = ComPtr<ISimNode>::Share(child.node());
                                         return false;
                                     });
                                     if (!match) return false;
                                     usage = tree.NodeNumber(match.Get());
                                     // Noted as soon as the stripper is listed, before the caller
                                     // looks at the amount used.
                                     NoteUsedUtility(id);
                                     found = id;
                                     return true;
                                 });
    return found;
}

// Gives a class to the streams listed under the block's PS(OUT) port. Nothing is sent for the
// exchanger design client.
void CBlockInfo::MarkPseudoProducts()
{
    if (context_.mode.isFromTubewise) return;
    const SimTree& tree = context_.tree;
    tree.ForEachChild(tree.FindNode(blockNode_.Get(), "Ports\\PS(OUT)").Get(), [&](TreeChild& stream) {
        sink::StreamClass(context_.sink, StreamFullName(stream.name()), "PSUED");
    });
}

}  // namespace qv
