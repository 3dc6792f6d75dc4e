// The command line as a user types it: both flag forms, repeats, help asked
// anywhere, and errors that name the word that was wrong.
#include <gtest/gtest.h>

#include "command_help.h"
#include "command_line.h"
#include "nearest_names.h"
#include "program_commands.h"

using namespace qvclient;

namespace {

// A small command for the parser tests, with one operand, three flags that take a value and one,
// attach, that has no value name and so acts as a switch. The names CASE and ID come back in the
// error texts expected below.
CommandSpec Curve()
{
    CommandSpec command{"curve"};
    command.operand = "CASE";
    command.flags = {{"stream", "ID"}, {"answer", "ANSWER"}, {"attach"}, {"q", "J/KG"}};
    return command;
}

}  // namespace

TEST(CommandLine, FlagsTakeTheirValueEitherWayAndRepeatInOrder)
{
    CommandLine line;
    std::string error;
    // Mixes the = form with the separate-word form and puts the operand between flags, so the
    // parser has to sort out which words belong to a flag.
    ASSERT_EQ(ParseCommandLine(
                  Curve(), {"--stream=FEED", "c.vxw", "--answer", "cancel", "--answer=ok", "--attach", "--q", "-5e3"},
                  line, error),
              ParseOutcome::Run)
        << error;
    EXPECT_EQ(line.positional, std::vector<std::string>{"c.vxw"});
    EXPECT_EQ(line.Value("stream"), "FEED");
    EXPECT_EQ(line.flags.at("answer"), (std::vector<std::string>{"cancel", "ok"}));
    EXPECT_TRUE(line.Has("attach"));
    EXPECT_EQ(line.Value("q"), "-5e3") << "a negative number is a value, not a flag";
    EXPECT_FALSE(line.Has("registry"));
}

// Help is expected even after the misspelt --strem, so a user can ask for it without first
// repairing the line. In the case with --stream FEED alone, FEED is used up as the value and the
// operand is still missing.
TEST(CommandLine, HelpWinsAndMistakesAreNamed)
{
    struct Case {
        std::vector<std::string> args;
        ParseOutcome outcome;
        const char* error;
    };
    const Case cases[] = {
        {{"-h"}, ParseOutcome::Help, ""},
        {{"c.vxw", "--strem", "FEED", "--help"}, ParseOutcome::Help, ""},
        {{"c.vxw", "--strem=FEED"}, ParseOutcome::Error, "unknown flag --strem; did you mean --stream?"},
        {{"c.vxw", "-x"}, ParseOutcome::Error, "unknown flag -x"},
        {{"c.vxw", "--stream"}, ParseOutcome::Error, "--stream needs a value (ID)"},
        {{"--stream", "FEED"}, ParseOutcome::Error, "give one CASE"},
        {{"a.vxw", "b.vxw"}, ParseOutcome::Error, "unexpected argument b.vxw (give one CASE)"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an error text from one cannot carry over into the next.
        CommandLine line;
        std::string error;
        EXPECT_EQ(ParseCommandLine(Curve(), c.args, line, error), c.outcome) << c.args.back();
        EXPECT_EQ(error, c.error) << c.args.back();
    }
}

TEST(CommandLine, NearestNamesIgnoreCaseAndPreferCloseOnes)
{
    const std::vector<std::string> streams = {"FEED", "FEED2", "PROD", "S1", "COOLWATER"};
    // FEED2 is left out here because FEED is closer. For FEED3 below, both are one edit away and
    // come in list order.
    EXPECT_EQ(NearestNames("FEDE", streams), std::vector<std::string>{"FEED"});
    EXPECT_EQ(NearestNames("FEED3", streams), (std::vector<std::string>{"FEED", "FEED2"}));
    EXPECT_EQ(NearestNames("feed", streams).front(), "FEED");
    EXPECT_EQ(NearestNames("cool", streams), std::vector<std::string>{"COOLWATER"}) << "a prefix is near";
    EXPECT_TRUE(NearestNames("XYZZY", streams).empty());
    EXPECT_EQ(DidYouMean("PORD", streams), "; did you mean PROD?");
}

// Runs over the program's real commands, so a new command or flag without its texts fails here.
TEST(CommandLine, EveryCommandDocumentsEveryFlagWithAnExample)
{
    for (const CommandSpec& command : ProgramCommands()) {
        EXPECT_FALSE(command.summary.empty() || command.about.empty()) << command.name;
        EXPECT_FALSE(command.examples.empty()) << command.name;
        for (const std::string& example : command.examples)
            EXPECT_NE(example.find("qvarnex " + command.name), std::string::npos) << example;
        const std::string help = CommandHelp(command);
        for (const FlagSpec& flag : command.flags) {
            EXPECT_STRNE(flag.help, "") << command.name << " --" << flag.name;
            EXPECT_NE(help.find(std::string("--") + flag.name), std::string::npos) << command.name;
        }
        // Looks for the command name followed by a closing parenthesis, the form of a case label
        // in a shell script.
        EXPECT_NE(BashCompletion(ProgramCommands()).find(command.name + ")"), std::string::npos) << command.name;
    }
}
