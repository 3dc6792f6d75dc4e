// Reading one string from the registry, for the activation and moniker code.
#pragma once

#include <string>

#include "qv/platform/registry.h"

namespace qv::platform {
// The value `name` ("" = default) of `root`\`path`; false when absent.
bool ReadRegistryString(HKEY root, const std::string& path, const std::string& name, std::string& value);
}  // namespace qv::platform
