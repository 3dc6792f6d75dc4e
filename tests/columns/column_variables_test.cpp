#include "qv/tree/column_variables.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct NameCase {
    const char* logical;
    const char* blockType;
    const char* expected;
};

// One row per model at the places where the tables differ or are unusual.
constexpr NameCase kNames[] = {
    {"STAGETEMP", "TRAYCOL", "B_TEMP"},
    {"STAGETEMP", "crudecol", "B_TEMP5"},  // block types ignore case
    {"STAGETEMP", "NetCol", "B_TEMP2"},
    {"STAGETEMP", "FLUXCOL", "B_LTEMP"},
    {"NSTAGE", "NETCOL", "COLSP_NSTAGE"},
    {"NSTAGE", "FLUXCOL", "CC_NSEGMENT"},
    {"IC_FLOW", "TRAYCOL", "NONE"},
    {"IC_SOURCE_STG", "FLUXCOL", "SOURCE_SEGMENT"},
    {"PADUTY", "NETCOL", "DUTY:"},  // colon kept
    {"PATEMP", "FLUXCOL", "B_TEMP:"},
    {"PAMOLEFLOW", "NETCOL", "LIQ_FLOW:"},
    {"PASOURCE", "EXTRACT", "NONE"},
    {"PASOURCE", "TRAYCOL", "SOURCE"},
    {"PADEST", "CRUDECOL", "STOP_STG2"},
    {"PADRAW_PHASE", "TRAYCOL", "DRAW_PHASE"},
    {"PADRAW_PHASE", "CRUDECOL", "NONE"},
    {"DEC_FLOW", "NETCOL", "LIQ_FLOW2"},  // NETCOL repeats LIQ_FLOW2 and VAP_FLOW
    {"ST_LIQ_MASS", "NETCOL", "LIQ_FLOW2"},
    {"ST_LIQ_MOLE", "NETCOL", "LIQ_FLOW2"},
    {"ST_VAP_MASS", "NETCOL", "VAP_FLOW"},
    {"ST_VAP_MOLE", "NETCOL", "VAP_FLOW"},
    {"STAGE_LIQ_COMP", "EXTRACT", "X1"},
    {"STAGE_VAP_COMP", "EXTRACT", "X2"},
    {"STAGE_VAP_COMP", "FLUXCOL", "BULK_MOLY"},
    {"TOL", "EXTRACT", "TOLOL"},
    {"MAXIT", "CRUDECOL", "MAXIT"},
    {"PAPRES", "TRAYCOL", "B_PRES3"},  // last row
    {"PAPRES", "NETCOL", "NONE"},
    {"ORDER", "FLUXCOL", "ORDER"},  // first rows
    {"NSTAGE", "EXTRACT", "NSTAGE"},
};

TEST(ColumnVariableName, ResolvesEachModelsVariable)
{
    for (const NameCase& c : kNames)
        EXPECT_EQ(ColumnVariableName(c.logical, c.blockType), c.expected) << c.logical << " / " << c.blockType;
}

TEST(ColumnVariableName, UnknownNameOrTypeGivesEmptyText)
{
    EXPECT_EQ(ColumnVariableName("stagetemp", "CRUDECOL"), "");  // logical names are case-sensitive
    EXPECT_EQ(ColumnVariableName("NSTAGE", "XCHG"), "");
    EXPECT_EQ(ColumnVariableName("NSTAGE", ""), "");
    EXPECT_EQ(ColumnVariableName("", "TRAYCOL"), "");
    EXPECT_EQ(ColumnVariableName("ST_NSTAGE", "CRUDECOL"), "");  // read directly, not through the tables
    EXPECT_EQ(ColumnVariableName("NSTAGE", "TRAYCOLX"), "");
}

}  // namespace
}  // namespace qv
