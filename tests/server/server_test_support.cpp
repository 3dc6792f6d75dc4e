#include "server_test_support.h"

#include <filesystem>

#include <unistd.h>

#include <zip.h>

#include "qv/platform/bstr.h"
#include "qv/platform/registry.h"
#include "qv/server/com_server.h"
#include "qv/simulator/standin.h"
#include "qv/tree/error_log.h"
#include "support/standin_case.h"
#include "support/text_files.h"

namespace qv::test {

namespace fs = std::filesystem;

// `extra` follows the last line break unchanged, so it starts on a line of its own, but several
// extra lines must bring their own "\n" between them.
std::string CaseText(const std::string& extra)
{
    return "% qvcase 1\n"
           "% run status=0\n"
           "Settings\\servertype = \"Local PC\"\n"
           "Data @status=0\n"
           "Data\\Blocks\\B1 @type=HEATER\n"
           "Data\\Blocks\\B2 @type=HEATER\n"
           "Data\\Blocks\\B3 @type=HEATER\n"
           "Data\\Streams\\S1 @type=MATERIAL\n"
           "Data\\Results Summary\\Run-Status\\Output\\ITDATE = \"2026-12-21 10:00:00\"\n" +
           extra;
}

bool WriteCompoundCase(const std::string& path, const std::string& innerName, const std::string& text)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    // The final 0 leaves the buffer with the caller: libzip reads `text` only when the archive is
    // closed, so `text` has to live until then.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    bool added = source && zip_file_add(archive, innerName.c_str(), source, ZIP_FL_OVERWRITE) >= 0;
    // A successful zip_file_add takes over the source; only after a failed one must it be freed
    // here.
    if (!added && source) zip_source_free(source);
    // The close stands first in the condition so that it runs even when the add failed; the other
    // way round, `&&` would skip it.
    return zip_close(archive) == 0 && added;
}

namespace {

void SetText(HKEY root, const std::string& key, const char* name, const std::string& value)
{
    HKEY handle = nullptr;
    // ASSERT_EQ ends only this helper, not the test that called it; the test is marked failed and
    // carries on.
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr), ERROR_SUCCESS);
    // The size of a REG_SZ value counts the terminating null, so "abc" is written as 4 bytes.
    RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
}

}  // namespace

void SetMachineText(const std::string& key, const std::string& name, const std::string& value)
{
    SetText(HKEY_LOCAL_MACHINE, key, name.c_str(), value);
}

bool ClassesKeyExists(const std::string& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// A null `name` reads the default value of the key. A missing key, a missing value and an empty
// text all give "".
std::string ClassesText(const std::string& key, const char* name)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
    char buffer[512] = {};
    // One byte is held back from the zeroed buffer, so a value stored without its null still ends
    // in one. Up to 511 bytes fit; a longer value fails the query and gives "".
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    LSTATUS status = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS ? std::string(buffer) : std::string();
}

std::vector<std::string> LogLines() { return ReadAllLines(ErrorLogPath()); }

// ---- DialogScript ---------------------------------------------------------------

DialogScript::DialogScript()
{
    // Both handlers capture `this`, so the script must stay at its address while they are
    // installed. The request is recorded before the answer is picked, so a box without a scripted
    // answer still shows up in `shown`.
    sys::SetMessageBoxHandler([this](const sys::MessageBoxRequest& request) {
        shown.push_back(request);
        if (answers.empty()) return sys::MessageAnswer::Ok;
        sys::MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    });
    sys::SetFolderBrowserHandler([this](const std::string&) {
        ++browsed;
        if (folders.empty()) return std::string();
        std::string chosen = folders.front();
        folders.pop_front();
        return chosen;
    });
}

DialogScript::~DialogScript()
{
    // Handlers are removed before the members are destroyed; a later message box would otherwise
    // write into a dead script.
    sys::SetMessageBoxHandler(nullptr);
    sys::SetFolderBrowserHandler(nullptr);
}

// ---- Simulators -----------------------------------------------------------------

namespace {
ComPtr<sim::IVxwnStandIn> ControlOf(ISimhost* simulator)
{
    return ComPtr<ISimhost>::Share(simulator).As<sim::IVxwnStandIn>(sim::IID_IVxwnStandIn);
}
}  // namespace

RunningSimulator::RunningSimulator(ComPtr<ISimhost> simulator, const std::string& path)
    : simulator_(std::move(simulator))
{
    ComPtr<IRunningObjectTable> table;
    ComPtr<IMoniker> moniker;
    // On failure the cookie stays 0, which registered() reports and the destructor takes as
    // nothing to revoke.
    if (FAILED(GetRunningObjectTable(0, table.Receive())) ||
        FAILED(CreateFileMoniker(sys::Widen(path).c_str(), moniker.Receive())))
        return;
    // With flags 0 the table holds only a weak registration, so simulator_ is what keeps the
    // simulator alive while it is listed.
    table->Register(0, simulator_.Get(), moniker.Get(), &cookie_);
}

RunningSimulator::~RunningSimulator()
{
    ComPtr<IRunningObjectTable> table;
    // The entry is revoked while simulator_ still holds its reference, since members are released
    // only after this body has run.
    if (cookie_ != 0 && SUCCEEDED(GetRunningObjectTable(0, table.Receive()))) table->Revoke(cookie_);
}

bool LoadCase(ISimhost* simulator, const std::string& text, const std::string& sourceName)
{
    std::string errors;
    const bool loaded = SUCCEEDED(LoadCaseText(ControlOf(simulator).Get(), text, sourceName, errors));
    if (!loaded) ADD_FAILURE() << errors;
    return loaded;
}

// An empty result can mean that nothing was recorded, but also that the simulator has no control
// interface or that the call failed.
std::string TakeRecordedCalls(ISimhost* simulator)
{
    ComPtr<sim::IVxwnStandIn> control = ControlOf(simulator);
    Bstr lines;
    if (!control || FAILED(control->TakeRecordedCalls(lines.Receive()))) return {};
    std::string text = lines.Text();
    return text;
}

// A simulator without the control interface counts as not visible.
bool IsVisible(ISimhost* simulator)
{
    ComPtr<sim::IVxwnStandIn> control = ControlOf(simulator);
    VARIANT_BOOL visible = VARIANT_FALSE;
    if (control) control->IsVisible(&visible);
    return visible != VARIANT_FALSE;
}

// ---- ServerTest -----------------------------------------------------------------

// One base per test process, taken before TMPDIR changes: test programs run at
// the same time, or by several people on one machine, never share a folder.
static const fs::path& TestBase()
{
    static const fs::path base = fs::temp_directory_path() / ("qv-server-tests-" + std::to_string(::getpid()));
    return base;
}

void ServerTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = (TestBase() / info->test_suite_name() / info->name()).string();
    // Clears what an earlier run of the same test left, for example under --gtest_repeat.
    fs::remove_all(folder);
    fs::create_directories(folder + "/temp");
    // A temporary folder of its own: the error log of this test is not shared
    // with test programs running at the same time.
    sys::SetEnv("TMPDIR", folder + "/temp");
    installFolder = folder + "/install";
    fs::create_directories(installFolder);
    sys::SetEnv("QVARNEX_REGISTRY", folder + "/registry.reg");
    // The spy module lives outside the staged installation: the stand-in's
    // component data are named for it.
    sys::SetEnv("QVARNEX_DATA", std::string(QV_STAGE_DIR) + "/data");
    // The registry file has just changed its name, so it is reloaded before the keys below and the
    // spy's registration go into it.
    sys::ReloadRegistry();
    SetMachineText("SOFTWARE\\Quorvan\\Varnex\\38.0\\varnex", "vxtop", QV_STAGE_DIR);
    SetMachineText("SOFTWARE\\Quorvan\\Varnex\\38.0\\mm", "mmtop", installFolder);
    ASSERT_TRUE(SpySimulator::Get().Register());
}

void ServerTest::TearDown()
{
    // The session lets go of its simulator first, then the spy; only then do the counts below mean
    // anything. `dialogs` outlives this, so a box shown during the release is still caught.
    object.Reset();
    SpySimulator::Get().TakeLastCreated();  // the spy's own reference goes too
    EXPECT_EQ(SpySimulator::Get().LiveReferences(), 0) << "simulator nodes or lists left alive";
    EXPECT_EQ(sink.references(), 0u) << "the session must hold no reference of its own to the sink";
    std::error_code ignored;
    fs::remove_all(TestBase(), ignored);
}

ComPtr<qvarnex::IQueryVireo> ServerTest::NewQueryVireo() const
{
    ComPtr<qvarnex::IQueryVireo> created;
    EXPECT_EQ(server::CreateQueryVireo(nullptr, qvarnex::IID_IQueryVireo, created.ReceiveVoid()), S_OK);
    return created;
}

std::string ServerTest::WriteCase(const std::string& name, const std::string& extra) const
{
    WriteText(Path(name), CaseText(extra));
    return Path(name);
}

// Creates the object only when the test has none yet, so a test can call setters first or open a
// second case on the same object. The sink is passed by address and stays owned by the fixture.
HRESULT ServerTest::Open(const std::string& path, LONG isFromTubewise)
{
    if (!object) object = NewQueryVireo();
    HRESULT hr = object->InitQueryVireo(Bstr(path).Get(), isFromTubewise, &sink);
    return hr;
}

}  // namespace qv::test
