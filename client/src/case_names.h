// Telling the user that a stream or block they named is not in the case: the
// names the case has come from a full extraction, and the message lists the
// nearest ones.
#pragma once

#include <string>
#include <vector>

#include "json_text.h"

namespace qvclient {

// The full names of the material and energy streams of a flowsheet.
std::vector<std::string> StreamNames(const Json& flowsheet);
// The full names of its blocks, exchangers, columns and connectors.
std::vector<std::string> BlockNames(const Json& flowsheet);

// Whether `id` is one of `names` or a hierarchy block holding one of them.
bool NamesObject(const std::vector<std::string>& names, const std::string& id);

// "no stream FEDE in the case; did you mean FEED?", or with the names the
// case has when none is near (at most ten of them).
std::string UnknownName(const std::string& kind, const std::string& id, const std::vector<std::string>& names);

}  // namespace qvclient
