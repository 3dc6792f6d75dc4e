// The component ids of a case, for tables that show one value per component.
// The server lists such values in the order of the case's components but does
// not name them, so the client asks a simulator of its own holding the case.
#pragma once

#include <string>
#include <vector>

namespace qvclient {

// The ids in the server's order: the components of the first material stream
// that reports a composition, else the conventional components of the case's
// component list. Empty when the case cannot be read.
std::vector<std::string> CaseComponents(const std::string& casePath);

// The id of component `index` (from 0), or its number from 1 when not known.
std::string ComponentLabel(const std::vector<std::string>& ids, std::size_t index);

}  // namespace qvclient
