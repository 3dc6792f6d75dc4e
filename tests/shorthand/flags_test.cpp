// Reading shorthand flag values: whole-text numbers, lists, and the first
// problem kept for the user.
#include <gtest/gtest.h>

#include "shorthand_flags.h"

using namespace qvclient;

TEST(ShorthandFlags, NumbersAndIntegersMustBeWholeTexts)
{
    struct Case {
        const char* text;
        bool number, integer;
    };
    // ParseNumber takes 99999999999 but ParseInteger refuses it, because the value is beyond the
    // 2147483647 that a 32-bit LONG can hold. "2e5" and "101325.0" are whole in value, yet an
    // integer must also be written without exponent or point.
    const Case cases[] = {{"300", true, true},         {"-5", true, true},    {"2e5", true, false},
                          {"101325.0", true, false},   {"", false, false},    {"3x", false, false},
                          {"1,5", false, false},       {"nan", false, false}, {"inf", false, false},
                          {"99999999999", true, false}};
    for (const Case& c : cases) {
        double d = 0.0;
        LONG l = 0;
        EXPECT_EQ(ParseNumber(c.text, d), c.number) << c.text;
        EXPECT_EQ(ParseInteger(c.text, l), c.integer) << c.text;
    }
}

TEST(ShorthandFlags, ReaderKeepsTheFirstProblemAndChoosesExactlyOneFluid)
{
    CommandLine line;
    std::string error;
    CommandSpec command{"curve"};
    command.flags = {{"from", "K"}, {"flows", "F"}, {"stream", "ID"}, {"block", "ID"}};
    // Parsing the line doesn't look at the values: "abc" and "0.1,x" still give Run, and the
    // FlagReader finds them when a value is asked for.
    ASSERT_EQ(ParseCommandLine(command, {"--from", "abc", "--flows", "0.1,x", "--stream", "S1", "--block", "C1"}, line,
                               error),
              ParseOutcome::Run);
    FlagReader flags(line);
    EXPECT_EQ(flags.Number("to", 7.5), 7.5) << "a flag left out gives its default";
    flags.Number("from", 0.0);
    flags.Numbers("flows");
    // This is the third problem in a row, after the bad number and the bad list, since both flags
    // were given. The reader must still hold the first.
    EXPECT_EQ(flags.OneOf({"stream", "block"}), "");
    EXPECT_EQ(flags.error(), "--from needs a number");

    FlagReader fresh(line);
    EXPECT_EQ(fresh.OneOf({"stream", "flows", "block"}), "");
    EXPECT_EQ(fresh.error(), "give one of --stream, --flows, --block");
    FlagReader one(line);
    // "to" is absent from the line, so "stream" is the single match and no problem is recorded.
    EXPECT_EQ(one.OneOf({"stream", "to"}), "stream");
    EXPECT_TRUE(one.ok());
    // The unreadable "x" still takes a place in the result, so the size alone doesn't show that
    // the list was good; ok() or error() does.
    EXPECT_EQ(one.Numbers("flows").size(), 2u);
    EXPECT_EQ(one.error(), "--flows needs numbers separated by commas");
}
