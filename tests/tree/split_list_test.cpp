#include "qv/tree/split_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qv {
namespace {

struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
};

TEST(SplitList, PiecesOfAList)
{
    const SplitCase cases[] = {
        {"B1, B2,,B3", ",", {"B1", "B2", "B3"}},
        {"B1", ",", {"B1"}},
        {",B1,", ",", {"B1"}},
        {"", ",", {}},
        {"   ", ",", {}},
        {" ,  , ", ",", {}},
        {"  S1 ,S2  ", ",", {"S1 ", "S2  "}},  // leading blanks go, trailing ones stay
        {"S1;S2", ",", {"S1;S2"}},
        {"S1 S2   S3", " ", {"S1", "S2", "S3"}},
        {"S1, S2", ", ", {"S1", "S2"}},
        // A piece ends at any character of the separator; the walk goes on
        // after the separator as a whole.
        {"a;b;|c", ";|", {"a"}},
        {"S1,S2", "", {"S1,S2"}},
        {"  ", "", {}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitList(c.text, c.separator), c.pieces) << '"' << c.text << "\" by \"" << c.separator << '"';
}

}  // namespace
}  // namespace qv
