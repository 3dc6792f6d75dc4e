// The loadable module: self-registration into a registry file of the test's
// own, activation through the ProgID and the class, binding a case file by a
// file moniker, and unregistration.
#include "qv/platform/registry.h"
#include "sim_test_support.h"

namespace qv::sim::testing {
namespace {

using ModuleCall = HRESULT (*)();

// Returns the default value of a key under HKEY_CLASSES_ROOT. A key that cannot be opened gives
// '(absent)', while a key without a default value gives an empty string, because the buffer starts
// zeroed.
std::string DefaultValue(const std::string& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "(absent)";
    char buffer[512] = {};
    // One byte is held back so that the text stays terminated even if the stored value has no
    // terminating null.
    DWORD size = sizeof buffer - 1;
    RegQueryValueExA(handle, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    return buffer;
}

class ModuleRegistration : public ::testing::Test {
protected:
    // The variable has to point at the test's own file before the reload, and both come before the
    // module is used, so that registration writes there and not into the registry in use before.
    void SetUp() override
    {
        previous_ = qv::sys::GetEnv("QVARNEX_REGISTRY");
        qv::sys::SetEnv("QVARNEX_REGISTRY", dir_.path() + "/registry.reg");
        qv::sys::ReloadRegistry();
        module_ = qv::sys::LoadModule(QV_SIM_MODULE_PATH);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override
    {
        // The reload is needed as well: restoring the variable alone would leave the test's
        // registry loaded for the tests that follow.
        qv::sys::SetEnv("QVARNEX_REGISTRY", previous_);
        qv::sys::ReloadRegistry();
    }
    HRESULT Call(const char* name)
    {
        // A missing export gives E_NOTIMPL, which the callers' comparisons with S_OK and S_FALSE
        // report as a failure, instead of a call through a null pointer.
        auto fn = reinterpret_cast<ModuleCall>(qv::sys::ModuleSymbol(module_, name));
        return fn ? fn() : E_NOTIMPL;
    }

    TempFolder dir_;
    std::string previous_;
    HMODULE module_ = nullptr;
};

TEST_F(ModuleRegistration, RegistersTheClassItsProgIdsAndTheCaseExtensions)
{
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    OLECHAR text[64] = {};
    // StringFromGUID2 writes the class id in braces, the form in which it names the key under
    // CLSID.
    StringFromGUID2(CLSID_VxwnDocument, text, 64);
    const std::string classKey = "CLSID\\" + qv::sys::Narrow(std::wstring(text));
    EXPECT_EQ(DefaultValue("Vxwn.Document\\CurVer"), "Vxwn.Document.38.0");
    // The expected path is found from the address of one of the module's own functions, so it
    // names the file that was really loaded.
    EXPECT_EQ(DefaultValue(classKey + "\\LocalServer32"),
              qv::sys::ModulePath(qv::sys::ModuleSymbol(module_, "DllRegisterServer")));
    EXPECT_EQ(DefaultValue(classKey + "\\ProgID"), "Vxwn.Document.38.0");
    for (const char* ext : kCaseExtensions) EXPECT_EQ(DefaultValue(ext), "Vxwn.Document") << ext;
    for (const wchar_t* progId : {kProgId, kVersionedProgId}) {
        CLSID id{};
        EXPECT_EQ(CLSIDFromProgID(progId, &id), S_OK);
        EXPECT_TRUE(IsEqualCLSID(id, CLSID_VxwnDocument));
    }

    ComPtr<ISimhost> host;
    ASSERT_EQ(CoCreateInstance(CLSID_VxwnDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_ISimhost, host.ReceiveVoid()),
              S_OK);
    // The live object must keep the module in memory; once its last reference is gone, the same
    // call allows unloading.
    EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);
    host.Reset();
    EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);

    ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
    EXPECT_EQ(DefaultValue("Vxwn.Document"), "(absent)");
    EXPECT_EQ(DefaultValue(classKey), "(absent)");
    EXPECT_EQ(DefaultValue(".vxw"), "(absent)");
}

TEST_F(ModuleRegistration, FileMonikerBindsACaseFile)
{
    // A file moniker finds the class to create through the registry, so binding needs the
    // registration first.
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    const std::string path = dir_.Write("plant.vxw", "% qvcase 1\nSettings\\servertype = \"Local PC\"\n");
    ComPtr<IMoniker> moniker;
    ASSERT_EQ(CreateFileMoniker(qv::sys::Widen(path).c_str(), moniker.Receive()), S_OK);
    ComPtr<IBindCtx> context;
    CreateBindCtx(0, context.Receive());
    ComPtr<ISimhost> host;
    ASSERT_EQ(moniker->BindToObject(context.Get(), nullptr, IID_ISimhost, host.ReceiveVoid()), S_OK);
    ComPtr<ISimNode> root, server;
    host->GetRootNode(root.Receive());
    // Finding the node proves that the bound object has loaded this very file, not just that some
    // object was created.
    EXPECT_EQ(root->LookupPath(BstrArg("Settings\\servertype"), server.Receive()), S_OK);
}

TEST_F(ModuleRegistration, ExtensionsOfAnotherProgramSurviveUnregistration)
{
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".bkp", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Another program takes over the extension after registration. Unregistering may remove an
    // extension only while it still names this class.
    const char other[] = "Other.Backup";
    // The size includes the terminating null, as REG_SZ data requires.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other);
    RegCloseKey(key);
    ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
    EXPECT_EQ(DefaultValue(".bkp"), "Other.Backup");
    EXPECT_EQ(DefaultValue(".vxw"), "(absent)");
}

}  // namespace
}  // namespace qv::sim::testing
