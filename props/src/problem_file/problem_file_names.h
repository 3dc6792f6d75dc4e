// Names of the problem definition file and its side files for one base path
// ("<folder><sep><name>" without extension).
#pragma once

#include <string>

namespace qv::problem_file {

// The file the library reads.
inline std::string TargetPath(const std::string& base) { return base + ".vxpdf"; }

// The name the simulator is asked to write. On Windows the upper-case form names
// the same file; on a case-sensitive file system the two must be spelled alike
// or the library would look for a file that was never written.
inline std::string ExportPath(const std::string& base)
{
#ifdef _WIN32
    return base + ".VXPDF";
#else
    return base + ".vxpdf";
#endif
}

// Files the simulator leaves beside an export; removed after it.
inline std::string FortranSideFile(const std::string& base) { return base + ".FOR"; }
inline std::string HistorySideFile(const std::string& base) { return base + ".HIS"; }

}  // namespace qv::problem_file
