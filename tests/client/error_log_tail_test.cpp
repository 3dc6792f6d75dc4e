#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "error_log_tail.h"

using qvclient::ErrorLogTail;
using qvclient::Json;

namespace {

class ErrorLogTailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvclient-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/QVERROR.LOG";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& text, std::ios::openmode mode)
    {
        // A distinct write time for every change, as a real log write gets.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ofstream(path, std::ios::binary | mode) << text;
    }

    std::string folder, path;
};

}  // namespace

TEST_F(ErrorLogTailTest, GivesOnlyTheLinesAppendedSinceTheMark)
{
    Write("WARNING  : old\n", std::ios::trunc);
    ErrorLogTail tail(path);
    tail.Mark();
    EXPECT_EQ(tail.TakeNewLines(), Json::array());
    Write("ERROR    : one\r\nWARNING  : two\n", std::ios::app);
    EXPECT_EQ(tail.TakeNewLines(), (Json{"ERROR    : one", "WARNING  : two"}));
    EXPECT_EQ(tail.TakeNewLines(), Json::array());
}

TEST_F(ErrorLogTailTest, ReadsATruncatedLogFromItsStart)
{
    Write("WARNING  : a long first session line\n", std::ios::trunc);
    ErrorLogTail tail(path);
    tail.Mark();
    Write("ERROR    : short\n", std::ios::trunc);
    EXPECT_EQ(tail.TakeNewLines(), Json{"ERROR    : short"}) << "the log shrank";

    // A new object starts the log anew with a message as long as the old log.
    tail.Mark();
    tail.ExpectTruncation();
    Write("ERROR    : short\n", std::ios::trunc);
    EXPECT_EQ(tail.TakeNewLines(), Json{"ERROR    : short"});
}

TEST_F(ErrorLogTailTest, AMissingLogHasNoLines)
{
    ErrorLogTail tail(path);
    tail.Mark();
    EXPECT_EQ(tail.TakeNewLines(), Json::array());
    Write("WARNING  : first\n", std::ios::trunc);
    EXPECT_EQ(tail.TakeNewLines(), Json{"WARNING  : first"});
}
