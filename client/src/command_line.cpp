#include "command_line.h"

#include <algorithm>
#include <sstream>

namespace qvclient {

std::string CommandLine::Value(const std::string& flag, const std::string& fallback) const
{
    auto it = flags.find(flag);
    return it == flags.end() || it->second.empty() ? fallback : it->second.back();
}

std::vector<std::string> CommandLine::List(const std::string& flag) const
{
    std::vector<std::string> items;
    auto it = flags.find(flag);
    if (it == flags.end()) return items;
    for (const std::string& value : it->second) {
        std::istringstream in(value);
        for (std::string item; std::getline(in, item, ',');)
            if (!item.empty()) items.push_back(item);
    }
    return items;
}

bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<FlagSpec>& known, CommandLine& out,
                      std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            out.positional.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        auto spec = std::find_if(known.begin(), known.end(), [&](const FlagSpec& f) { return name == f.name; });
        if (spec == known.end()) {
            error = "unknown option " + arg;
            return false;
        }
        auto& values = out.flags[name];
        if (!spec->takesValue) continue;
        if (i + 1 >= args.size()) {
            error = "option " + arg + " needs a value";
            return false;
        }
        values.push_back(args[++i]);
    }
    return true;
}

}  // namespace qvclient
