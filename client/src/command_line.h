// The program's command line: a command word, positional words and --flags,
// each flag either alone or with one value, possibly repeated.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qvclient {

struct FlagSpec {
    const char* name;  // without "--"
    bool takesValue;
};

struct CommandLine {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> flags;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    // The last value given, or `fallback`.
    std::string Value(const std::string& flag, const std::string& fallback = {}) const;
    // Every value given, comma-separated lists split.
    std::vector<std::string> List(const std::string& flag) const;
};

// Parses `args` against the known flags; false with `error` on an unknown flag
// or a missing value.
bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<FlagSpec>& known, CommandLine& out,
                      std::string& error);

}  // namespace qvclient
