// The example cases the generator writes, each a function of the data folder
// that returns the case document's text.
#pragma once

#include <string>

namespace qv::examples {

std::string RefineryColumnCase(const std::string& dataFolder);
std::string ColumnNetworkCase(const std::string& dataFolder);
std::string ShortcutColumnsCase(const std::string& dataFolder);
std::string ExchangersCase(const std::string& dataFolder);

}  // namespace qv::examples
