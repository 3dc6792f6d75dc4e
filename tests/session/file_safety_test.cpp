// The file-safety check every run of the staged program gets: it must see a
// file of the user's that changed or vanished and a stray file that appeared,
// and let the run files and the outputs the run names pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/file_safety.h"
#include "support/temp_folder.h"
#include "support/text_files.h"

namespace qv::test {
namespace {

using FileSafetyCheck = TempFolderTest;

TEST_F(FileSafetyCheck, SeesWhatTheRunMayNotTouchAndNothingElse)
{
    TempFolder cases("qvcases");
    const std::string casePath = cases.path() + "/plant.vxw";
    for (const char* name : {"keep.txt", "gone.txt", "plant.vxpdf", "registry.reg"})
        WriteText(folder + "/" + name, "before");
    WriteText(casePath, "% qvcase 1\n");
    const FileSafety check(folder, "extract " + casePath + " --calls calls.jsonl --svg curves",
                           R"({"call":"InitQueryVireo","args":{"bFileName":")" + casePath + "\"}}");

    WriteText(folder + "/keep.txt", "after");  // a file of the user's changed
    std::filesystem::remove(folder + "/gone.txt");
    WriteText(folder + "/stray.tmp", "");
    WriteText(casePath, "% qvcase 1\n# changed\n");
    // What the run may do: rewrite the run files, write the outputs it names,
    // and put the problem definition file beside the case.
    WriteText(folder + "/plant.vxpdf", "after");
    WriteText(folder + "/registry.reg", "after");
    WriteText(folder + "/QVERROR.LOG", "WARNING  : x\n");
    WriteText(folder + "/calls.jsonl", "{}\n");
    WriteText(folder + "/curves-composites.svg", "<svg/>");
    WriteText(cases.path() + "/plant.vxpdf", "pdf");
    std::filesystem::create_directories(folder + "/work");
    WriteText(folder + "/work/plant.vxw", "% qvcase 1\n");  // a copy of the case before the run

    const std::vector<std::string> expected = {"changed: " + folder + "/keep.txt", "vanished: " + folder + "/gone.txt",
                                               "changed: " + casePath, "appeared: " + folder + "/stray.tmp"};
    std::vector<std::string> found = check.Violations();
    std::sort(found.begin(), found.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(found, sorted);
}

}  // namespace
}  // namespace qv::test
