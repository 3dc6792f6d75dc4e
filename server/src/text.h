// Small text helpers of the server: comparisons without regard to case, the
// parts of a file path, and the XML escaping the open request uses for a path.
#pragma once

#include <string>
#include <string_view>

#include "qv/platform/ascii.h"
#include "qv/platform/xml_text.h"

namespace qv::server {

using qv::EqualsNoCase;
bool EqualsNoCase(std::string_view a, const wchar_t* b);

// A file path split at its last path separator: the folder (empty without a
// separator) and the file name.
struct PathParts {
    std::string folder;
    std::string fileName;
};
PathParts SplitPath(const std::string& path);
// The text after the last dot of `path`, or empty when it has no dot.
std::string Extension(const std::string& path);
// `folder`, the platform's path separator and `fileName`.
std::string JoinPath(const std::string& folder, const std::string& fileName);

using qv::XmlEscape;

}  // namespace qv::server
