/*
 * Translates a logical column field name into the variable name that a given column model uses for
 * it. The field's position in the logical list is the row read from the model's own table, so the
 * tables are joined by position alone. An unknown field or block type gives an empty string, while
 * a field the model lacks gives the text "NONE", so a caller has to tell the two apart. The tables
 * are compile-time constants, and a lookup changes no state.
 */
#include "qv/tree/column_variables.h"

#include <array>
#include <cstddef>

#include "qv/platform/ascii.h"

namespace qv {
namespace {

// Shared by all the tables: an extra entry fails to compile, but a short table compiles and leaves
// empty names at its end. A new field needs this count raised and an entry at the same row of
// every table.
constexpr std::size_t kFieldCount = 36;
using FieldTable = std::array<std::string_view, kFieldCount>;

// Row i of every table is the same logical field. "NONE": the model has no such
// variable. The repeated NETCOL entries and the colon-ended pumparound names are
// the simulator's own and are kept as they are.
constexpr FieldTable LogicalColumnFields = {
    "NSTAGE",         "ORDER",          "STAGETEMP",      "STAGEPRES",   "STAGEDUTY",   "IC_SOURCE_STG",
    "IC_SOURCE_COL",  "IC_DEST_STG",    "IC_DEST_COL",    "IC_DUTY",     "IC_TEMP",     "IC_PRES",
    "IC_FLOW",        "IC_VFRAC",       "PASOURCE",       "PADEST",      "PADUTY",      "PATEMP",
    "PAMOLEFLOW",     "PADRAW_PHASE",   "DEC_L1RET",      "DEC_L2RET",   "DEC_TEMP",    "DEC_DUTY",
    "DEC_FLOW",       "ST_LIQ_MASS",    "ST_VAP_MASS",    "ST_LIQ_MOLE", "ST_VAP_MOLE", "STAGE_LIQ_ENTH",
    "STAGE_VAP_ENTH", "STAGE_LIQ_COMP", "STAGE_VAP_COMP", "TOL",         "MAXIT",       "PAPRES"};

// Rows 5 to 13, the IC_ fields, are "NONE" here and in the next two tables; only NETCOL and
// FLUXCOL name them.
constexpr FieldTable TraycolFields = {
    "NSTAGE",    "ORDER",      "B_TEMP",   "B_PRES",   "DUTY",    "NONE",   "NONE",        "NONE",        "NONE",
    "NONE",      "NONE",       "NONE",     "NONE",     "NONE",    "SOURCE", "DESTINATION", "DUTY4",       "B_TEMP3",
    "LIQ_FLOW3", "DRAW_PHASE", "L1_RFRAC", "L2_RFRAC", "B_TEMP2", "DUTY3",  "LIQ_FLOW2",   "LIQ_FLOW_MS", "VAP_FLOW_MS",
    "LIQ_FLOW",  "VAP_FLOW",   "LIQ_ENTH", "VAP_ENTH", "X",       "Y",      "TOLFLASH",    "FLASH_MAXIT", "B_PRES3"};

// The vapour rows hold second-liquid names here: STAGE_VAP_ENTH (row 30) gives L2_ENTH and
// STAGE_VAP_COMP (row 32) gives X2.
constexpr FieldTable ExtractFields = {
    "NSTAGE", "ORDER", "B_TEMP", "B_PRES", "DUTY", "NONE",    "NONE",    "NONE", "NONE", "NONE",  "NONE",  "NONE",
    "NONE",   "NONE",  "NONE",   "NONE",   "NONE", "NONE",    "NONE",    "NONE", "NONE", "NONE",  "NONE",  "NONE",
    "NONE",   "NONE",  "NONE",   "NONE",   "NONE", "L1_ENTH", "L2_ENTH", "X1",   "X2",   "TOLOL", "MAXOL", "NONE"};

constexpr FieldTable CrudecolFields = {
    "NSTAGE",      "ORDER",       "B_TEMP5",     "B_PRES7",    "DUTY5",     "NONE",      "NONE",      "NONE",
    "NONE",        "NONE",        "NONE",        "NONE",       "NONE",      "NONE",      "START_STG", "STOP_STG2",
    "PA_DUTY_OUT", "PA_TEMP_OUT", "PA_LIQ_FLOW", "NONE",       "L1_RFRAC",  "L2_RFRAC",  "B_TEMP2",   "DUTY3",
    "LIQ_FLOW2",   "LIQ_FLOW7",   "VAP_FLOW5",   "LIQ_FLOW5",  "VAP_FLOW3", "LIQ_ENTH2", "VAP_ENTH2", "X3",
    "Y3",          "TOL",         "MAXIT",       "PA_PRES_OUT"};

// Names repeat across rows, so they can't be mapped back to one field: B_TEMP2 serves both
// STAGETEMP (row 2) and DEC_TEMP (row 22).
constexpr FieldTable NetcolFields = {"COLSP_NSTAGE", "ORDER",      "B_TEMP2",    "B_PRES2",   "DUTY2",
                                     "SOURCE_STAGE", "SOURCE_COL", "DEST_STAGE", "DEST_COL",  "DUTY",
                                     "B_TEMP",       "B_PRES",     "B_MASSFLOW", "B_VFRAC",   "START_STG",
                                     "STOP_STG2",    "DUTY:",      "B_TEMP:",    "LIQ_FLOW:", "NONE",
                                     "L1_RFRAC",     "L2_RFRAC",   "B_TEMP2",    "DUTY3",     "LIQ_FLOW2",
                                     "LIQ_FLOW2",    "VAP_FLOW",   "LIQ_FLOW2",  "VAP_FLOW",  "LIQ_ENTH",
                                     "VAP_ENTH",     "X",          "Y",          "FLASH_TOL", "FLASH_MAXIT",
                                     "NONE"};

constexpr FieldTable FluxcolFields = {
    "CC_NSEGMENT", "ORDER",    "B_LTEMP",     "B_PRES",  "MOL_QL",   "SOURCE_SEGMENT", "SOURCE_COL", "DEST_SEGMENT",
    "DEST_COL",    "IC_DUTY",  "IC_TEMP",     "IC_PRES", "IC_FLOW",  "IC_VFRAC",       "START_STG",  "STOP_STG2",
    "DUTY:",       "B_TEMP:",  "LIQ_FLOW:",   "NONE",    "L1_RFRAC", "L2_RFRAC",       "B_TEMP2",    "DUTY3",
    "LIQ_FLOW2",   "MA_L",     "MA_V",        "MOL_L",   "MOL_V",    "MOL_HL",         "MOL_HV",     "BULK_MOLX",
    "BULK_MOLY",   "TOLFLASH", "FLASH_MAXIT", "NONE"};

struct ModelTable {
    std::string_view blockType;
    const FieldTable* fields;
};

constexpr ModelTable kModelTables[] = {
    {"TRAYCOL", &TraycolFields}, {"EXTRACT", &ExtractFields}, {"CRUDECOL", &CrudecolFields},
    {"NETCOL", &NetcolFields},   {"FLUXCOL", &FluxcolFields},
};

}  // namespace

// For example, "PATEMP" with "crudecol" finds row 17 and returns "PA_TEMP_OUT". The block type is
// matched ignoring case, but the logical name must match exactly.
std::string ColumnVariableName(std::string_view logicalName, std::string_view blockType)
{
    std::size_t field = 0;
    while (field < kFieldCount && LogicalColumnFields[field] != logicalName) ++field;
    // Must come before the table read below, where an index of 36 would be past the end.
    if (field == kFieldCount) return {};
    for (const ModelTable& model : kModelTables)
        if (EqualsNoCase(model.blockType, blockType)) return std::string((*model.fields)[field]);
    // The field is known, but no table belongs to this block type.
    return {};
}

}  // namespace qv
