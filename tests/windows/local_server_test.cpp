// The simulator stand-in as the local server vxwnsim.exe, as registered by
// `qvarnex register`: a case the user has open in a running simulator is
// found in the system's running object table from another process, and the
// simulator's process ends once its last object is released. The tests work
// on a copy of the example plant in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "qv/platform/bstr.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qv/platform/variant.h"
#include "qv/simulator/process_view.h"
#include "qv/simulator/standin.h"
#include "qvarnex/query_vireo.h"
#include "support/native_path.h"
#include "support/temp_folder.h"

namespace qv::test {
namespace {

// The text of a BSTR the call handed over, which is freed here.
std::string Taken(BSTR text) { return Bstr::Adopt(text).Text(); }

bool ServerProcessRuns()
{
    ComPtr<IUnknown> view;
    return SUCCEEDED(GetActiveObject(sim::CLSID_VxwnProcessView, nullptr, view.Receive()));
}

// Waits up to ten seconds for the simulator's process to end.
bool ServerProcessEnds()
{
    for (int i = 0; i < 100; ++i) {
        if (!ServerProcessRuns()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class LocalServer : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ASSERT_FALSE(folder.empty());
        std::filesystem::copy_file(QV_PLANT_CASE, folder + "/plant.vxw");
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }
    void TearDown() override
    {
        CoUninitialize();
        TempFolderTest::TearDown();
    }

    std::string Plant() const { return NativePath(folder + "/plant.vxw"); }

    // A stand-in in its own process holding `path`, as a user who opened it.
    ComPtr<sim::IVxwnStandIn> StartSimulator(const std::string& path)
    {
        ComPtr<sim::IVxwnStandIn> simulator;
        EXPECT_EQ(CoCreateInstance(sim::CLSID_VxwnDocument, nullptr, CLSCTX_LOCAL_SERVER, sim::IID_IVxwnStandIn,
                                   simulator.ReceiveVoid()),
                  S_OK);
        BSTR errors = nullptr;
        if (simulator) {
            EXPECT_EQ(simulator->LoadCase(Bstr(path).Get(), &errors), S_OK) << Taken(errors);
        }
        return simulator;
    }
};

TEST_F(LocalServer, TheSimulatorsProcessEndsWithItsLastObject)
{
    ASSERT_TRUE(ServerProcessEnds()) << "a simulator process of an earlier test is still running";
    auto simulator = StartSimulator(Plant());
    ASSERT_TRUE(simulator);
    EXPECT_TRUE(ServerProcessRuns());
    ComPtr<ISimhost> host = simulator.As<ISimhost>(IID_ISimhost);
    ComPtr<ISimNode> root;
    ASSERT_EQ(host->GetRootNode(root.Receive()), S_OK);
    simulator.Reset();
    host.Reset();
    // A node the client still holds keeps the process.
    Bstr name;
    EXPECT_EQ(root->GetNodeName(Variant().Get(), name.Receive()), S_OK);
    root.Reset();
    EXPECT_TRUE(ServerProcessEnds());
}

TEST_F(LocalServer, ACaseOpenInARunningSimulatorIsFoundFromAnotherProcess)
{
    auto simulator = StartSimulator(Plant());
    ASSERT_TRUE(simulator);
    Bstr discarded;
    simulator->TakeRecordedCalls(discarded.Receive());
    ComPtr<IRunningObjectTable> table;
    ComPtr<IMoniker> name;
    DWORD cookie = 0;
    ASSERT_EQ(GetRunningObjectTable(0, table.Receive()), S_OK);
    ASSERT_EQ(CreateFileMoniker(sys::Widen(Plant()).c_str(), name.Receive()), S_OK);
    ASSERT_EQ(table->Register(0, simulator.Get(), name.Get(), &cookie), S_OK);
    {
        ComPtr<qvarnex::IQueryVireo> object;
        ASSERT_EQ(CoCreateInstance(qvarnex::CLSID_QueryVireo, nullptr, CLSCTX_INPROC_SERVER, qvarnex::IID_IQueryVireo,
                                   object.ReceiveVoid()),
                  S_OK);
        EXPECT_EQ(object->InitQueryVireo(Bstr(Plant()).Get(), 0, nullptr), S_OK);
        EXPECT_EQ(object->EndVXCase(1), S_OK);  // the user's simulator stays open
    }
    BSTR calls = nullptr;
    ASSERT_EQ(simulator->TakeRecordedCalls(&calls), S_OK);
    EXPECT_EQ(Taken(calls), "") << "the running simulator was used as it was: no case opened, nothing closed";
    table->Revoke(cookie);
    simulator.Reset();
    EXPECT_TRUE(ServerProcessEnds());
}

}  // namespace
}  // namespace qv::test
