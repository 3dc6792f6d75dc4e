// Names as the library takes them: packed by its CS2INT entry point, four
// characters to a 64-bit word.
#pragma once

#include <string>
#include <vector>

#include "qv/props/property_computation.h"

namespace qv::calc {

// Packs `text` padded with blanks (or cut) to `width` characters; false when
// the library lacks CS2INT (after the "not available" warning).
bool PackText(CPropertyComputation& bridge, const std::string& text, std::size_t width, std::vector<QvInt>& words);

std::string TrimBlanks(const std::string& text);

}  // namespace qv::calc
