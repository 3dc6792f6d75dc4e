// The installation environment: the engine folder, protected folders, the
// working-folder choice, running simulators and the file tests.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "qv/platform/bstr.h"
#include "qv/server/environment.h"
#include "qv/simulator/standin.h"
#include "server_test_support.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Environment = ServerTest;

// Checks the environment helpers against registry values, files and folders, while `dialogs` plays
// the user. The registry names the engine and the protected folders, the disk decides what counts
// as usable or writable, and the working-folder choice depends on both. Tests put that state in
// place before they call a helper, and often change it and ask again, so the order of their steps
// matters. Answers and folders queued in `dialogs` are used up one after another.
constexpr const char* kInstallKey = "SOFTWARE\\Quorvan\\Varnex\\38.0\\varnex";

TEST_F(Environment, EngineFolderIsTheXeqFolderBelowVxtop)
{
    EXPECT_EQ(EngineFolder(), std::string(QV_STAGE_DIR) + "/xeq");
    SetMachineText(kInstallKey, "vxtop", folder);
    EXPECT_EQ(EngineFolder(), "") << "vxtop without an xeq subfolder";
    WriteText(Path("xeq"), "");
    EXPECT_EQ(EngineFolder(), "") << "an empty file is no engine folder";
    // Content is what turns the answer: a plain file named xeq is accepted once it is not empty,
    // so the lookup does not insist on a directory.
    WriteText(Path("xeq"), "engine");
    EXPECT_EQ(EngineFolder(), Path("xeq"));
}

TEST_F(Environment, ProtectedFoldersIncludeEverythingBelowThem)
{
    const std::string common = Path("common");
    // A second protected root, outside installFolder. The test creates neither it nor its cases
    // subfolder, so the answer must not depend on them existing.
    SetMachineText("SOFTWARE\\Quorvan\\VxrSystem\\38.0\\mm", "mmcommontop", common);
    std::string upper = installFolder;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The folder ending in "2" shares the whole text of installFolder but is a sibling, so a bare
    // prefix comparison would wrongly protect it. "/" lies above the installation, not in it.
    const std::pair<std::string, bool> cases[] = {
        {installFolder, true},
        {upper, true},
        {installFolder + "/a/b", true},
        {installFolder + "/", true},
        {common + "/cases", true},
        {installFolder + "2", false},
        {folder, false},
        {"/", false},
        {"relative/folder", false},
    };
    for (const auto& [candidate, inside] : cases) EXPECT_EQ(InsideInstallation(candidate), inside) << candidate;
}

TEST_F(Environment, AbsentProtectedFoldersProtectNothing)
{
    // With no registry values both protected roots are empty text. Every path begins with empty
    // text, so an unset root has to be skipped or all folders would count as protected.
    sys::SetEnv("QVARNEX_REGISTRY", Path("empty.reg"));
    sys::ReloadRegistry();
    EXPECT_FALSE(InsideInstallation(folder));
    EXPECT_FALSE(InsideInstallation("/tmp"));
    EXPECT_EQ(EngineFolder(), "");
}

TEST_F(Environment, UnwritableFolderAsksUntilTheUserChoosesAWritableOne)
{
    fs::create_directories(Path("work"));
    fs::create_directories(installFolder + "/cases");
    // The first folder exists but is protected, so it is refused and the question comes again:
    // missing, then installFolder/cases, then work, which makes two messages for two browses.
    dialogs.folders = {installFolder + "/cases", Path("work")};
    std::string chosen = Path("missing");
    EXPECT_TRUE(ChooseWorkingFolder(chosen, false));
    EXPECT_EQ(chosen, Path("work"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "You do not have right to write to folder (" + Path("missing") +
                  ").\nIf extra files are need to run the Varnex case, you should copy all files to a working "
                  "folder.\nClick OK to select a working folder, or Cancel to abort the operation.");
    EXPECT_EQ(dialogs.shown[0].buttons, sys::MessageButtons::OkCancel);
    EXPECT_NE(dialogs.shown[1].text.find("(" + installFolder + "/cases)"), std::string::npos)
        << "the refused choice is named";
}

TEST_F(Environment, CompoundCasesGetTheShortMessageAndCancelGivesUp)
{
    std::string chosen = Path("missing");
    dialogs.answers = {sys::MessageAnswer::Cancel};
    EXPECT_FALSE(ChooseWorkingFolder(chosen, true));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The long message has two line breaks and the short one has one, so the count tells which was
    // shown.
    EXPECT_EQ(std::count(dialogs.shown[0].text.begin(), dialogs.shown[0].text.end(), '\n'), 1);
    EXPECT_EQ(dialogs.browsed, 0);

    // The queued Cancel is spent, so the message is now accepted and the browser opens; with no
    // folder queued it counts as cancelled.
    dialogs.shown.clear();
    EXPECT_FALSE(ChooseWorkingFolder(chosen, true)) << "the folder browser was cancelled";
    EXPECT_EQ(dialogs.browsed, 1);

    std::string writable = folder;
    dialogs.shown.clear();
    EXPECT_TRUE(ChooseWorkingFolder(writable, true));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(FolderWritable(Path("missing")));
    const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_TRUE(FolderWritable(folder));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before)
        << "the probe file is removed";
}

TEST_F(Environment, RunningSessionMustHoldTheCaseInTheSameRelease)
{
    const std::string path = Path("Plant.vxw");
    ComPtr<ISimhost> simulator = SpySimulator::Get().Create();
    ASSERT_TRUE(LoadCase(simulator.Get(), CaseText("% working-folder " + Path("wf") + "\n"), path));
    // The simulator can be found under this path while `running` lives, so it must outlast the
    // lookups below.
    RunningSimulator running(simulator, path);
    ASSERT_TRUE(running.registered());

    ComPtr<IUnknown> found;
    ASSERT_TRUE(FindRunningSession(Path("PLANT.VXW"), "38.0", found));
    std::string workingFolder;
    EXPECT_TRUE(SessionWorkingFolder(found.Get(), workingFolder));
    EXPECT_EQ(workingFolder, Path("wf"));
    found.Reset();
    EXPECT_FALSE(FindRunningSession(Path("other.vxw"), "38.0", found));

    ComPtr<IUnknown> control;
    ASSERT_EQ(simulator->QueryInterface(sim::IID_IVxwnStandIn, control.ReceiveVoid()), S_OK);
    // The cast is valid because the pointer came from QueryInterface for this very interface. Only
    // the version changes, so the failed lookup after it is due to the release and not to the
    // path.
    static_cast<sim::IVxwnStandIn*>(control.Get())->SetVersion(Bstr("37.0").Get());
    EXPECT_FALSE(FindRunningSession(path, "38.0", found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(SessionWorkingFolder(nullptr, workingFolder));
}

TEST_F(Environment, FileTests)
{
    WriteText(Path("empty.txt"), "");
    WriteText(Path("full.txt"), "data");
    const struct {
        std::string path;
        bool filesOnly;
        bool usable;
    } cases[] = {
        {"", false, false},
        {Path("missing"), false, false},
        {Path("empty.txt"), false, false},
        {Path("full.txt"), true, true},
        {folder, false, true},
        {folder, true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUsable(c.path, c.filesOnly), c.usable) << c.path << " " << c.filesOnly;

    EXPECT_FALSE(FileInUse(Path("full.txt")));
    {
        // The hold lasts until the end of this block, and the file counts as in use only
        // meanwhile.
        sys::ExclusiveHold hold(Path("full.txt"));
        ASSERT_TRUE(hold.held());
        EXPECT_TRUE(FileInUse(Path("full.txt")));
    }
    EXPECT_FALSE(FileInUse(Path("missing")));
    EXPECT_TRUE(FileWritable(Path("full.txt")));
    EXPECT_TRUE(FileWritable(Path("missing"))) << "a file that does not exist yet can be written";
}

}  // namespace
}  // namespace qv::test
