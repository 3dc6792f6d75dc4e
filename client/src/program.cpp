/*
 * Picks what to run from the first word: the built-in answers are tried before the command list,
 * and a command has its flags parsed before it runs. Messages about wrong usage go to stderr with
 * kExitUsage, built-in answers to stdout with kExitOk, and a command's own result becomes the exit
 * status.
 */
#include "program.h"

#include <algorithm>
#include <iostream>

#include "command_help.h"
#include "nearest_names.h"

namespace qvclient {
namespace {

// The pointer refers into `commands`, so it holds only while that vector is alive and unchanged;
// null means no such name.
const CommandSpec* FindCommand(const std::vector<CommandSpec>& commands, const std::string& name)
{
    auto it = std::find_if(commands.begin(), commands.end(), [&](const CommandSpec& c) { return c.name == name; });
    return it == commands.end() ? nullptr : &*it;
}

int UnknownCommand(const std::vector<CommandSpec>& commands, const std::string& word)
{
    // These two are handled in RunProgram without a CommandSpec, so they are added by hand to be
    // suggested for a misspelling.
    std::vector<std::string> names = {"help", "completion"};
    for (const CommandSpec& command : commands) names.push_back(command.name);
    std::cerr << "qvarnex: unknown command " << word << DidYouMean(word, names)
              << " (qvarnex --help lists the commands)\n";
    return kExitUsage;
}

int Help(const std::vector<CommandSpec>& commands, const std::vector<std::string>& args)
{
    if (args.size() > 1) {
        std::cerr << "qvarnex help: give at most one command\n";
        return kExitUsage;
    }
    if (args.empty()) {
        std::cout << ProgramHelp(commands);
        return kExitOk;
    }
    const CommandSpec* command = FindCommand(commands, args[0]);
    if (!command) return UnknownCommand(commands, args[0]);
    std::cout << CommandHelp(*command);
    return kExitOk;
}

int Completion(const std::vector<CommandSpec>& commands, const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0] != "bash") {
        std::cerr << "qvarnex completion: give the shell: bash\n";
        return kExitUsage;
    }
    std::cout << BashCompletion(commands);
    return kExitOk;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, const std::vector<CommandSpec>& commands)
{
    // Prints the same help as --help, but as a usage error on stderr. The check has to come first
    // because args[0] and args.begin() + 1 need at least one word.
    if (args.empty()) {
        std::cerr << ProgramHelp(commands);
        return kExitUsage;
    }
    const std::string& word = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (word == "--help" || word == "-h") return Help(commands, {});
    if (word == "--version") {
        std::cout << VersionText() << "\n";
        return kExitOk;
    }
    if (word == "help") return Help(commands, rest);
    if (word == "completion") return Completion(commands, rest);
    const CommandSpec* command = FindCommand(commands, word);
    if (!command) {
        if (word.starts_with("-")) {
            std::cerr << "qvarnex: unknown flag " << word << " (give a command first; qvarnex --help lists them)\n";
            return kExitUsage;
        }
        return UnknownCommand(commands, word);
    }
    CommandLine line;
    std::string error;
    // Help and Error return from here; only Run leaves the switch and reaches the command.
    switch (ParseCommandLine(*command, rest, line, error)) {
        case ParseOutcome::Help:
            std::cout << CommandHelp(*command);
            return kExitOk;
        case ParseOutcome::Error:
            std::cerr << "qvarnex " << command->name << ": " << error << " (qvarnex " << command->name
                      << " --help lists the flags)\n";
            return kExitUsage;
        case ParseOutcome::Run:
            break;
    }
    return command->run(line);
}

}  // namespace qvclient
