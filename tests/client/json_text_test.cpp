/*
 * Pins down how JSON values are written as text: FormatR8 for a single real, JsonLine for one line
 * and JsonPretty for the indented form. Reals always show a point or an exponent, so a reader can
 * tell them from integers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "json_text.h"

using qvclient::FormatR8;
using qvclient::Json;
using qvclient::JsonLine;

TEST(FormatR8, ShortestRoundTripTextAlwaysLooksReal)
{
    struct Case {
        double value;
        const char* text;
    };
    // 125000.0 is written out while 1e16 takes an exponent, and 5e-324 is the smallest positive
    // double.
    const Case cases[] = {
        {1.0, "1.0"},           {0.0, "0.0"},
        {-0.0, "-0.0"},         {1e35, "1e+35"},
        {0.1, "0.1"},           {-4.5e-3, "-0.0045"},
        {125000.0, "125000.0"}, {1e16, "1e+16"},
        {350.15, "350.15"},     {1.0 / 3.0, "0.3333333333333333"},
        {5e-324, "5e-324"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatR8(c.value), c.text) << c.text;
        // Negative zero compares equal to zero, so its sign is checked by the text alone.
        EXPECT_EQ(std::strtod(FormatR8(c.value).c_str(), nullptr), c.value) << c.text;
    }
}

TEST(FormatR8, ValuesJsonCannotHoldBecomeNull)
{
    EXPECT_EQ(FormatR8(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(FormatR8(std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonLine, KeepsIntegersApartFromRealsAndMembersInOrder)
{
    // "z" is put before "a" on purpose: sorted members would come out the other way round.
    Json value{{"z", 2}, {"a", 2.0}, {"list", {1, 1e35, nullptr, true, "t\"x"}}, {"empty", Json::array()}};
    EXPECT_EQ(JsonLine(value), R"({"z":2,"a":2.0,"list":[1,1e+35,null,true,"t\"x"],"empty":[]})");
}

TEST(JsonPretty, IndentsNestedContainersAndReadsBack)
{
    Json value{{"blocks", {{{"name", "B1"}, {"duty", 5.0}}}}, {"none", Json::object()}};
    const std::string text = qvclient::JsonPretty(value);
    EXPECT_EQ(text, "{\n  \"blocks\": [\n    {\n      \"name\": \"B1\",\n      \"duty\": 5.0\n    }\n  ],\n"
                    "  \"none\": {}\n}\n");
    EXPECT_EQ(Json::parse(text), value);
}
