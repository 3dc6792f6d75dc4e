// Problems written the way users write them: stream and utility tables.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "qv/pinch/stream_csv.h"

namespace qv::pinch::test {

// The table read from `streams` (and `utilities`); fails the test on an error.
inline StreamTable Table(const std::string& streams, const std::string& utilities = {})
{
    StreamTable table;
    std::string error;
    EXPECT_TRUE(ReadStreamTable(streams, "streams.csv", table, error)) << error;
    if (!utilities.empty()) {
        EXPECT_TRUE(ReadUtilityTable(utilities, "utilities.csv", table, error)) << error;
    }
    return table;
}

}  // namespace qv::pinch::test
