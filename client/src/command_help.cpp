/*
 * Turns the command tables into text: program help, help for one command and a bash completion
 * script. The two help functions collect name and text rows and send them through Listing, which
 * aligns the names and has Wrap break the text. The completion script is built from the same flag
 * tables, so a flag added to a table appears in both. Nothing is printed here; the strings go back
 * to the caller.
 */
#include "command_help.h"

#include <algorithm>
#include <sstream>

namespace qvclient {
namespace {

constexpr std::size_t kWidth = 100;

// `text` wrapped at word boundaries to kWidth, every line after the first
// indented by `indent` blanks; the first line starts at column `column`.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t column)
{
    // Reading word by word folds runs of blanks and line ends into one blank, so line breaks
    // inside a help text are lost.
    std::istringstream words(text);
    std::string out, word;
    std::size_t at = column;
    bool first = true;
    while (words >> word) {
        // The 1 is the blank before the word. At column 95 a four-letter word ends at 100 and
        // stays, while a five-letter word moves down. A word longer than the line is not split,
        // and the first word is never moved.
        if (!first && at + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            at = indent;
        } else if (!first) {
            out += ' ';
            ++at;
        }
        out += word;
        at += word.size();
        first = false;
    }
    return out;
}

// Rows of a two-column list: the name padded to the widest, then its wrapped text.
std::string Listing(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::size_t width = 0;
    for (const auto& [name, text] : rows) width = std::max(width, name.size());
    std::string out;
    for (const auto& [name, text] : rows) {
        // Two blanks before the name and two after the widest one. With a width of 10 the text
        // starts at column 14, and "help" gets 8 blanks after it to reach the same column. The
        // padding cannot go below two, since width is the maximum over these same rows.
        const std::size_t indent = 2 + width + 2;
        out += "  " + name + std::string(width - name.size() + 2, ' ') + Wrap(text, indent, indent) + "\n";
    }
    return out;
}

std::string FlagWords(const FlagSpec& flag)
{
    // Gives "--registry FILE" for a flag with a value and "--attach" for one without.
    return std::string("--") + flag.name + (flag.value ? std::string(" ") + flag.value : std::string());
}

std::string Usage(const CommandSpec& command)
{
    std::string usage = "qvarnex " + command.name;
    // An operand that may be left out is shown in brackets, as [CASE]. The "[flags]" below depends
    // on the table alone, so a command whose only flag is --help does not show it.
    if (!command.operand.empty())
        usage += command.operandOptional ? " [" + command.operand + "]" : " " + command.operand;
    if (!command.flags.empty()) usage += " [flags]";
    return usage;
}

constexpr const char* kExitStatus = "exit status: 0 done, 1 failed, 2 usage error (nothing was run).";

}  // namespace

std::string VersionText()
{
#ifdef QV_VERSION
    return std::string("qvarnex ") + QV_VERSION;
#else
    return "qvarnex";
#endif
}

std::string ProgramHelp(const std::vector<CommandSpec>& commands)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const CommandSpec& command : commands) rows.emplace_back(command.name, command.summary);
    // These two words are added by hand, here and in BashCompletion, so a table that also held
    // them would list them twice.
    rows.emplace_back("help", "the help of the program, or of one command (qvarnex help COMMAND)");
    rows.emplace_back("completion", "bash completion of commands and flags: source <(qvarnex completion bash)");
    return "usage: qvarnex COMMAND [ARGUMENTS] [flags]\n"
           "       qvarnex help COMMAND, qvarnex COMMAND --help (or -h)\n"
           "       qvarnex --version\n\n"
           "The command-line client of the QVarnex server: extracts simulation cases as flowsheet JSON and runs "
           "its property calculations.\n\ncommands:\n" +
           Listing(rows) +
           "\nFlags are given as --name VALUE or --name=VALUE; a list is one value with commas (--streams "
           "S1,S2). Case paths are taken from the current folder.\n\n"
           "environment:\n" +
           Listing({{"QVARNEX_REGISTRY", "the registry file in use (default $HOME/.qvarnex/registry.reg); "
                                         "--registry FILE sets it for one run"}}) +
           "\n" + kExitStatus + "\n";
}

std::string CommandHelp(const CommandSpec& command)
{
    std::string out = "usage: " + Usage(command) + "\n\n" + Wrap(command.about, 0, 0) + "\n";
    if (!command.operand.empty()) out += "\n" + Listing({{command.operand, command.operandHelp}});
    std::vector<std::pair<std::string, std::string>> rows;
    for (const FlagSpec& flag : command.flags) rows.emplace_back(FlagWords(flag), flag.help);
    // The parser answers help before it looks at the flag table, so the row is added here; it also
    // means the flags section is never empty.
    rows.emplace_back("-h, --help", "this help");
    out += "\nflags:\n" + Listing(rows);
    out += std::string("\n") + kExitStatus + "\n";
    if (!command.examples.empty()) {
        out += "\nexamples:\n";
        for (const std::string& example : command.examples) out += "  " + example + "\n";
    }
    return out;
}

std::string BashCompletion(const std::vector<CommandSpec>& commands)
{
    std::string names = "help completion";
    // Names go into the script as they are, both as completion words and as case patterns, so they
    // must hold no blanks, quotes or shell pattern characters.
    for (const CommandSpec& command : commands) names += " " + command.name;
    std::string out = "# bash completion of qvarnex; load with: source <(qvarnex completion bash)\n"
                      "_qvarnex() {\n"
                      "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} flags='' files=''\n"
                      "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                      "        COMPREPLY=($(compgen -W '" +
                      names + " --help --version' -- \"$cur\"))\n" +
                      "        return\n"
                      "    fi\n"
                      "    case ${COMP_WORDS[1]} in\n"
                      "        help) COMPREPLY=($(compgen -W '" +
                      names +
                      "' -- \"$cur\")); return ;;\n"
                      "        completion) COMPREPLY=($(compgen -W 'bash' -- \"$cur\")); return ;;\n";
    // Writes one case branch per command. It sets the flags on offer and then looks at the
    // previous word: after a FILE or DIR flag, file names are completed; after another flag with a
    // value, nothing is offered.
    for (const CommandSpec& command : commands) {
        std::string flags = "--help", withFiles, withValues;
        for (const FlagSpec& flag : command.flags) {
            flags += std::string(" --") + flag.name;
            // A flag without a value is offered by name but needs no rule for the word after it.
            if (!flag.value) continue;
            const std::string value = flag.value;
            (value == "FILE" || value == "DIR" ? withFiles : withValues) += std::string("|--") + flag.name;
        }
        out += "        " + command.name + ")\n            flags='" + flags + "'\n";
        // The list was built with a bar before each flag, so substr(1) drops the first:
        // "|--registry|--log-folder" becomes a valid case pattern.
        if (!withFiles.empty()) out += "            case $prev in " + withFiles.substr(1) + ") files=1 ;; esac\n";
        if (!withValues.empty()) out += "            case $prev in " + withValues.substr(1) + ") return ;; esac\n";
        out += "            ;;\n";
    }
    // A word that does not start with a dash is completed as a file name, which is how the case
    // operand gets its completion. Only a dash word that follows no file flag is matched against
    // the flags.
    out += "    esac\n"
           "    if [ -n \"$files\" ] || [[ $cur != -* ]]; then\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    else\n"
           "        COMPREPLY=($(compgen -W \"$flags\" -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _qvarnex qvarnex\n";
    return out;
}

}  // namespace qvclient
