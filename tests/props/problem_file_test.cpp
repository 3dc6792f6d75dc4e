// The problem definition file: exported beside the case at the first
// calculation of a session, numbered when a held file is in the way, retried
// after a failed export, and the connection checks of the prologue.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "props_test_support.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class ProblemFile : public PropsTest {
protected:
    std::string ProblemFilePath()
    {
        Bstr path;
        EXPECT_EQ(object->GetVXPDFpath(path.Receive()), S_OK);
        return path.Text();
    }
    // The simulator's export requests since the last look.
    int Exports()
    {
        std::istringstream calls(TakeRecordedCalls(simulator.Get()));
        int exports = 0;
        for (std::string line; std::getline(calls, line);)
            exports += line.find("\"ExportCaseFile\"") != std::string::npos;
        return exports;
    }
    void OpenWith(const std::string& extra, LONG isFromTubewise = 0)
    {
        ASSERT_EQ(Open(WriteCase("plant.vxw", ComponentLines() + extra), isFromTubewise), S_OK);
        simulator = SpySimulator::Get().TakeLastCreated();
        ASSERT_TRUE(simulator);
        TakeRecordedCalls(simulator.Get());
    }
    void TearDown() override
    {
        simulator.Reset();
        PropsTest::TearDown();
    }
    ComPtr<ISimhost> simulator;
};

TEST_F(ProblemFile, IsExportedBesideTheCaseOncePerSession)
{
    OpenWith("");
    EXPECT_EQ(ProblemFilePath(), "") << "nothing before the first calculation";
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(ProblemFilePath(), Path("plant.vxpdf"));
    EXPECT_GT(fs::file_size(Path("plant.vxpdf")), 0u);
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(Exports(), 1);
}

TEST_F(ProblemFile, ACasePathRelativeToTheCurrentFolderGivesAFullPath)
{
    const std::string relative = fs::relative(WriteCase("plant.vxw", ComponentLines())).string();
    ASSERT_NE(relative.front(), '/');
    ASSERT_EQ(Open(relative), S_OK);
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(ProblemFilePath(), Path("plant.vxpdf"));
    EXPECT_EQ(fake->run.pdfPath, Path("plant.vxpdf")) << "the run starts in the file's folder";
}

TEST_F(ProblemFile, AnExistingFreeFileIsReplaced)
{
    WriteTextFile(Path("plant.vxpdf"), "stale");
    OpenWith("");
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(ProblemFilePath(), Path("plant.vxpdf"));
    std::ifstream in(Path("plant.vxpdf"));
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first, "stale");
}

// The run files are the export and its side files: none of them may be the
// case itself or a file that was there before (which belongs to someone else).
TEST_F(ProblemFile, NeitherTheCaseNorAFileFoundBesideItIsTakenAsARunFile)
{
    struct Scenario {
        const char* caseName;
        std::vector<const char*> others;  // files already beside the case
        const char* expected;             // the export
    };
    const Scenario scenarios[] = {
        {"notes.vxpdf", {}, "notes_0.vxpdf"},
        {"notes.FOR", {}, "notes_0.vxpdf"},
        {"notes.HIS", {}, "notes_0.vxpdf"},
        {"plant.vxw", {"plant.FOR", "plant.HIS", "plant_0.HIS"}, "plant_1.vxpdf"},
    };
    int n = 0;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.caseName);
        const std::string caseFolder = Path("case" + std::to_string(++n));
        fs::create_directories(caseFolder);
        const std::string casePath = caseFolder + "/" + s.caseName;
        WriteTextFile(casePath, CaseText(ComponentLines()));
        std::vector<std::pair<std::string, std::string>> kept = {{casePath, ReadText(casePath)}};
        for (const char* other : s.others) {
            WriteTextFile(caseFolder + "/" + other, std::string("someone else's ") + other);
            kept.emplace_back(caseFolder + "/" + other, ReadText(caseFolder + "/" + other));
        }
        object.Reset();
        Open(casePath);  // the simulator opens no file of these extensions: its empty document stays
        AnyCalculation();
        EXPECT_EQ(ProblemFilePath(), caseFolder + "/" + s.expected);
        for (const auto& [path, text] : kept) EXPECT_EQ(ReadText(path), text) << path;
    }
}

// The working folder of a compound case is the simulator's, named by the case
// and not by the user: nothing there is deleted or replaced.
TEST_F(ProblemFile, NothingInTheSimulatorsWorkingFolderIsReplaced)
{
    const std::string work = Path("work");
    fs::create_directories(work);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* name : {"plant.vxpdf", "plant.FOR", "plant.HIS"}) {
        WriteTextFile(work + "/" + name, std::string("the user's ") + name);
        kept.emplace_back(work + "/" + name, ReadText(work + "/" + name));
    }
    ASSERT_TRUE(WriteCompoundCase(Path("plant.vxwz"), "plant.vxw",
                                  CaseText("% working-folder " + work + "\n" + ComponentLines())));
    ASSERT_EQ(Open(Path("plant.vxwz")), S_OK);
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(ProblemFilePath(), work + "/plant_0.vxpdf");
    for (const auto& [path, text] : kept) EXPECT_EQ(ReadText(path), text) << path;
}

// A session attached without a case name claims a unique name in the
// simulator's working folder; the empty file that claimed it goes again.
TEST_F(ProblemFile, AnAttachedSessionWithoutACaseNameLeavesOnlyItsExport)
{
    const std::string work = Path("work");
    fs::create_directories(work);
    ComPtr<ISimhost> held = SpySimulator::Get().Create();
    ASSERT_TRUE(
        LoadCase(held.Get(), CaseText("% working-folder " + work + "\n" + ComponentLines()), work + "/held.vxw"));
    object = NewQueryVireo();
    ASSERT_EQ(object->InitQueryVireoSimhostContext(held.Get(), &sink, Bstr("").Get(), 0), S_OK);
    ASSERT_EQ(AnyCalculation(), S_OK);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(work)) files.push_back(entry.path().filename().string());
    ASSERT_EQ(files.size(), 1u) << ::testing::PrintToString(files);
    EXPECT_EQ(files[0].rfind("_QV", 0), 0u);
    EXPECT_EQ(fs::path(files[0]).extension(), ".vxpdf");
    object.Reset();
}

// A NUL would cut "curves.vxw\0.x" to the case's own name, and the export
// beside it would take the case's place.
TEST_F(ProblemFile, ACaseNameHoldingANulIsRefusedAndTheCaseKept)
{
    const std::string casePath = WriteCase("curves.vxw", ComponentLines());
    const std::string before = ReadText(casePath);
    EXPECT_EQ(Open(casePath + std::string("\0.x", 3)), E_INVALIDARG);
    EXPECT_TRUE(Logged("InitQueryVireo: the text of bFileName holds a NUL character"));
    EXPECT_EQ(AnyCalculation(), HRESULT{-102});
    EXPECT_EQ(ReadText(casePath), before);
}

TEST_F(ProblemFile, AHeldFileMovesTheExportToTheNextNumberedName)
{
    for (const char* name : {"plant.vxpdf", "plant_0.vxpdf"}) WriteTextFile(Path(name), "held");
    sys::ExclusiveHold first(Path("plant.vxpdf"));
    sys::ExclusiveHold second(Path("plant_0.vxpdf"));
    OpenWith("");
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(ProblemFilePath(), Path("plant_1.vxpdf"));
    EXPECT_EQ(fake->run.pdfPath, Path("plant_1.vxpdf"));
    EXPECT_EQ(fake->run.runName, "plant_1");
}

TEST_F(ProblemFile, AnEmptyExportFailsTheCallAndTheNextCallTriesAgain)
{
    OpenWith("% export empty\n");
    EXPECT_EQ(AnyCalculation(), HRESULT{-102});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Failed to generate Varnex VXPDF file required for properties calculations.  No "
                             "heating/cooling curve data calculated.");
    EXPECT_EQ(dialogs.shown[0].caption, "Errors during property calculations");
    EXPECT_EQ(AnyCalculation(), HRESULT{-102});
    EXPECT_EQ(Exports(), 2);
    EXPECT_EQ(fake->calls["CALLSETJMP"], 0);
}

TEST_F(ProblemFile, ARefusedExportForTheExchangerDesignClientNamesTheFolder)
{
    OpenWith("% export fail\n", 1);
    EXPECT_EQ(AnyCalculation(), HRESULT{-102});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Failed to generate Varnex VXPDF file required for properties calculations.\nCheck the "
                             "write permission for " +
                                 folder + "/");
}

TEST_F(ProblemFile, WithoutASimulatorThereIsNoFileAndNoConnection)
{
    object = NewQueryVireo();
    EXPECT_EQ(AnyCalculation(), HRESULT{-102}) << "no simulator to export the file";
    EXPECT_EQ(fake->calls["CALLSETJMP"], 0);
    LONG isChanged = 7;
    double t = 300, p = 1e5, h = 0, v = 0, t2 = 300, p2 = 1e5, h2 = 0, v2 = 0;
    INT supplyCode = 2, targetCode = 2;
    EXPECT_EQ(object->CheckStreamFlashCodes(Bstr("S1").Get(), &t, &p, &h, &v, &supplyCode, &t2, &p2, &h2, &v2,
                                            &targetCode, 1, &isChanged),
              E_FAIL);
    const std::vector<std::string> expected = {
        "Failed to generate Varnex VXPDF file required for properties calculations.  No heating/cooling curve data "
        "calculated.",
        "Connection to QueryVireo is not available.!"};
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(isChanged, 0);
}

}  // namespace
}  // namespace qv::test
