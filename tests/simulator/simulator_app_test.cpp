// The application object: the recorded state-changing calls, running and
// closing a case, the problem definition file export, and the running-session
// directory with its connection info.
#include "sim_test_support.h"

namespace qv::sim::testing {
namespace {

// Case text that tests load as it stands or after a "%" directive line. Data and Data\Results
// Summary start with different statuses, so a run that sets both can be seen, and the fixed ITDATE
// is what a successful run must replace. Only METHANOL has a DBNAME; the export test still expects
// H2O for WATER.
constexpr const char* kRunnable = "Data @status=0x200004\n"
                                  "Data\\Components\\Specifications\\Input\\TYPE\\WATER = \"CONV\"\n"
                                  "Data\\Components\\Specifications\\Input\\TYPE\\METHANOL = \"CONV\"\n"
                                  "Data\\Components\\Specifications\\Input\\DBNAME\\METHANOL = \"MEOH\"\n"
                                  "Data\\Results Summary @status=0x01\n"
                                  "Data\\Results Summary\\Run-Status\\Output\\ITDATE = \"2026-12-21 10:00:00\"\n";

// Reads the status attribute as a 32-bit integer. A result of another type gives -1, which no test
// expects, so it cannot pass for a real status such as 0. The path must name an existing node,
// since the result of Find is used directly.
std::int32_t StatusOf(Simulator& sim, const std::string& path)
{
    qv::Variant v;
    sim.Find(path)->GetNodeAttribute(kAttrStatus, Empty(), v.Receive());
    return v.Get().vt == VT_I4 ? v.Get().lVal : -1;
}

// Tells an absent ITDATE node, "(none)", from one that holds text. The value is read as a BSTR
// without a type check, so the node must hold a string.
std::string StampOf(Simulator& sim)
{
    ComPtr<ISimNode> stamp = sim.Find("Data\\Results Summary\\Run-Status\\Output\\ITDATE");
    if (!stamp) return "(none)";
    qv::Variant v;
    stamp->GetNodeValue(Empty(), v.Receive());
    return qv::sys::FromBstr(v.Get().bstrVal);
}

TEST(SimulatorApp, SetVisibleIsRecordedAndReported)
{
    Simulator sim;
    // Starts as VARIANT_TRUE so that the first check shows IsVisible really wrote VARIANT_FALSE.
    VARIANT_BOOL visible = VARIANT_TRUE;
    sim.control->IsVisible(&visible);
    EXPECT_EQ(visible, VARIANT_FALSE);
    sim.host->SetVisible(VARIANT_TRUE);
    sim.control->IsVisible(&visible);
    EXPECT_EQ(visible, VARIANT_TRUE);
    sim.host->SetVisible(VARIANT_FALSE);
    // The exact text also shows that the IsVisible queries leave no record of their own.
    EXPECT_EQ(sim.Calls(), "{\"call\":\"SetVisible\",\"visible\":true}\n{\"call\":\"SetVisible\",\"visible\":false}\n");
    EXPECT_EQ(sim.Calls(), "");  // taken
}

TEST(SimulatorApp, RunCaseClearsTheNeedsRunBitAndStampsEveryRun)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(std::string("% run status=0x04\n") + kRunnable), "");
    EXPECT_EQ(sim.host->RunCase(), S_OK);
    // On Data, 0x200004 loses 0x200000 and keeps 0x04; on Results Summary the 0x04 of the run
    // directive replaces 0x01.
    EXPECT_EQ(StatusOf(sim, "Data"), 0x04);
    EXPECT_EQ(StatusOf(sim, "Data\\Results Summary"), 0x04);
    const std::string first = StampOf(sim);
    EXPECT_NE(first, "2026-12-21 10:00:00");
    sim.host->RunCase();
    EXPECT_NE(StampOf(sim), first);  // even within the same second
    EXPECT_EQ(sim.Calls(), "{\"call\":\"RunCase\"}\n{\"call\":\"RunCase\"}\n");
}

TEST(SimulatorApp, RunCaseCreatesTheResultNodesWhenAbsent)
{
    Simulator sim;
    ASSERT_EQ(sim.Load("Settings\\servertype = \"Local PC\"\n"), "");
    EXPECT_EQ(StampOf(sim), "(none)");
    EXPECT_EQ(sim.host->RunCase(), S_OK);
    EXPECT_NE(StampOf(sim), "(none)");
    // Without a run directive the status after a run is 0. An attribute that was not an integer
    // would read as -1 here.
    EXPECT_EQ(StatusOf(sim, "Data\\Results Summary"), 0);
}

TEST(SimulatorApp, FailingRunLeavesTheCaseNeedingARun)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(std::string("% run fail\n") + kRunnable), "");
    EXPECT_TRUE(FAILED(sim.host->RunCase()));
    // A failed run must leave both the status and the stamp exactly as kRunnable loaded them.
    EXPECT_EQ(StatusOf(sim, "Data"), 0x200004);
    EXPECT_EQ(StampOf(sim), "2026-12-21 10:00:00");
}

TEST(SimulatorApp, CloseCaseEmptiesTheDocumentUnlessTheCaseRefuses)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kRunnable), "");
    VARIANT save = Empty();
    save.vt = VT_BOOL;
    save.boolVal = VARIANT_FALSE;
    EXPECT_EQ(sim.host->CloseCase(save), S_OK);
    EXPECT_FALSE(sim.Find("Data"));
    EXPECT_EQ(sim.Calls(), "{\"call\":\"CloseCase\",\"save\":false}\n");

    // Loading again refills the document that the first close emptied. The refused close is still
    // recorded, and its empty VARIANT appears as null rather than false.
    ASSERT_EQ(sim.Load(std::string("% close fail\n") + kRunnable), "");
    EXPECT_TRUE(FAILED(sim.host->CloseCase(Empty())));
    EXPECT_TRUE(sim.Find("Data"));
    EXPECT_EQ(sim.Calls(), "{\"call\":\"CloseCase\",\"save\":null}\n");
}

TEST(SimulatorApp, ProblemDefinitionExportFollowsTheExportDirective)
{
    TempFolder dir;
    const std::string target = dir.path() + "/plant.VXPDF";
    Simulator sim;
    ASSERT_EQ(sim.Load(kRunnable), "");
    EXPECT_EQ(sim.host->ExportCaseFile(kExportProblemDefinition, BstrArg(target)), S_OK);
    const std::string definition = ReadFile(target);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(definition.rfind("% qvpdf 1\n", 0), 0u);
    EXPECT_NE(definition.find("component WATER H2O\n"), std::string::npos) << definition;
    EXPECT_NE(definition.find("component METHANOL MEOH\n"), std::string::npos) << definition;
    EXPECT_EQ(sim.Calls(), "{\"call\":\"ExportCaseFile\",\"kind\":15,\"path\":" + ("\"" + target + "\"") + "}\n");

    ComPtr<ISimEngine> engine = sim.host.As<ISimEngine>(IID_ISimEngine);
    ASSERT_TRUE(engine);
    // Removed so that the size check below can only be met by a file written through the engine
    // interface.
    std::filesystem::remove(target);
    EXPECT_EQ(engine->ExportProblemFile(BstrArg(target), 0), S_OK);
    EXPECT_GT(std::filesystem::file_size(target), 0u);

    // An unsupported kind must fail without leaving a file behind, and a path in a missing folder
    // must fail too.
    EXPECT_TRUE(FAILED(sim.host->ExportCaseFile(3, BstrArg(dir.path() + "/other"))));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/other"));
    EXPECT_TRUE(FAILED(sim.host->ExportCaseFile(15, BstrArg(dir.path() + "/missing/folder/x.VXPDF"))));

    // The file from the engine export is still in place, so a size of 0 shows that this successful
    // export emptied it.
    ASSERT_EQ(sim.Load(std::string("% export empty\n") + kRunnable), "");
    EXPECT_EQ(sim.host->ExportCaseFile(15, BstrArg(target)), S_OK);
    EXPECT_EQ(std::filesystem::file_size(target), 0u);

    // The target is removed first so that its absence at the end proves neither failed export
    // created it. The engine pointer was obtained before this load, yet it must follow the new
    // directive as well.
    std::filesystem::remove(target);
    ASSERT_EQ(sim.Load(std::string("% export fail\n") + kRunnable), "");
    EXPECT_TRUE(FAILED(sim.host->ExportCaseFile(15, BstrArg(target))));
    EXPECT_TRUE(FAILED(engine->ExportProblemFile(BstrArg(target), 0)));
    EXPECT_FALSE(std::filesystem::exists(target));
}

// Results start as E_FAIL, so an early return from ReadConnectInfo reads as a failure and not as
// an empty success.
struct ConnectInfoReads {
    HRESULT versionResult = E_FAIL, folderResult = E_FAIL;
    std::string version, folder;
};

ConnectInfoReads ReadConnectInfo(Simulator& sim)
{
    ConnectInfoReads r;
    ComPtr<ISimSessionDirectory> dir = sim.host.As<ISimSessionDirectory>(IID_ISimSessionDirectory);
    ComPtr<IUnknown> named;
    EXPECT_EQ(dir->GetNamedObject(BstrArg("SimhostConnectInfo"), named.Receive()), S_OK);
    ComPtr<ISimConnectInfo> info = named.As<ISimConnectInfo>(IID_ISimConnectInfo);
    EXPECT_TRUE(info);
    if (!info) return r;
    BSTR text = nullptr;
    r.versionResult = info->GetVersion(&text);
    r.version = Take(text);
    // Take has already adopted and freed the version text. Without this reset, a GetWorkingFolder
    // that fails without writing its result would leave the old pointer to be freed a second time.
    text = nullptr;
    r.folderResult = info->GetWorkingFolder(&text);
    r.folder = Take(text);
    return r;
}

// Without directives the version is 38.0 and the folder is the parent of the source path, so
// /cases/plant.vxw gives /cases. Directives override both, and SetVersion overrides the version
// that was loaded.
TEST(SimulatorApp, ConnectInfoReportsVersionAndWorkingFolder)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kRunnable, "/cases/plant.vxw"), "");
    ConnectInfoReads r = ReadConnectInfo(sim);
    EXPECT_EQ(r.versionResult, S_OK);
    EXPECT_EQ(r.version, "38.0");
    EXPECT_EQ(r.folderResult, S_OK);
    EXPECT_EQ(r.folder, "/cases");

    ASSERT_EQ(sim.Load("% version 37.2\n% working-folder /work/elsewhere\n", "/cases/plant.vxw"), "");
    r = ReadConnectInfo(sim);
    EXPECT_EQ(r.version, "37.2");
    EXPECT_EQ(r.folder, "/work/elsewhere");
    sim.control->SetVersion(BstrArg("36.0"));
    EXPECT_EQ(ReadConnectInfo(sim).version, "36.0");

    ASSERT_EQ(sim.Load("% working-folder none\n", "/cases/plant.vxw"), "");
    r = ReadConnectInfo(sim);
    EXPECT_TRUE(FAILED(r.folderResult));
    BSTR folder = nullptr;
    // With no working folder the control interface answers S_FALSE, which is a success code that
    // FAILED would not catch, while the connect info call above fails outright.
    EXPECT_EQ(sim.control->WorkingFolder(&folder), S_FALSE);
    EXPECT_EQ(Take(folder), "");

    ComPtr<ISimSessionDirectory> dir = sim.host.As<ISimSessionDirectory>(IID_ISimSessionDirectory);
    ComPtr<IUnknown> other;
    EXPECT_TRUE(FAILED(dir->GetNamedObject(BstrArg("Other"), other.Receive())));
    EXPECT_FALSE(other);
}

TEST(SimulatorApp, AnswersItsInterfacesAndNoOthers)
{
    Simulator sim;
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_ISimhost, &IID_ISimEngine, &IID_ISimSessionDirectory,
                           &IID_IPersistFile, &IID_IVxwnStandIn}) {
        // Declared inside the loop so that each reference is released before the next interface is
        // asked for.
        ComPtr<IUnknown> p;
        EXPECT_EQ(sim.host->QueryInterface(*iid, p.ReceiveVoid()), S_OK);
    }
    ComPtr<IUnknown> none;
    // Nodes are separate objects reached through the host, so asking the host itself for the node
    // interface must fail and leave the pointer null.
    EXPECT_EQ(sim.host->QueryInterface(IID_ISimNode, none.ReceiveVoid()), E_NOINTERFACE);
    EXPECT_FALSE(none);
    // IUnknown is one identity whichever interface it is asked from.
    ComPtr<IUnknown> a = sim.host.As<IUnknown>(IID_IUnknown);
    ComPtr<IUnknown> b = sim.control.As<IUnknown>(IID_IUnknown);
    EXPECT_EQ(a.Get(), b.Get());
}

}  // namespace
}  // namespace qv::sim::testing
