// Lines of case documents that tests and benchmarks write out by hand.
// Header-only.
#pragma once

#include <string>

namespace qv::test {

// Every property option of block `block` (PR, no Henry components, chemistry
// or free-water option set, water solubility 3, apparent components), so that
// a stream into it takes them without a warning or a fall-back to the global
// options.
inline std::string BlockPropertyOptionLines(const std::string& block)
{
    const std::string in = "Data\\Blocks\\" + block + "\\Input\\";
    return in + "OPSETNAME = \"PR\"\n" + in + "HENRY_COMPS = \"\"\n" + in + "CHEMISTRY = \"\"\n" + in +
           "FRWATEROPSET = \"\"\n" + in + "SOLU_WATER = \"3\"\n" + in + "TRUE_COMPS = \"NO\"\n";
}

}  // namespace qv::test
