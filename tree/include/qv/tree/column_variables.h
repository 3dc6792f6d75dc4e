// The simulator stores the results of its staged separation models under names
// that differ per model (the stage temperatures of a TRAYCOL block are B_TEMP,
// of a CRUDECOL block B_TEMP5). ColumnVariableName maps one of 36 logical column
// fields and a block type to the variable of that model, so the column readers
// never hard-code a model's names.
//
// It is a free function rather than a member of the session object because it
// reads no session state; the tables are constant data.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The variable name behind `logicalName` (exact, case-sensitive) for the column
// model `blockType` (TRAYCOL, EXTRACT, CRUDECOL, NETCOL, FLUXCOL; any letter
// case). "NONE" when the model lacks the field; empty text when the logical
// name or the block type is unknown.
std::string ColumnVariableName(std::string_view logicalName, std::string_view blockType);

}  // namespace qv
