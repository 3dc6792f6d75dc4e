// The program's command line. Each command is described by a table (its
// operand, its flags with their values and help, its examples) from which the
// words are parsed, the help is printed and the shell completion is written.
// Flags are given as --name VALUE or --name=VALUE, or alone; any flag may be
// repeated.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qvclient {

// The program's exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct FlagSpec {
    const char* name;             // without "--"
    const char* value = nullptr;  // what the value is ("FILE", "K"); null for a flag without value
    const char* help = "";        // what it does, with its valid values and default
    const char* choices = "";     // the only values taken, separated by '|' ("ok|cancel"); empty: any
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

struct CommandSpec {
    std::string name;
    std::string summary = {};  // one line, for the list of commands
    std::string about = {};    // what the command does, for its help
    std::string operand = {};  // "CASE"; empty when the command takes none
    std::string operandHelp = {};
    std::vector<FlagSpec> flags = {};
    std::vector<std::string> examples = {};  // command lines, shown under the flags
    std::function<int(const CommandLine&)> run = {};
    bool operandOptional = false;  // the operand may be left out (a flag names the input instead)
};

enum class ParseOutcome { Run, Help, Error };

// Parses the words after the command word. Help when -h or --help is among
// them; Error with `error` for an unknown flag (with the nearest names), a
// missing value, a value not among the flag's choices or a wrong number of
// operands.
ParseOutcome ParseCommandLine(const CommandSpec& command, const std::vector<std::string>& args, CommandLine& out,
                              std::string& error);

// The flag table of `command` looked up by name; null when it has none.
const FlagSpec* FindFlag(const CommandSpec& command, const std::string& name);

}  // namespace qvclient
