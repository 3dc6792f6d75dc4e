// The component list read before extraction, and the pure-water test used to
// mark column feeds, on small cases in the simulator stand-in.
#include <gtest/gtest.h>

#include "qv/extract/block_info.h"
#include "qv/extract/flowsheet.h"
#include "support/sim_case.h"

namespace qv::test {
namespace {

// Each test loads its own small case text into the session, then reads the component list from the
// resulting tree.
class ComponentInfo : public SimCase {};

// The heat stream Q1 has a composition but is passed over, and the material stream S1 has none, so
// the list comes from S2, whose type is written in lower case. The VLSTD entry C is not added to
// the MASSFRAC ones, and the conventional component Z stays unused because a stream already gave a
// list.
TEST_F(ComponentInfo, ComesFromTheFirstMaterialStreamWithAComposition)
{
    Load("Data\\Streams\\Q1 @type=HEAT\n"
         "Data\\Streams\\Q1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\X = 1.0\n"
         "Data\\Streams\\S1 @type=MATERIAL\n"
         "Data\\Streams\\S2 @type=material\n"
         "Data\\Streams\\S2\\Output\\STR_MAIN\\MASSFRAC\\MIXED\\B = 0.5\n"
         "Data\\Streams\\S2\\Output\\STR_MAIN\\MASSFRAC\\MIXED\\A = 0.5\n"
         "Data\\Streams\\S2\\Output\\STR_MAIN\\VLSTD\\MIXED\\C = 0.5\n"
         "Data\\Components\\Specifications\\Input\\TYPE\\Z = \"CONV\"\n");
    ASSERT_TRUE(ReadComponentInfo(session.connection.tree, session.extraction));
    // B before A is the order of the case text, so sorting the ids would break this.
    EXPECT_EQ(session.extraction.componentIds, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(session.extraction.componentCount, 2);
}

TEST_F(ComponentInfo, FallsBackToTheConventionalComponents)
{
    // S1 has no composition, so the TYPE list decides: ASH is dropped as SOLID, and MEOH counts
    // although its "conv" is in lower case.
    Load("Data\\Streams\\S1 @type=MATERIAL\n"
         "Data\\Components\\Specifications\\Input\\TYPE\\WATER = \"CONV\"\n"
         "Data\\Components\\Specifications\\Input\\TYPE\\ASH = \"SOLID\"\n"
         "Data\\Components\\Specifications\\Input\\TYPE\\MEOH = \"conv\"\n");
    ASSERT_TRUE(ReadComponentInfo(session.connection.tree, session.extraction));
    EXPECT_EQ(session.extraction.componentIds, (std::vector<std::string>{"WATER", "MEOH"}));
    EXPECT_EQ(session.extraction.componentCount, 2);
}

TEST_F(ComponentInfo, FailsWithoutAnyList)
{
    // The three texts are a case with no components, one with only a SOLID component, and a TYPE
    // node without children.
    for (const char* text : {"Data\\Streams\n", "Data\\Components\\Specifications\\Input\\TYPE\\ASH = \"SOLID\"\n",
                             "Data\\Components\\Specifications\\Input\\TYPE\n"}) {
        Load(text);
        EXPECT_FALSE(ReadComponentInfo(session.connection.tree, session.extraction)) << text;
        EXPECT_EQ(session.extraction.componentCount, 0) << text;
    }
}

class PureWater : public SimCase {};

TEST_F(PureWater, NeedsOneComponentAndTheMolecularWeightOfWater)
{
    // W lists MEOH too, but at zero flow, so it still counts as one component. MIX has the right
    // molecular weight and fails on its second flow of 0.1. HEAVY has a single component and fails
    // at 18.1, while W passes at 18.0155. NOMW shows that a missing molecular weight is not taken
    // as water.
    Load("Data\\Streams\\W @type=MATERIAL\n"
         "Data\\Streams\\W\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\WATER = 1.0\n"
         "Data\\Streams\\W\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\MEOH = 0.0\n"
         "Data\\Streams\\W\\Output\\STR_MAIN\\MWMX\\MIXED = 18.0155\n"
         "Data\\Streams\\MIX @type=MATERIAL\n"
         "Data\\Streams\\MIX\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\WATER = 1.0\n"
         "Data\\Streams\\MIX\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\MEOH = 0.1\n"
         "Data\\Streams\\MIX\\Output\\STR_MAIN\\MWMX\\MIXED = 18.015\n"
         "Data\\Streams\\HEAVY @type=MATERIAL\n"
         "Data\\Streams\\HEAVY\\Output\\STR_MAIN\\MASSFLOW\\MIXED\\D2O = 1.0\n"
         "Data\\Streams\\HEAVY\\Output\\STR_MAIN\\MWMX\\MIXED = 18.1\n"
         "Data\\Streams\\NOMW @type=MATERIAL\n"
         "Data\\Streams\\NOMW\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\WATER = 1.0\n"
         "Data\\Streams\\Q @type=HEAT\n"
         "Data\\Blocks\n");
    CBlockInfo blocks(ExtractionContextOf(session));
    EXPECT_TRUE(blocks.IsPureWaterStream("W"));
    EXPECT_FALSE(blocks.IsPureWaterStream("MIX"));
    EXPECT_FALSE(blocks.IsPureWaterStream("HEAVY"));
    EXPECT_FALSE(blocks.IsPureWaterStream("NOMW"));
    EXPECT_FALSE(blocks.IsPureWaterStream("Q"));
    EXPECT_FALSE(blocks.IsPureWaterStream("ABSENT"));
}

}  // namespace
}  // namespace qv::test
