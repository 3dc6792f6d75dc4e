/*
 * Parses the words after a command word against that command's table. ParseCommandLine looks for
 * help first, then for a missing value, and only then lets CLI11 split the words; it checks the
 * operand count and the choices itself and fills `out`. Use `out` only after ParseOutcome::Run,
 * since an error can leave it partly filled. Value and List read the stored flags back.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>

#include "nearest_names.h"

namespace qvclient {

std::string CommandLine::Value(const std::string& flag, const std::string& fallback) const
{
    // A flag without a value is stored with an empty list, so it yields the fallback too; the test
    // also keeps back() off an empty list.
    auto it = flags.find(flag);
    return it == flags.end() || it->second.empty() ? fallback : it->second.back();
}

std::vector<std::string> CommandLine::List(const std::string& flag) const
{
    std::vector<std::string> items;
    auto it = flags.find(flag);
    if (it == flags.end()) return items;
    for (const std::string& value : it->second) {
        // Values "S1,,S2" and "S3" give S1, S2, S3: empty items are dropped and the order given is
        // kept.
        std::istringstream in(value);
        for (std::string item; std::getline(in, item, ',');)
            if (!item.empty()) items.push_back(item);
    }
    return items;
}

const FlagSpec* FindFlag(const CommandSpec& command, const std::string& name)
{
    auto it = std::find_if(command.flags.begin(), command.flags.end(),
                           [&](const FlagSpec& flag) { return name == flag.name; });
    // The pointer leads into command.flags, so it is good only while that table lives unchanged.
    return it == command.flags.end() ? nullptr : &*it;
}

namespace {

std::vector<std::string> FlagNames(const CommandSpec& command)
{
    std::vector<std::string> names = {"--help"};
    for (const FlagSpec& flag : command.flags) names.push_back(std::string("--") + flag.name);
    return names;
}

// The first word the parser did not take: an unknown flag or an operand too many.
std::string ExtraWordError(const CommandSpec& command, const std::string& word)
{
    // A single "-" counts as an operand, not a flag.
    if (word.starts_with("-") && word.size() > 1) {
        // Cuts off "=VALUE", so that the nearest names are sought for the flag name alone.
        const std::string name = word.substr(0, word.find('='));
        return "unknown flag " + name + DidYouMean(name, FlagNames(command));
    }
    if (command.operand.empty()) return "unexpected argument " + word + " (this command takes none)";
    return "unexpected argument " + word + " (give one " + command.operand + ")";
}

// A flag that needs a value given as the last word.
bool ValueMissing(const CommandSpec& command, const std::vector<std::string>& args, std::string& error)
{
    if (args.empty() || !args.back().starts_with("--") || args.back().find('=') != std::string::npos) return false;
    const FlagSpec* flag = FindFlag(command, args.back().substr(2));
    if (!flag || !flag->value) return false;
    error = args.back() + " needs a value (" + flag->value + ")";
    return true;
}

// A value that is not among the flag's choices.
bool NotAChoice(const FlagSpec& flag, const std::vector<std::string>& values, std::string& error)
{
    const std::string choices = flag.choices;
    if (choices.empty()) return false;
    for (const std::string& value : values)
        if (("|" + choices + "|").find("|" + value + "|") == std::string::npos) {
            std::string listed = choices;
            const std::size_t last = listed.rfind('|');
            // The last bar is replaced first, while it can still be told apart: "a|b|c" becomes
            // "a|b or c", then "a, b or c".
            if (last != std::string::npos) listed.replace(last, 1, " or ");
            for (std::size_t bar; (bar = listed.find('|')) != std::string::npos;) listed.replace(bar, 1, ", ");
            error = std::string("--") + flag.name + " takes " + listed + ", not " + value;
            return true;
        }
    return false;
}

}  // namespace

ParseOutcome ParseCommandLine(const CommandSpec& command, const std::vector<std::string>& args, CommandLine& out,
                              std::string& error)
{
    // Help wins over errors in the other words because it is looked for before anything is
    // checked.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "-h" || a == "--help"; }) !=
        args.end())
        return ParseOutcome::Help;
    if (ValueMissing(command, args, error)) return ParseOutcome::Error;

    CLI::App app;
    // Called without a name, this removes CLI11's own help flag; help was dealt with above.
    app.set_help_flag();
    // Words the parser does not know then land in remaining() instead of throwing, and
    // ExtraWordError can word the message.
    app.allow_extras(true);
    CLI::Option* operand = command.operand.empty() ? nullptr : app.add_option(command.operand);
    std::vector<std::pair<const FlagSpec*, CLI::Option*>> options;
    for (const FlagSpec& flag : command.flags) {
        const std::string name = std::string("--") + flag.name;
        CLI::Option* option = flag.value ? app.add_option(name) : app.add_flag(name);
        // Keeps the values of a repeated flag, which List needs and from which Value takes the
        // last.
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        options.emplace_back(&flag, option);
    }
    // CLI11's parse of a vector takes the words from the back, so they are handed over in reverse.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return ParseOutcome::Error;
    }
    if (!app.remaining().empty()) {
        error = ExtraWordError(command, app.remaining().front());
        return ParseOutcome::Error;
    }
    if (operand) out.positional = operand->results();
    const std::size_t wanted = command.operand.empty() ? 0 : 1;
    if (out.positional.size() > wanted || (out.positional.size() < wanted && !command.operandOptional)) {
        error = "give one " + command.operand;
        return ParseOutcome::Error;
    }
    for (const auto& [flag, option] : options) {
        // Only flags that were given are stored, which is what Has relies on.
        if (option->count() == 0) continue;
        // CLI11 reports a result text even for a plain flag; the empty list keeps that out of
        // Value and List.
        const std::vector<std::string> values = flag->value ? option->results() : std::vector<std::string>{};
        if (NotAChoice(*flag, values, error)) return ParseOutcome::Error;
        out.flags[flag->name] = values;
    }
    return ParseOutcome::Run;
}

}  // namespace qvclient
