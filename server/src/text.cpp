/*
 * Takes file paths apart and joins them by plain text handling, without looking at the disk.
 */
#include "text.h"

#include "qv/platform/system.h"

namespace qv::server {

// A null b equals nothing, not even an empty a.
bool EqualsNoCase(std::string_view a, const wchar_t* b) { return b && EqualsNoCase(a, sys::Narrow(std::wstring(b))); }

PathParts SplitPath(const std::string& path)
{
    std::size_t cut = sys::LastSeparator(path);
    if (cut == std::string::npos) return {"", path};
    // The separator itself lands in neither part; JoinPath puts it back.
    return {path.substr(0, cut), path.substr(cut + 1)};
}

std::string Extension(const std::string& path)
{
    std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string JoinPath(const std::string& folder, const std::string& fileName)
{
    return folder + sys::kPathSeparator + fileName;
}

}  // namespace qv::server
