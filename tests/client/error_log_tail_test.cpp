/*
 * Checks which lines ErrorLogTail hands out as a log file changes. The tests set a starting point
 * with Mark, change the file through the fixture's Write and compare what TakeNewLines returns.
 * Taking lines also moves the starting point on, so a second call without a write gives an empty
 * array.
 */
#include <fstream>
#include <thread>

#include "error_log_tail.h"
#include "support/temp_folder.h"

using qvclient::ErrorLogTail;
using qvclient::Json;

namespace {

class ErrorLogTailTest : public qv::test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        path = folder + "/QVERROR.LOG";
    }
    void Write(const std::string& text, std::ios::openmode mode)
    {
        // A distinct write time for every change, as a real log write gets.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ofstream(path, std::ios::binary | mode) << text;
    }

    std::string path;
};

}  // namespace

TEST_F(ErrorLogTailTest, GivesOnlyTheLinesAppendedSinceTheMark)
{
    Write("WARNING  : old\n", std::ios::trunc);
    ErrorLogTail tail(path);
    tail.Mark();
    EXPECT_EQ(tail.TakeNewLines(), Json::array());
    Write("ERROR    : one\r\nWARNING  : two\n", std::ios::app);
    // The log mixes both line endings, and the carriage return is not part of the line.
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
    // Size and text are the same before and after this write, so they cannot show the restart. It
    // is announced between Mark and the write.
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
