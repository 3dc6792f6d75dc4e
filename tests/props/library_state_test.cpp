// The library run: started once for a series of calculations, a failed start
// reported once, a new run after CallVXClose, a library without PROPOPTIONS,
// and the run name, its files and the environment the run is started in.
#include <filesystem>

#include "props_test_support.h"
#include "qv/props/property_computation.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Checks when the library run is started, reused, refused and ended, and in which surroundings it
// starts. The first calculation after OpenCase starts the run through CALLSETJMP, and later ones
// share it until CallVXClose or a new session. Each test sets the statuses in `fake` or prepares
// files first, then calls AnyCalculation and compares the recorded call counts and run data.
class LibraryRun : public PropsTest {};

TEST_F(LibraryRun, StartsOnceForTwoCalculations)
{
    OpenCase("");
    EXPECT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(fake->calls["CALLSETJMP"], 1);
    EXPECT_EQ(fake->calls["HCALCULATE"], 2);
}

TEST_F(LibraryRun, AFailedStartIsReportedOnceThenRefused)
{
    fake->runStatus = -2;
    OpenCase("");
    EXPECT_EQ(AnyCalculation(), HRESULT{-104});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Thermyx Failure");
    EXPECT_EQ(dialogs.shown[0].icon, sys::MessageIcon::Warning);
    EXPECT_TRUE(Logged("WARNING  : Error in calling Vxint.  Check the history file for details"));

    // The failed start is remembered: the second calculation gets -100 instead of -104, and
    // CALLSETJMP is not called again.
    EXPECT_EQ(AnyCalculation(), HRESULT{-100});
    EXPECT_EQ(Messages().size(), 1u) << "the failure is shown once";
    EXPECT_TRUE(Logged("ERROR    : Error in calling Vxint!!"));
    EXPECT_EQ(fake->calls["CALLSETJMP"], 1);
    EXPECT_EQ(fake->calls["HCALCULATE"], 0);

    // The new status takes effect only after CallVXClose has cleared the remembered failure,
    // because until then the library is not asked to start.
    fake->runStatus = 0;
    EXPECT_EQ(object->CallVXClose(), S_OK);
    EXPECT_EQ(AnyCalculation(), S_OK) << "closing the run lets the next calculation start again";
    EXPECT_EQ(fake->calls["CALLSETJMP"], 2);
}

TEST_F(LibraryRun, AnyOtherFailedStartIsUnusable)
{
    // Status -2 gives -104 on the first attempt; -1 gives -100 at once, but still shows one
    // message.
    fake->runStatus = -1;
    OpenCase("");
    EXPECT_EQ(AnyCalculation(), HRESULT{-100});
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(LibraryRun, CallVXCloseEndsTheRunAndTheNextCalculationStartsANewOne)
{
    OpenCase("");
    EXPECT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(object->CallVXClose(), S_OK);
    EXPECT_EQ(fake->calls["CLOSEPDF"], 1);
    EXPECT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(fake->calls["CALLSETJMP"], 2);
}

TEST_F(LibraryRun, ALibraryWithoutPropertyOptionsStartsButFailsTheFirstCall)
{
    Use(Library::FakeWithoutOptions);
    OpenCase("");
    // The run itself has started, yet this call ends before its flash, so HCALCULATE is counted
    // once after two calculations. The failure does not cause a second start either.
    EXPECT_EQ(AnyCalculation(), HRESULT{-100});
    EXPECT_TRUE(Logged("Could not call PROPOPTIONS "));
    EXPECT_EQ(AnyCalculation(), S_OK) << "later calls proceed without option indices";
    EXPECT_EQ(fake->calls["CALLSETJMP"], 1);
    EXPECT_EQ(fake->calls["HCALCULATE"], 1);
}

TEST_F(LibraryRun, StartsInTheProblemFileFolderWithTheEngineFolderOnThePath)
{
    const std::string before = sys::CurrentDirectory();
    OpenCase("");
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(fake->run.runName, "plant");
    EXPECT_EQ(fake->run.pdfPath, Path("plant.vxpdf"));
    EXPECT_EQ(fake->run.workFolder, tempFolder);
    // Both sides are resolved first, since one folder can be spelled in several ways, for example
    // through a symbolic link.
    EXPECT_EQ(fs::canonical(fake->run.currentDirectory), fs::canonical(folder));
    // rfind with position 0 tests for a prefix: the engine folder has to be the first entry, and
    // whatever follows the colon is left open.
    EXPECT_EQ(fake->run.path.rfind(std::string(QV_FAKE_STAGE) + "/xeq:", 0), 0u) << fake->run.path;
    EXPECT_TRUE(fake->run.printRoutineGiven);
    EXPECT_EQ(sys::CurrentDirectory(), before) << "the current directory is restored";
}

TEST_F(LibraryRun, HeldRunFilesMoveTheRunToTheNextNumberedName)
{
    WriteTextFile(tempFolder + "plant.his", "x");
    WriteTextFile(tempFolder + "plant_1.trm", "x");
    WriteTextFile(tempFolder + "plant_2.rep", "x");  // present but free
    // The holds last until the end of the test and so cover the start of the run. One held file is
    // enough to reject a name, whichever extension it has, while plant_2.rep merely exists and
    // does not block plant_2.
    sys::ExclusiveHold his(tempFolder + "plant.his");
    sys::ExclusiveHold trm(tempFolder + "plant_1.trm");
    // Without both holds the run could take an earlier name and the test would prove nothing.
    ASSERT_TRUE(his.held() && trm.held());
    OpenCase("");
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(fake->run.runName, "plant_2");
}

// The run input (.for) beside the problem file is copied into the temporary
// folder under a short name: up to 8 characters kept, 9 to 14 from the
// seventh on, longer ones the 8 from the seventh.
TEST_F(LibraryRun, CopiesTheRunInputUnderItsShortName)
{
    // The three short names differ, so a copy left by an earlier pass cannot satisfy a later
    // check.
    const std::pair<const char*, const char*> cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", "GHIJKLMN"}, {"ABCDEFGHIJ", "GHIJ"}, {"ABCDEFGH", "ABCDEFGH"}};
    for (const auto& [name, shortName] : cases) {
        SCOPED_TRACE(name);
        WriteTextFile(Path(std::string(name) + ".for"), "run input");
        OpenCase("", std::string(name) + ".vxw");
        ASSERT_EQ(AnyCalculation(), S_OK);
        EXPECT_TRUE(fs::exists(tempFolder + shortName + ".for"));
        object.Reset();  // a new session starts a new run
    }
}

TEST_F(LibraryRun, AnEmptyRunInputIsNotCopied)
{
    WriteTextFile(Path("plant.for"), "");
    OpenCase("");
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_FALSE(fs::exists(tempFolder + "plant.for"));
}

// The leading underscore and the part from the @ on are removed independently, so a name with only
// one of them, or neither, is handled too.
TEST_F(LibraryRun, EntryPointNamesLoseTheirDecoration)
{
    const std::pair<const char*, const char*> cases[] = {{"_FLCURVE@112", "FLCURVE"},
                                                         {"_CLOSEPDF@0", "CLOSEPDF"},
                                                         {"PLAIN", "PLAIN"},
                                                         {"NOUNDERSCORE@8", "NOUNDERSCORE"}};
    for (const auto& [decorated, plain] : cases) EXPECT_EQ(CPropertyComputation::UndecoratedName(decorated), plain);
}

}  // namespace
}  // namespace qv::test
