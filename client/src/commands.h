// The program's commands; each returns the process exit status.
//   qvarnex session [--registry FILE] [--target-program TEXT]
//   qvarnex extract CASE [--calls FILE] [flags of the session settings]
//   qvarnex register|unregister [--registry FILE] [--prefix STAGEDIR]
#pragma once

#include <string>
#include <vector>

namespace qvclient {

int RunSession(const std::vector<std::string>& args);
int RunExtract(const std::vector<std::string>& args);
int RunRegister(const std::vector<std::string>& args, bool install);

// Makes the registry file named by --registry the one in use.
void UseRegistry(const std::string& file);

}  // namespace qvclient
