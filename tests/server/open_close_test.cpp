// Opening a case (new simulator, running simulator, attached simulator), its
// messages and results, and ending, showing and inspecting the connection.
#include <filesystem>

#include "qv/platform/bstr.h"
#include "qv/server/environment.h"
#include "server_test_support.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Drives a connection from opening a case to ending it and judges it from outside, by the events
// in `sink`, the dialogs, the log lines and the calls the simulator recorded. A usual test writes
// a case, calls Open, picks up the new simulator with Started and compares those traces. Reading
// the recorded calls also empties the record, so tests drain it just before the step they judge.
// Resetting `object` drops the connection of an earlier open, and the simulator reference a test
// keeps lets it read calls made during that release.
class OpenClose : public ServerTest {
protected:
    // The simulator the server started for the last open (the spy's reference).
    ComPtr<ISimhost> Started() { return SpySimulator::Get().TakeLastCreated(); }
    static bool Received(ISimhost* simulator, const std::string& fragment, std::string* calls = nullptr)
    {
        // Taking the calls clears them, so a second check would not see them again. A caller that
        // needs the text for more checks or for a failure message gets it through `calls`.
        std::string text = TakeRecordedCalls(simulator);
        if (calls) *calls = text;
        return text.find(fragment) != std::string::npos;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    // A simulator the user or the client already holds, with the case at `path`.
    static ComPtr<ISimhost> HeldSimulator(const std::string& path)
    {
        ComPtr<ISimhost> simulator = SpySimulator::Get().Create();
        EXPECT_TRUE(LoadCase(simulator.Get(), CaseText(), path));
        return simulator;
    }
    std::string SourceCasePath() const
    {
        // The first matching record wins. A test that opens several cases must take the earlier
        // records first, or it reads the path of the first open.
        for (const qvclient::Json& call : sink.Records())
            if (call["dispid"] == 4 && !call["args"].empty()) return call["args"][0].get<std::string>();
        return "<not sent>";
    }
};

TEST_F(OpenClose, OpensACaseFileInANewHiddenSimulator)
{
    const std::string path = WriteCase("plant & co.vxw");
    ASSERT_EQ(Open(path), S_OK);
    ComPtr<ISimhost> simulator = Started();
    ASSERT_TRUE(simulator);

    const std::vector<qvclient::Json>& records = sink.Records();
    ASSERT_EQ(records.size(), 4u);
    // The order is part of the contract with the client: the source path, the put with DISPID 4,
    // comes last, after two method calls and another put.
    const std::pair<DISPID, const char*> order[] = {{21, "method"}, {1, "put"}, {23, "method"}, {4, "put"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i]["dispid"], order[i].first);
        EXPECT_EQ(records[i]["kind"], order[i].second);
    }
    EXPECT_EQ(records[1]["args"], qvclient::Json::array({"VARNEX"}));
    EXPECT_EQ(records[2]["args"], qvclient::Json::array({"VARNEX"}));
    EXPECT_EQ(SourceCasePath(), path);
    // The file name holds an ampersand, which must be escaped in the XML specification sent to the
    // simulator, while the event above carries the path unescaped.
    std::string calls;
    EXPECT_TRUE(Received(simulator.Get(), "<Specifications><File>" + Path("plant &amp; co.vxw") + "</File>", &calls))
        << calls;
    EXPECT_FALSE(IsVisible(simulator.Get()));

    // Starting from 5 shows that the 0 is really written and not left over.
    LONG changed = 5;
    EXPECT_EQ(object->IsFlowSheetChanged(&changed), S_OK);
    EXPECT_EQ(changed, 0);
    // Running the case changes its time stamp, so the comparison with the stamp read at the open
    // now reports a change.
    simulator->RunCase();
    EXPECT_EQ(object->IsFlowSheetChanged(&changed), S_OK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(object->IsFlowSheetChanged(nullptr), E_POINTER);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OpenClose, BackupFilesAreOpenedAsArchivesAndOtherFilesNotAtAll)
{
    ASSERT_EQ(Open(WriteCase("plant.bkp")), S_OK);
    EXPECT_TRUE(Received(Started().Get(), "<Specifications><Archive>" + Path("plant.bkp") + "</Archive>"));
    object.Reset();

    WriteText(Path("notes.txt"), "not a case");
    std::string calls;
    // Drops the events of the first open; otherwise SourceCasePath would return plant.bkp below.
    sink.TakeRecords();
    EXPECT_EQ(Open(Path("notes.txt")), qvarnex::kNotLocalServer) << "the empty document has no server type";
    ComPtr<ISimhost> simulator = Started();
    ASSERT_TRUE(simulator) << "the simulator is started all the same";
    EXPECT_FALSE(Received(simulator.Get(), "OpenCaseSpec", &calls)) << calls;
    EXPECT_EQ(SourceCasePath(), Path("notes.txt"));
}

TEST_F(OpenClose, FailedOpensShowTheirMessageAndKeepNothing)
{
    EXPECT_EQ(Open(Path("missing.vxw")), E_FAIL);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The specified file " + Path("missing.vxw") + " does not exist"});
    // The result is dropped on purpose: the call only takes away the reference the spy may still
    // hold, so that it does not reach into the next open.
    Started();

    // The header is valid but a quoted text never ends, so the file passes the existence check and
    // fails only when it is loaded.
    WriteText(Path("broken.vxw"), "% qvcase 1\nData\\\"unterminated\n");
    dialogs.shown.clear();
    EXPECT_EQ(Open(Path("broken.vxw")), E_FAIL);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(object->ClearHighLight(), E_FAIL) << "no connection is left after a failed open";
}

TEST_F(OpenClose, ServerTypeAndInstallationProblemsKeepTheConnection)
{
    // The last two cases return the same code and differ only in the log line. `folder` has no xeq
    // subfolder, so no engine folder is found; folder/lib has an empty one, so the folder is found
    // but no library can be loaded from it. Unlike a failed load, all three keep the connection.
    const struct {
        const char* name;
        std::string extra;
        std::string vxtop;
        HRESULT result;
        const char* log;
    } cases[] = {
        {"remote.vxw", "Settings\\servertype = \"Remote\"\n", QV_STAGE_DIR, qvarnex::kNotLocalServer, nullptr},
        {"noengine.vxw", "", folder, qvarnex::kEngineFolderUnknown, "WARNING  : VARNEX not installed properly"},
        {"nolibrary.vxw", "", folder + "/lib", qvarnex::kEngineFolderUnknown,
         "WARNING  : Could not load Thermyx calculation routines"},
    };
    fs::create_directories(folder + "/lib/xeq");
    for (const auto& c : cases) {
        // The registry value has to be in place before the open, which looks up the engine folder.
        SetMachineText("SOFTWARE\\Quorvan\\Varnex\\38.0\\varnex", "vxtop", c.vxtop);
        object.Reset();
        EXPECT_EQ(Open(WriteCase(c.name, c.extra)), c.result) << c.name;
        ComPtr<ISimhost> simulator = Started();
        EXPECT_EQ(object->ClearHighLight(), S_OK) << c.name << ": the case can still be read";
        if (c.log) {
            EXPECT_EQ(LogLines().back(), c.log);
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(OpenClose, MissingTimeStampIsLoggedAndTheOpenGoesOn)
{
    // The server type is given, so the time stamp is the only thing this case lacks.
    WriteText(Path("nostamp.vxw"), "% qvcase 1\nSettings\\servertype = \"Local PC\"\nData @status=0\n");
    EXPECT_EQ(Open(Path("nostamp.vxw")), S_OK);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"WARNING  : Could not get the time stamp from the simulation"});
    // A failed query must leave the caller's value alone, hence the 9 before and after.
    LONG changed = 9;
    EXPECT_EQ(object->IsFlowSheetChanged(&changed), E_FAIL);
    EXPECT_EQ(changed, 9);
    EXPECT_EQ(LogLines().back(), "WARNING  : Could not get the new time stamp from the simulation");
}

TEST_F(OpenClose, CompoundCaseUsesTheSimulatorsWorkingCopy)
{
    ASSERT_TRUE(WriteCompoundCase(Path("plant.vxwz"), "plant.vxw", CaseText()));
    ASSERT_EQ(Open(Path("plant.vxwz")), S_OK);
    ComPtr<ISimhost> simulator = Started();
    const std::string reported = SourceCasePath();
    EXPECT_NE(reported, Path("plant.vxwz"));
    // The reported file keeps its name but lies in another folder, which shows that the working
    // copy is used and not the file the client named.
    EXPECT_EQ(fs::path(reported).filename(), "plant.vxwz");
    EXPECT_TRUE(fs::is_directory(fs::path(reported).parent_path()));
    EXPECT_FALSE(fs::exists(Path("work"))) << "no copy without the exchanger design client";
}

TEST_F(OpenClose, ExchangerDesignClientWorksOnACopyOutsideTheInstallation)
{
    fs::create_directories(installFolder + "/cases");
    fs::create_directories(Path("work"));
    const std::string original = installFolder + "/cases/plant.vxw";
    WriteText(original, CaseText());
    // One queued folder answers one question: the original lies below installFolder, so the user
    // is asked once and the case is copied to work.
    dialogs.folders = {Path("work")};
    ASSERT_EQ(Open(original, 1), S_OK);
    EXPECT_EQ(SourceCasePath(), Path("work/plant.vxw"));
    EXPECT_TRUE(fs::exists(Path("work/plant.vxw")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Two line breaks mark the long message, the one for cases that are not compound.
    EXPECT_EQ(std::count(dialogs.shown[0].text.begin(), dialogs.shown[0].text.end(), '\n'), 2);
    Started();

    // A second open finds the copy: overwrite only when the user agrees.
    const std::string overwrite =
        Path("work/plant.vxw") + " exists. Click OK to overwrite, or Cancel to abort the operation.";
    // Cancel goes first because it must leave the earlier copy in place, so the second round meets
    // the same question and can agree to it.
    for (sys::MessageAnswer answer : {sys::MessageAnswer::Cancel, sys::MessageAnswer::Ok}) {
        object.Reset();
        dialogs.shown.clear();
        dialogs.folders = {Path("work")};
        // The first answer accepts the folder question, the second replies to the overwrite
        // question. Both queues are filled anew because each open uses them up.
        dialogs.answers = {sys::MessageAnswer::Ok, answer};
        EXPECT_EQ(Open(original, 1), answer == sys::MessageAnswer::Ok ? S_OK : E_FAIL);
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[1].text, overwrite);
        EXPECT_EQ(dialogs.shown[1].buttons, sys::MessageButtons::OkCancel);
        Started();
    }

    // Cancelling the folder question gives up before anything is opened.
    object.Reset();
    // Clears the events of the opens above, so the empty list at the end proves that the cancelled
    // open sent none.
    sink.TakeRecords();
    dialogs.answers = {sys::MessageAnswer::Cancel};
    EXPECT_EQ(Open(original, 1), E_FAIL);
    EXPECT_TRUE(sink.Records().empty());
}

// The folder is writable and outside the installation, so even the exchanger design client gets no
// question and no copy.
TEST_F(OpenClose, ExchangerDesignClientKeepsACaseAlreadyInAUsableFolder)
{
    const std::string path = WriteCase("plant.vxw");
    ASSERT_EQ(Open(path, 1), S_OK);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(SourceCasePath(), path);
    Started();
}

TEST_F(OpenClose, EndingTheCaseHidesAndClosesOnlyWhatThisSessionStarted)
{
    const struct {
        LONG showFirst;
        LONG isStartedByVarnex;
        bool hidden;
        bool closed;
    } cases[] = {{0, 0, true, true}, {1, 0, false, true}, {0, 1, false, false}};
    for (const auto& c : cases) {
        object.Reset();
        ASSERT_EQ(Open(WriteCase("plant.vxw")), S_OK);
        ComPtr<ISimhost> simulator = Started();
        // Opening records calls of its own; they are drained here so that the searches below see
        // only what ending the case caused.
        TakeRecordedCalls(simulator.Get());
        if (c.showFirst) {
            EXPECT_EQ(object->PutVisible(1), S_OK);
        }
        EXPECT_EQ(object->EndVXCase(c.isStartedByVarnex), S_OK);
        std::string calls = TakeRecordedCalls(simulator.Get());
        EXPECT_EQ(calls.find("\"visible\":false") != std::string::npos, c.hidden) << calls;
        EXPECT_EQ(calls.find("\"call\":\"CloseCase\",\"save\":false") != std::string::npos, c.closed) << calls;
        EXPECT_EQ(object->ClearHighLight(), E_FAIL) << "the connection is gone";
        dialogs.shown.clear();
    }
}

// Dropping the object without EndVXCase is milder than ending the case: the simulator is hidden,
// but its case stays open.
TEST_F(OpenClose, ReleasingTheObjectHidesButNeverClosesItsSimulator)
{
    ASSERT_EQ(Open(WriteCase("plant.vxw")), S_OK);
    ComPtr<ISimhost> simulator = Started();
    TakeRecordedCalls(simulator.Get());
    object.Reset();
    std::string calls = TakeRecordedCalls(simulator.Get());
    EXPECT_NE(calls.find("\"visible\":false"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("CloseCase"), std::string::npos) << calls;
}

TEST_F(OpenClose, RunningSimulatorWithTheCaseIsUsedAndNotHidden)
{
    const std::string path = WriteCase("plant.vxw");
    ComPtr<ISimhost> simulator = HeldSimulator(path);
    // Registers the held simulator under the case path before the open, which then finds it and
    // starts none. Ending with 0 still closes the case there; only the hiding is left out.
    RunningSimulator running(simulator, path);
    ASSERT_EQ(Open(path), S_OK);
    EXPECT_FALSE(Started()) << "no simulator was started";
    TakeRecordedCalls(simulator.Get());
    EXPECT_EQ(object->EndVXCase(0), S_OK);
    std::string calls = TakeRecordedCalls(simulator.Get());
    EXPECT_EQ(calls.find("SetVisible"), std::string::npos) << calls;
    EXPECT_NE(calls.find("CloseCase"), std::string::npos) << calls;
}

TEST_F(OpenClose, AttachesToTheClientsSimulator)
{
    const std::string path = Path("held.vxw");
    ComPtr<ISimhost> simulator = HeldSimulator(path);
    object = NewQueryVireo();
    const Bstr name(path);
    EXPECT_EQ(object->InitQueryVireoSimhostContext(simulator.Get(), &sink, name.Get(), 0), S_OK);
    EXPECT_EQ(sink.Records().size(), 3u) << "no SourceCasePath on this route";
    // Of the five pieces, the blanks around names are trimmed, the empty one is skipped and NOPE
    // matches no block, so B1, B2 and B3 give three highlights and the call still succeeds. The
    // texts are arrays because the method takes pointers to writable characters.
    char list[] = "B1, B2,,B3, NOPE", comma[] = ",", kind[] = "BLOCKS";
    TakeRecordedCalls(simulator.Get());
    EXPECT_EQ(object->HighLightObject(list, comma, kind), S_OK);
    const std::string highlighted = TakeRecordedCalls(simulator.Get());
    std::size_t count = 0;
    for (std::size_t at = highlighted.find("HighlightNode"); at != std::string::npos;
         at = highlighted.find("HighlightNode", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << highlighted;
    // Both pieces are empty after trimming, and a list without a single name is a failure, unlike
    // a list with one unknown name.
    char blanks[] = "  ,  ";
    EXPECT_EQ(object->HighLightObject(blanks, comma, kind), E_FAIL);

    EXPECT_EQ(object->InitQueryVireoSimhostContext(nullptr, &sink, name.Get(), 0), E_POINTER);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to retrieve ISimhost interface to Varnex !!"});
    // Drained so that the empty text after the release covers the release itself.
    TakeRecordedCalls(simulator.Get());
    object.Reset();
    EXPECT_EQ(TakeRecordedCalls(simulator.Get()), "") << "the client's simulator is neither hidden nor closed";
}

TEST_F(OpenClose, SinkFailuresAreLoggedAndTheOpenGoesOn)
{
    sink.SetFailure(E_FAIL);
    EXPECT_EQ(Open(WriteCase("plant.vxw")), S_OK);
    EXPECT_EQ(sink.Records().size(), 4u);
    // One log line for each of the four failed events, so a failing sink stops neither the later
    // events nor the open.
    EXPECT_EQ(LogLines().size(), 4u);
    Started();
}

TEST_F(OpenClose, CallVXCloseEndsTheLibraryRunAndKeepsTheSimulator)
{
    ASSERT_EQ(Open(WriteCase("plant.vxw")), S_OK);
    ComPtr<ISimhost> simulator = Started();
    TakeRecordedCalls(simulator.Get());
    EXPECT_EQ(object->CallVXClose(), S_OK);
    // No call reaches the simulator, and the connection still answers afterwards; this sets
    // CallVXClose apart from EndVXCase.
    EXPECT_EQ(TakeRecordedCalls(simulator.Get()), "");
    EXPECT_EQ(object->ClearHighLight(), S_OK);
}

}  // namespace
}  // namespace qv::test
