/*
 * Checks the query that tells, stage by stage, whether a column departs from ideal efficiency:
 * flag 1 for a stage with a value other than 1, else 0. Each test writes a small case text, and
 * Flags loads it into a fresh harness, runs the query on a pre-filled array and returns the flags.
 * The cases cover the three ways of giving efficiencies, by stage, by component and by section,
 * for main columns and strippers, and then the failing inputs.
 */
#include "qv/extract/columns/stage_efficiency.h"

#include <gtest/gtest.h>

#include <vector>

#include "harness/case_harness.h"

namespace qv::test {
namespace {

// Runs the query on a case and returns the flags, starting from all 7s so that
// clearing shows; `result` receives the HRESULT.
std::vector<LONG> Flags(const std::string& caseText, const std::string& block, const std::string& type,
                        const std::string& column, LONG stages, LONG isStripper, HRESULT* result = nullptr)
{
    std::vector<LONG> flags(static_cast<std::size_t>(stages) + 2, 7);  // two guard entries past the end
    {
        // The case texts below leave out the format's header line, so it is put in front here.
        CaseHarness harness("% qvcase 1\n" + caseText);
        EXPECT_EQ(harness.loadErrors(), "");
        const HRESULT hr = getStageEfficience(harness.session().connection.tree, block, type, column, stages,
                                              isStripper, flags.data());
        if (result) *result = hr;
    }
    // The harness is gone by now, so a node or list object still alive would have been leaked by
    // the query.
    EXPECT_EQ(LiveSimulatorReferences(), 0);
    EXPECT_EQ(flags[stages], 7) << "wrote past the stages";
    EXPECT_EQ(flags[stages + 1], 7) << "wrote past the stages";
    // Cuts off the guard entries, so callers compare exactly one flag per stage.
    flags.resize(stages);
    return flags;
}

using Flagged = std::vector<LONG>;

TEST(StageEfficiency, StageListsMarkStagesWithAnEfficiencyOtherThanOne)
{
    // Two tables add up here: STAGE_EFF marks stage 2 with 0.65, STAGE_THEFF marks stage 4 with
    // 0.9, and stage 5 stays clear at 1.0. The method word is accepted in either case.
    const std::string trays = "Data\\Blocks\\C1\\Input\\OPT_EFF_METH = \"stage\"\n"
                              "Data\\Blocks\\C1\\Input\\STAGE_EFF\\2 = 0.65\n"
                              "Data\\Blocks\\C1\\Input\\STAGE_EFF\\5 = 1.0\n"
                              "Data\\Blocks\\C1\\Input\\STAGE_EFF\\9 = 0.5\n"  // beyond the stages: ignored
                              "Data\\Blocks\\C1\\Input\\STAGE_EFF\\0 = 0.5\n"  // before the first stage: ignored
                              "Data\\Blocks\\C1\\Input\\OPT_TEFF_MET = \"STAGE\"\n"
                              "Data\\Blocks\\C1\\Input\\STAGE_THEFF\\4 = 0.9\n";
    EXPECT_EQ(Flags(trays, "C1", "TRAYCOL", "", 5, 0), (Flagged{0, 1, 0, 1, 0}));

    // H1.N1 leads through H1's own Data\Blocks to N1. The first index of STAGE_EFF is the column
    // and the second the stage, so column 2 gets stage 3 from the 0.8 and column 3 gets nothing.
    const std::string network = "Data\\Blocks\\H1\\Data\\Blocks\\N1\\Input\\OPT_EFF_METH = \"STAGE\"\n"
                                "Data\\Blocks\\H1\\Data\\Blocks\\N1\\Input\\STAGE_EFF\\1\\1 = 0.5\n"
                                "Data\\Blocks\\H1\\Data\\Blocks\\N1\\Input\\STAGE_EFF\\2\\3 = 0.8\n";
    EXPECT_EQ(Flags(network, "H1.N1", "NETCOL", "2", 3, 0), (Flagged{0, 0, 1}));
    EXPECT_EQ(Flags(network, "H1.N1", "NETCOL", "3", 3, 0), (Flagged{0, 0, 0}));

    // With the last argument 1 the stripper's tables are read, keyed by its name. "s1" finds S1
    // whatever the case, and the 0.7 of S2 at stage 1 must not leak in.
    const std::string stripper = "Data\\Blocks\\C1\\Input\\OPT_SEFF_MET\\S1 = \"STAGE\"\n"
                                 "Data\\Blocks\\C1\\Input\\STR_STAGE_EF\\S1\\2 = 0.7\n"
                                 "Data\\Blocks\\C1\\Input\\STR_STAGE_EF\\S2\\1 = 0.7\n";
    EXPECT_EQ(Flags(stripper, "C1", "CRUDECOL", "s1", 2, 1), (Flagged{0, 1}));
}

TEST(StageEfficiency, ComponentTablesMarkAStageAtItsFirstNonIdealComponent)
{
    // The keys are [stage,component]. Stage 1 stays clear because both components are 1.0; stage 3
    // is marked by OIL at 0.4 although WATER is ideal; stage 8 lies beyond the four asked for.
    const std::string crude = "Data\\Blocks\\C1\\Input\\OPT_EFF_METH = \"COMPONENT\"\n"
                              "Data\\Blocks\\C1\\Input\\COMP_EFF_IN\\[1,WATER] = 1.0\n"
                              "Data\\Blocks\\C1\\Input\\COMP_EFF_IN\\[1,OIL] = 1.0\n"
                              "Data\\Blocks\\C1\\Input\\COMP_EFF_IN\\[3,WATER] = 1.0\n"
                              "Data\\Blocks\\C1\\Input\\COMP_EFF_IN\\[3,OIL] = 0.4\n"
                              "Data\\Blocks\\C1\\Input\\COMP_EFF_IN\\[8,OIL] = 0.4\n"
                              "Data\\Blocks\\C1\\Input\\COMP_EFF\\[2,OIL] = 0.4\n";  // another model's table
    EXPECT_EQ(Flags(crude, "C1", "CRUDECOL", "", 4, 0), (Flagged{0, 0, 1, 0}));
    // The same case read as a TRAYCOL uses COMP_EFF instead of COMP_EFF_IN, so stage 2 is marked
    // and stage 3 is not.
    EXPECT_EQ(Flags(crude, "C1", "TRAYCOL", "", 4, 0), (Flagged{0, 1, 0, 0}));
}

TEST(StageEfficiency, SectionsOverwriteWhatWasMarkedBefore)
{
    // The order of the sections decides the result. STEFF marks stages 1 to 5, the first THEFF
    // section clears 3 and 4 again with its 1.0, and the second marks 5 up to the last stage, 6.
    // That leaves 1, 1, 0, 0, 1, 1.
    const std::string sections = "Data\\Blocks\\C1\\Input\\OPT_EFF_METH = \"SECTION\"\n"
                                 "Data\\Blocks\\C1\\Input\\STEFF_STAGE1\\1 = 1\n"
                                 "Data\\Blocks\\C1\\Input\\STEFF_STAGE2\\1 = 5\n"
                                 "Data\\Blocks\\C1\\Input\\STEFF_SEC\\1 = 0.7\n"
                                 "Data\\Blocks\\C1\\Input\\OPT_TEFF_MET = \"SECTION\"\n"
                                 "Data\\Blocks\\C1\\Input\\THEFF_STAGE1\\1 = 3\n"
                                 "Data\\Blocks\\C1\\Input\\THEFF_STAGE2\\1 = 4\n"
                                 "Data\\Blocks\\C1\\Input\\THEFF_SEC\\1 = 1.0\n"
                                 "Data\\Blocks\\C1\\Input\\THEFF_STAGE1\\2 = 5\n"
                                 "Data\\Blocks\\C1\\Input\\THEFF_STAGE2\\2 = 2000000000\n"  // clipped to the stages
                                 "Data\\Blocks\\C1\\Input\\THEFF_SEC\\2 = 0.5\n"
                                 "Data\\Blocks\\C1\\Input\\THEFF_SEC\\3 = 0.5\n";  // no start or end: skipped
    EXPECT_EQ(Flags(sections, "C1", "TRAYCOL", "", 6, 0), (Flagged{1, 1, 0, 0, 1, 1}));

    // One section from stage 2 to 3 at 0.9, under the stripper's name, leaves stage 1 clear.
    const std::string stripper = "Data\\Blocks\\C1\\Input\\OPT_STEFF_ME\\S1 = \"SECTION\"\n"
                                 "Data\\Blocks\\C1\\Input\\STR_TE2_STG1\\S1\\1 = 2\n"
                                 "Data\\Blocks\\C1\\Input\\STR_TE2_STG2\\S1\\1 = 3\n"
                                 "Data\\Blocks\\C1\\Input\\STR_TE2_SEC\\S1\\1 = 0.9\n";
    EXPECT_EQ(Flags(stripper, "C1", "CRUDECOL", "S1", 3, 1), (Flagged{0, 1, 1}));
}

TEST(StageEfficiency, UnknownMethodsAndMissingBlocksLeaveAllFlagsClear)
{
    // The 0.5 for stage 1 would count under the method STAGE; under another method word the table
    // is not used.
    const std::string other = "Data\\Blocks\\C1\\Input\\OPT_EFF_METH = \"MURPHREE\"\n"
                              "Data\\Blocks\\C1\\Input\\STAGE_EFF\\1 = 0.5\n";
    EXPECT_EQ(Flags(other, "C1", "TRAYCOL", "", 2, 0), (Flagged{0, 0}));

    HRESULT hr = S_OK;
    // The flags come back as 0 and not as the 7s they started with, so the array is cleared even
    // when the block is not found.
    EXPECT_EQ(Flags(other, "C9", "TRAYCOL", "", 2, 0, &hr), (Flagged{0, 0}));
    EXPECT_EQ(hr, E_FAIL);
    // The empty part between the two dots makes the block path unusable, with the same outcome as
    // a missing block.
    EXPECT_EQ(Flags(other, "H1..C1", "TRAYCOL", "", 2, 0, &hr), (Flagged{0, 0}));
    EXPECT_EQ(hr, E_FAIL);
}

TEST(StageEfficiency, NullFlagArrayIsRefused)
{
    CaseHarness harness("% qvcase 1\nData\\Blocks\\C1\\Input\\OPT_EFF_METH = \"STAGE\"\n");
    EXPECT_EQ(getStageEfficience(harness.session().connection.tree, "C1", "TRAYCOL", "", 3, 0, nullptr), E_INVALIDARG);
    // With zero stages there is nothing to write, so a null array is accepted.
    EXPECT_EQ(getStageEfficience(harness.session().connection.tree, "C1", "TRAYCOL", "", 0, 0, nullptr), S_OK);
}

}  // namespace
}  // namespace qv::test
