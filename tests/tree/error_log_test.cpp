/*
 * Checks the error log by writing messages with WriteErrorLog and reading the file back, each test
 * in a LogFolder of its own. The tests cover the prefix of each level, the formatting of
 * arguments, and when a log is started afresh or appended to. ErrorLogOpened shows the state in
 * between: true after a written message, false after a reset or a lost one.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qv/tree/error_log.h"
#include "support/log_folder.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

TEST(ErrorLog, LinesCarryTheirLevelPrefixInOrder)
{
    test::LogFolder folder;
    WriteErrorLog(nullptr, kLogWarning, "Could not find node %s", "Data\\Streams\\S9");
    WriteErrorLog(nullptr, kLogError, "Flash failed with code %d", -3);
    WriteErrorLog(nullptr, 7, "any other level is an error");
    EXPECT_EQ(folder.LogLines(),
              (Lines{"WARNING  : Could not find node Data\\Streams\\S9", "ERROR    : Flash failed with code -3",
                     "ERROR    : any other level is an error"}));
    EXPECT_TRUE(ErrorLogOpened());
}

TEST(ErrorLog, LongArgumentIsWrittenWhole)
{
    test::LogFolder folder;
    const std::string id(300, 'x');
    WriteErrorLog(nullptr, kLogWarning, "Could not get the full name for %s.", id.c_str());
    EXPECT_EQ(folder.LogLines(), Lines{"WARNING  : Could not get the full name for " + id + "."});
}

TEST(ErrorLog, PercentInAnArgumentIsWrittenLiterally)
{
    test::LogFolder folder;
    // The percent signs are in the argument, not the format; a second formatting pass would take
    // them for conversions with no arguments.
    WriteErrorLog(nullptr, kLogWarning, "Could not find node %s", "Data\\Blocks\\%s%n%d");
    EXPECT_EQ(folder.LogLines(), Lines{"WARNING  : Could not find node Data\\Blocks\\%s%n%d"});
}

TEST(ErrorLog, FirstMessageAfterResetStartsAFreshLog)
{
    test::LogFolder folder;
    WriteErrorLog(nullptr, kLogWarning, "earlier session");
    ResetErrorLog();
    EXPECT_FALSE(ErrorLogOpened());
    WriteErrorLog(nullptr, kLogError, "new session");
    WriteErrorLog(nullptr, kLogWarning, "appended");
    EXPECT_EQ(folder.LogLines(), (Lines{"ERROR    : new session", "WARNING  : appended"}));
}

TEST(ErrorLog, FirstMessageReplacesALogLeftByAnEarlierProcess)
{
    test::LogFolder folder;
    // Written without WriteErrorLog, so the logger has not opened a log yet and must replace this
    // file, not append to it.
    std::ofstream(folder.LogFile()) << "WARNING  : stale line\n";
    WriteErrorLog(nullptr, kLogWarning, "fresh");
    EXPECT_EQ(folder.LogLines(), Lines{"WARNING  : fresh"});
}

TEST(ErrorLog, UnwritableLogLosesTheMessageOnly)
{
    test::LogFolder folder;
    std::filesystem::create_directory(folder.LogFile());  // a folder where the file should be
    WriteErrorLog(nullptr, kLogError, "lost");
    EXPECT_TRUE(std::filesystem::is_directory(folder.LogFile()));
    EXPECT_FALSE(ErrorLogOpened());
}

// A message that could not be written must not turn the next one into an
// append to whatever log an earlier session left behind.
TEST(ErrorLog, MessageAfterALostOneStillStartsAFreshLog)
{
    test::LogFolder blocked;
    std::filesystem::create_directory(blocked.LogFile());
    WriteErrorLog(nullptr, kLogError, "lost");

    const std::string writable = blocked.path() + "/writable";
    std::filesystem::create_directory(writable);
    std::ofstream(writable + "/QVERROR.LOG") << "WARNING  : stale line\n";
    // Moves the log without calling ResetErrorLog, so only the state left by the lost message
    // decides whether the stale line is replaced.
    setenv("TMPDIR", writable.c_str(), 1);
    WriteErrorLog(nullptr, kLogWarning, "first written");

    // Read directly, since the LogFolder still names the blocked path.
    std::ifstream in(writable + "/QVERROR.LOG");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "WARNING  : first written\n");
}

}  // namespace
}  // namespace qv
