// A path the build gave a test (a source folder, a case file) as the platform
// writes it: absolute, with the platform's own separators ("Z:\work\..." for
// "/work/..." under Wine), so that every program it reaches reads it alike.
#pragma once

#include <filesystem>
#include <string>

namespace qv::test {

inline std::string NativePath(const std::string& path)
{
    return std::filesystem::absolute(path).make_preferred().string();
}

}  // namespace qv::test
