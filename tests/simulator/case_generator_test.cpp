// Generated cases: they parse, hold what was asked for, and hang together
// (every stream end names a block of its level or a port, every connection a
// stream), so extraction benchmarks read realistic flowsheets.
#include <gtest/gtest.h>

#include "qv/simulator/case_document.h"
#include "qv/simulator/case_generator.h"

namespace qv::sim {
namespace {

// Parses freshly generated text and hands the document to the caller. A parse error is reported
// with its text but doesn't stop the calling test.
std::unique_ptr<CaseDocument> Generate(const CaseGenOptions& o)
{
    ParseResult r = ParseCase(GenerateCase(o), "generated.vxw");
    EXPECT_TRUE(r.ok()) << r.ErrorText();
    return std::move(r.document);
}

NodeId At(const CaseDocument& doc, NodeId start, const std::string& path) { return doc.FindPath(start, path); }

// Attribute 6 carries the block's type name, such as "HEATER"; both the level check and the shape
// test depend on it.
std::string TypeOf(const CaseDocument& doc, NodeId node) { return std::string(doc.Attribute(node, 6).text); }

// Checks one level (the top or a hierarchy's inside) and the levels below it;
// returns the depth of hierarchy found below it.
int CheckLevel(const CaseDocument& doc, NodeId data)
{
    const NodeId blocks = doc.FindChild(data, "Blocks");
    const NodeId streams = doc.FindChild(data, "Streams");
    EXPECT_NE(blocks, kNoNode);
    EXPECT_NE(streams, kNoNode);
    // EXPECT_NE only records a failure, so this return keeps the loops below from walking nodes
    // that don't exist.
    if (blocks == kNoNode || streams == kNoNode) return 0;
    for (std::size_t i = 0; i < doc.ChildCount(streams); ++i) {
        const NodeId s = doc.ChildAt(streams, i);
        for (const char* end : {"Ports\\SOURCE", "Ports\\DEST"}) {
            const NodeId ends = At(doc, s, end);
            // A stream may lack one of its ends, as a feed or a product does, and that isn't an
            // error.
            if (ends == kNoNode) continue;
            const std::string block = doc.Name(doc.ChildAt(ends, 0));
            // A leading dot alone doesn't make a port: the name must also be listed under
            // FlowConnect of this same level. Any other name has to be a block of the level.
            const bool port = block[0] == '.' && At(doc, data, "FlowConnect\\" + block) != kNoNode;
            EXPECT_TRUE(port || doc.FindChild(blocks, block) != kNoNode) << doc.PathOf(s) << " " << end << " " << block;
        }
    }
    int depth = 0;
    for (std::size_t i = 0; i < doc.ChildCount(blocks); ++i) {
        const NodeId b = doc.ChildAt(blocks, i);
        const NodeId connections = doc.FindChild(b, "Connections");
        // The test for kNoNode sits in the loop condition so that a block without Connections is
        // passed over. The name of each connection node is itself the stream's name.
        for (std::size_t c = 0; connections != kNoNode && c < doc.ChildCount(connections); ++c)
            EXPECT_NE(doc.FindChild(streams, doc.Name(doc.ChildAt(connections, c))), kNoNode) << doc.PathOf(b);
        if (TypeOf(doc, b) == "XCHG")
            for (const char* side : {"Output\\HOTIN", "Output\\HOTOUT", "Output\\COLDIN"}) {
                const std::string_view id = doc.NodeValue(At(doc, b, side)).text;
                // An exchanger side may be left empty, but an id that is given must name a stream
                // of this level.
                EXPECT_TRUE(id.empty() || doc.FindChild(streams, id) != kNoNode) << doc.PathOf(b) << side;
            }
        // Each hierarchy counts one more than the deepest level inside it. With two nested, the
        // innermost level returns 0, the one around it 1 and the top 2.
        if (TypeOf(doc, b) == "HIERARCHY") depth = std::max(depth, 1 + CheckLevel(doc, doc.FindChild(b, "Data")));
    }
    return depth;
}

TEST(CaseGenerator, MakesAConsistentFlowsheetOfTheRequestedShape)
{
    CaseGenOptions o;
    o.blocks = 40;
    o.streamsPerBlock = 2.5;
    o.columns = 3;
    o.stagesPerColumn = 60;
    o.hierarchies = 2;
    o.hierarchyDepth = 2;
    o.utilities = 7;
    o.components = 4;
    o.needsRun = true;
    auto doc = Generate(o);
    const NodeId root = CaseDocument::Root();
    const NodeId data = At(*doc, root, "Data");

    EXPECT_EQ(CheckLevel(*doc, data), 2);
    // ChildCount sees direct children only, so the blocks inside the two hierarchies don't add to
    // the 45.
    EXPECT_EQ(doc->ChildCount(At(*doc, root, "Data\\Blocks")), 40u + 3u + 2u);
    // 2.5 streams per unit block, three per column, a feed and a product per hierarchy.
    EXPECT_EQ(doc->ChildCount(At(*doc, root, "Data\\Streams")), 100u + 9u + 4u);
    EXPECT_EQ(doc->ChildCount(At(*doc, root, "Data\\Utilities")), 7u);
    EXPECT_EQ(doc->ChildCount(At(*doc, root, "Data\\Components\\Specifications\\Input\\TYPE")), 4u);
    EXPECT_EQ(doc->NodeValue(At(*doc, root, "Settings\\servertype")).text, "Local PC");
    EXPECT_EQ(doc->Attribute(data, 12).integer, 0x200000);
    EXPECT_EQ(doc->NodeValue(At(*doc, root, "Data\\Results Summary\\Run-Status\\Output\\ITDATE")).kind,
              ValueKind::Text);

    const NodeId column = At(*doc, root, "Data\\Blocks\\C2");
    EXPECT_EQ(TypeOf(*doc, column), "TRAYCOL");
    EXPECT_EQ(doc->NodeValue(At(*doc, column, "Input\\NSTAGE")).integer, 60);
    // Every profile needs one entry per stage, so its size must equal NSTAGE.
    for (const char* profile : {"B_TEMP", "B_PRES", "DUTY", "LIQ_FLOW_MS", "VAP_FLOW_MS"})
        EXPECT_EQ(doc->ChildCount(At(*doc, column, std::string("Output\\") + profile)), 60u) << profile;
    // Stage 60 is the last one of the column, which places WC2 at its bottom.
    EXPECT_EQ(doc->NodeValue(At(*doc, column, "Input\\PROD_STAGE\\WC2")).integer, 60);

    const NodeId stream = At(*doc, root, "Data\\Streams\\S1\\Output\\STR_MAIN");
    // Only the kind is checked, so the generator may change its numbers freely as long as these
    // results stay real values.
    for (const char* v : {"TEMP\\MIXED", "PRES\\MIXED", "VFRAC\\MIXED", "HMX_MASS\\MIXED", "MASSFLMX\\MIXED",
                          "MASSFLMX\\$TOTAL", "RHOMX_MASS\\MIXED", "MWMX\\MIXED", "MOLEFLOW\\MIXED\\WATER"})
        EXPECT_EQ(doc->NodeValue(At(*doc, stream, v)).kind, ValueKind::Real) << v;
    EXPECT_EQ(doc->Attribute(At(*doc, stream, "MASSFLMX\\MIXED"), 2).integer, 10);

    std::vector<std::string> types;
    // The first six blocks must come in this order of types. B5 being an XCHG also means that the
    // exchanger branch of CheckLevel has something to check.
    for (const char* id : {"B1", "B2", "B3", "B4", "B5", "B6"})
        types.push_back(TypeOf(*doc, At(*doc, root, std::string("Data\\Blocks\\") + id)));
    EXPECT_EQ(types, (std::vector<std::string>{"HEATER", "PUMP", "MIXER", "VALVE", "XCHG", "DRUM2"}));
    EXPECT_EQ(doc->NodeValue(At(*doc, root, "Data\\Utilities\\LPS\\Output\\UTIL_TYPE")).text, "STEAM");
    // Names start again inside each hierarchy, so H1 holds another H1 with its own B1. The path
    // reaches the second level down, where blocks must carry results too.
    EXPECT_EQ(
        doc->NodeValue(At(*doc, root, "Data\\Blocks\\H1\\Data\\Blocks\\H1\\Data\\Blocks\\B1\\Output\\BLKSTAT")).integer,
        0);
}

TEST(CaseGenerator, ScalesToALineCountAndRepeatsItself)
{
    const std::string text = GenerateCase(OptionsForLines(20000));
    const auto lines = std::count(text.begin(), text.end(), '\n');
    // The line count is approximate: for 20000 asked, anything from 15001 to 24999 passes.
    EXPECT_GT(lines, 15000);
    EXPECT_LT(lines, 25000);
    // Equal options must give identical text, so nothing that differs between calls, such as the
    // time or an unseeded random number, may reach the output.
    EXPECT_EQ(text, GenerateCase(OptionsForLines(20000)));
    EXPECT_TRUE(ParseCase(text, "g.vxw").ok());
}

}  // namespace
}  // namespace qv::sim
