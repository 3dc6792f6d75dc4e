// The process-wide view of the stand-ins: application objects counted while
// alive and never kept alive by the view, the recorded calls of several
// stand-ins taken together (also after a stand-in is gone), their states, and
// the same view through the module's exported functions.
#include <cstdint>
#include <utility>
#include <vector>

#include "qv/simulator/module_view.h"
#include "sim_test_support.h"

namespace qv::sim::testing {
namespace {

// Empties the journal as it reads, so each call returns only what was recorded since the previous
// one.
std::string TakeAll()
{
    BSTR lines = nullptr;
    EXPECT_EQ(TakeAllRecordedCalls(&lines), S_OK);
    return Take(lines);
}

// The text has one JSON object per line for each living simulator; reading it takes nothing away.
std::string States()
{
    BSTR lines = nullptr;
    EXPECT_EQ(SimulatorStates(&lines), S_OK);
    return Take(lines);
}

LONG NumberOf(IUnknown* object)
{
    LONG number = -1;
    SimulatorNumber(object, &number);
    return number;
}

std::string N(LONG number) { return std::to_string(number); }

// Gives a null pointer if the module has no such symbol. Nothing checks that the named function
// really has this type, so the caller must pair them correctly.
template <class Function>
Function Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(qv::sys::ModuleSymbol(module, name));
}

// Every test starts with an empty journal (other tests of this program leave
// calls in it) and counts simulators relative to those alive before.
class ProcessView : public ::testing::Test {
protected:
    void SetUp() override
    {
        TakeAll();
        before_ = LiveSimulators();
    }
    LONG Added() const { return LiveSimulators() - before_; }

private:
    LONG before_ = 0;
};

TEST_F(ProcessView, CountsApplicationObjectsWhileAliveAndNumbersEachOnce)
{
    // Held by pointer so that one of them can be destroyed in the middle of the test.
    auto first = std::make_unique<Simulator>();
    auto second = std::make_unique<Simulator>();
    EXPECT_EQ(Added(), 2);
    const LONG one = NumberOf(first->host.Get());
    const LONG two = NumberOf(second->host.Get());
    EXPECT_GT(one, 0);
    EXPECT_GT(two, one);
    EXPECT_EQ(NumberOf(first->control.Get()), one) << "any interface of the object has its number";

    first.reset();
    EXPECT_EQ(Added(), 1);
    Simulator third;
    EXPECT_GT(NumberOf(third.host.Get()), two) << "a number is never given again";
    // The comma in the searched text ends the number, so looking for simulator 1 does not match
    // simulator 12.
    EXPECT_EQ(States().find("\"simulator\":" + N(one) + ","), std::string::npos) << "a released one is not listed";
}

TEST_F(ProcessView, NumberOfWhatIsNoStandInIsZero)
{
    Simulator sim;
    sim.Load("Data\\Blocks\\B1\n");
    // Starts at -1, so the 0 checked below must have been written by the call.
    LONG number = -1;
    // S_FALSE is a success code: a caller that tests only with FAILED has to look at the number as
    // well.
    EXPECT_EQ(SimulatorNumber(sim.Find("Data\\Blocks\\B1").Get(), &number), S_FALSE)
        << "a node is no application object";
    EXPECT_EQ(number, 0);
    EXPECT_EQ(SimulatorNumber(nullptr, &number), E_POINTER);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(SimulatorNumber(sim.host.Get(), nullptr), E_POINTER);
    EXPECT_EQ(TakeAllRecordedCalls(nullptr), E_POINTER);
    EXPECT_EQ(SimulatorStates(nullptr), E_POINTER);
}

TEST_F(ProcessView, TakesTheCallsOfEveryStandInInTheOrderReceived)
{
    Simulator a, b;
    // Numbers run on through the whole process and depend on the tests run before, so the expected
    // lines are built from the actual ones.
    const std::string na = N(NumberOf(a.host.Get())), nb = N(NumberOf(b.host.Get()));
    a.Load("Data\\Blocks\\B1\n");
    a.host->SetVisible(VARIANT_TRUE);
    b.host->RunCase();
    a.Find("Data\\Blocks\\B1")->HighlightNode();
    EXPECT_EQ(TakeAll(), "{\"call\":\"SetVisible\",\"visible\":true,\"simulator\":" + na +
                             "}\n"
                             "{\"call\":\"RunCase\",\"simulator\":" +
                             nb +
                             "}\n"
                             "{\"call\":\"HighlightNode\",\"path\":\"Data\\\\Blocks\\\\B1\",\"simulator\":" +
                             na + "}\n");
    EXPECT_EQ(TakeAll(), "");
    EXPECT_EQ(a.Calls(), "") << "taken by the process-wide take";

    // One stand-in's own take leaves the others' calls in the journal.
    a.host->SetVisible(VARIANT_FALSE);
    b.host->SetVisible(VARIANT_TRUE);
    EXPECT_EQ(a.Calls(), "{\"call\":\"SetVisible\",\"visible\":false}\n");
    EXPECT_EQ(TakeAll(), "{\"call\":\"SetVisible\",\"visible\":true,\"simulator\":" + nb + "}\n");
}

TEST_F(ProcessView, KeepsNothingAliveAndKeepsTheCallsOfStandInsAlreadyGone)
{
    auto sim = std::make_unique<Simulator>();
    sim->Load("Data\\Blocks\\B1\n");
    const std::string n = N(NumberOf(sim->host.Get()));
    ComPtr<ISimNode> block = sim->Find("Data\\Blocks\\B1");
    sim->host->SetVisible(VARIANT_FALSE);
    VARIANT save;
    // An empty VARIANT is recorded as null in the line for CloseCase.
    VariantInit(&save);
    sim->host->CloseCase(save);
    sim.reset();  // the last reference to the application object
    EXPECT_EQ(Added(), 0) << "the view held no reference";
    EXPECT_EQ(States().find("\"simulator\":" + n + ","), std::string::npos);

    block->HighlightNode();  // a node outliving its simulator still records under its number
    EXPECT_EQ(TakeAll(), "{\"call\":\"SetVisible\",\"visible\":false,\"simulator\":" + n +
                             "}\n"
                             "{\"call\":\"CloseCase\",\"save\":null,\"simulator\":" +
                             n +
                             "}\n"
                             "{\"call\":\"HighlightNode\",\"path\":\"Data\\\\Blocks\\\\B1\",\"simulator\":" +
                             n + "}\n");
    block.Reset();
    EXPECT_EQ(Live(), 0);
}

TEST_F(ProcessView, ReportsVisibilityAndHighlightsOfEachLiveStandIn)
{
    Simulator a, b;
    // The second path has a quoted name with escaped quotes in it. The name itself is S "1", and
    // that is how Find asks for it below, without the outer quotes or the escapes.
    ASSERT_EQ(a.Load("Data\\Blocks\\B1\n"
                     R"(Data\Streams\"S \"1\"")"
                     "\n"),
              "");
    a.host->SetVisible(VARIANT_TRUE);
    a.Find("Data\\Blocks\\B1")->HighlightNode();
    a.Find("Data\\Streams\\S \"1\"")->HighlightNode();
    const std::string states = States();
    // The highlights are JSON strings, so backslashes and quotes in a path are escaped again. The
    // line is searched for in the text, as the order of the simulators is not part of what is
    // tested.
    EXPECT_NE(states.find("{\"simulator\":" + N(NumberOf(a.host.Get())) +
                          R"(,"visible":true,"highlights":["Data\\Blocks\\B1","Data\\Streams\\S \"1\""]})"
                          "\n"),
              std::string::npos)
        << states;
    EXPECT_NE(states.find("{\"simulator\":" + N(NumberOf(b.host.Get())) + ",\"visible\":false,\"highlights\":[]}\n"),
              std::string::npos)
        << states;
}

// Each call on a simulator interface counts once, whichever object and
// whether it succeeds; reference counting, interface queries and the control
// interface are no simulator operations.
TEST_F(ProcessView, CountsEveryCallOnTheSimulatorInterfacesOnce)
{
    Simulator sim;
    sim.Load("Data\\Streams\\S1\\TEMP = 300.0 @unit @cat=22\n");
    // Read after loading, so that the calls made for the set-up are not counted.
    std::uint64_t last = Operations();
    // Returns the calls made since the last time and moves the mark forward: with last at 10 and
    // the counter at 14 it gives 4 and stores 14, so each check below covers only its own group of
    // calls.
    auto counted = [&] {
        const std::uint64_t now = Operations();
        return now - std::exchange(last, now);
    };
    ComPtr<ISimNode> root;
    sim.host->GetRootNode(root.Receive());
    EXPECT_EQ(counted(), 1u);

    ComPtr<ISimNode> temp;
    root->LookupPath(BstrArg("Data\\Streams\\S1\\TEMP"), temp.Receive());
    qv::Variant value, unitValue;
    temp->GetNodeValue(Empty(), value.Receive());
    temp->GetValueInUnits(22, 1, unitValue.Receive());
    temp->GetValueInUnits(22, 2, unitValue.Receive());  // refused, still a call
    // One lookup, one plain value read and two unit reads make four.
    EXPECT_EQ(counted(), 4u) << "GetValueInUnits counts once, not also as the value read it makes";

    ComPtr<ISimNode> missing;
    root->LookupPath(BstrArg("Data\\Nothing"), missing.Receive());
    ComPtr<ISimNodeList> children;
    root->GetChildren(children.Receive());
    int count = 0;
    children->ListCount(&count);
    children->ListDimensionSize(0, &count);
    qv::Bstr label;
    children->ListLabel(0, 0, Empty(), label.Receive());
    // One lookup, GetChildren, ListCount, ListDimensionSize and ListLabel make five.
    EXPECT_EQ(counted(), 5u) << "a failed lookup counts as well";

    // The interface query, the pointer copy, the hand-made AddRef and Release pair and the call on
    // the control interface must leave the counter where it is.
    auto engine = sim.host.As<ISimEngine>(IID_ISimEngine);
    ComPtr<ISimNode> again = temp;
    temp->AddRef();
    temp->Release();
    LONG live = 0;
    sim.control->LiveReferences(&live);
    EXPECT_EQ(counted(), 0u);
    sim.host->SetVisible(VARIANT_FALSE);
    root->ClearHighlights();
    EXPECT_EQ(counted(), 2u);
}

// The exports of the loaded module: its own view, separate from the one of the
// library this test program links.
TEST(ModuleView, ExportsTheViewOfTheStandInsTheModuleMade)
{
    HMODULE module = qv::sys::LoadModule(QV_SIM_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(qv::sys::FindLoadedModule(kModuleName), module);
    const auto liveReferences = Export<LiveReferencesFunction>(module, kLiveReferencesExport);
    const auto liveSimulators = Export<LiveSimulatorsFunction>(module, kLiveSimulatorsExport);
    const auto takeCalls = Export<TakeRecordedCallsFunction>(module, kTakeRecordedCallsExport);
    const auto states = Export<SimulatorStatesFunction>(module, kSimulatorStatesExport);
    const auto numberOf = Export<SimulatorNumberFunction>(module, kSimulatorNumberExport);
    const auto operations = Export<OperationsFunction>(module, kOperationsExport);
    const auto get = Export<HRESULT (*)(REFCLSID, REFIID, void**)>(module, "DllGetClassObject");
    // Checked before the first use, because each of these is called directly as a function
    // pointer.
    ASSERT_TRUE(liveReferences && liveSimulators && takeCalls && states && numberOf && operations && get);
    // Generic over the function type, so the same helper reads both exports that return text
    // through a BSTR pointer.
    auto text = [](auto take) {
        BSTR lines = nullptr;
        EXPECT_EQ(take(&lines), S_OK);
        return Take(lines);
    };
    // Other tests of this program may have used the same module, so its journal is emptied first.
    text(takeCalls);

    ComPtr<IClassFactory> factory;
    // The object is made through the module's own class factory, so this test needs no
    // registration.
    ASSERT_EQ(get(CLSID_VxwnDocument, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
    ComPtr<ISimhost> host;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISimhost, host.ReceiveVoid()), S_OK);
    // Taken while the host is alive, so that releasing it must lower the count by exactly one,
    // whatever else the module still holds.
    const LONG simulators = liveSimulators();
    EXPECT_GE(simulators, 1);
    LONG number = 0;
    EXPECT_EQ(numberOf(host.Get(), &number), S_OK);
    EXPECT_EQ(NumberOf(host.Get()), 0) << "not one of the linked library's";

    std::uint64_t before = 0, after = 0;
    EXPECT_EQ(operations(&before), S_OK);
    // The linked library's counter is noted before the call on the module's object, to show
    // afterwards that only the module's counter moved.
    const std::uint64_t linked = Operations();
    ComPtr<ISimNode> root;
    host->GetRootNode(root.Receive());
    EXPECT_EQ(operations(&after), S_OK);
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(Operations(), linked) << "the linked library counts only its own";
    EXPECT_EQ(operations(nullptr), E_POINTER);
    // The root node is the one reference counted; the host is alive too but is no part of this
    // number.
    EXPECT_EQ(liveReferences(), 1);
    EXPECT_EQ(Live(), 0) << "the linked library counts only its own";
    host->SetVisible(VARIANT_TRUE);
    EXPECT_NE(text(states).find("{\"simulator\":" + N(number) + ",\"visible\":true,\"highlights\":[]}"),
              std::string::npos);

    root.Reset();
    host.Reset();
    EXPECT_EQ(liveSimulators(), simulators - 1);
    EXPECT_EQ(liveReferences(), 0);
    // The host is already released, but its call is still in the module's journal. GetRootNode was
    // counted as an operation, yet it leaves no line here.
    EXPECT_EQ(text(takeCalls), "{\"call\":\"SetVisible\",\"visible\":true,\"simulator\":" + N(number) + "}\n");
}

}  // namespace
}  // namespace qv::sim::testing
