// The current folder and the environment on POSIX.
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "qv/platform/system.h"

namespace qv::sys {

// Wraps the process-wide working folder and environment in string calls that report failure as an
// empty string or false.
std::string CurrentDirectory()
{
    std::vector<char> buffer(4096);
    // ERANGE means the path did not fit, so the buffer doubles, 4096 to 8192 and on.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool ChangeDirectory(const std::string& folder) { return NameablePath(folder) && chdir(folder.c_str()) == 0; }

std::string GetEnv(const std::string& name)
{
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    return value ? value : "";
}

bool SetEnv(const std::string& name, const std::string& value)
{
    // The last argument, 1, makes setenv replace an existing value.
    return !name.empty() && name.find('=') == std::string::npos && setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool SetTempPath(const std::string& folder) { return SetEnv("TMPDIR", folder); }

char PathListSeparator() { return ':'; }

}  // namespace qv::sys
