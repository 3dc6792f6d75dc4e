// Registration of the class, its ProgIDs and the type library, and the module's
// four entry points used through ordinary class activation.
#include "qv/platform/bstr.h"
#include "qv/server/com_server.h"
#include "server_test_support.h"
#include "support/text_files.h"

namespace qv::test {
namespace {

// Registers and removes the class in the registry and compares the keys, first by calling the
// server's functions directly and then through the built module. The direct tests pass a made-up
// module path, which is only stored and never loaded. The last test loads the real module,
// registers it through its exported entry point and creates an object by ProgID, so registration
// has to come before activation there.
constexpr const char* kClsidKey = "CLSID\\{2F0B7A61-3C55-4E8A-B16D-9E4A52113801}";
constexpr const char* kTypeLibKey = "TypeLib\\{2F0B7A61-3C55-4E8A-B16D-9E4A52113800}\\26.0";

using Registration = ServerTest;

// Every key the registration writes is checked by tests/install; here, that
// the class key is rewritten each time.
TEST_F(Registration, RewritesTheClassKeyEachTime)
{
    ASSERT_EQ(server::RegisterServer("/old/TARSELINTQVARNEX.so"), S_OK);
    // A stray subkey under the class disappears with the next registration.
    HKEY stray = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, (std::string(kClsidKey) + "\\Stray").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &stray, nullptr),
              ERROR_SUCCESS);
    // The handle is closed before the class is registered again, so that no open key stands in the
    // way of removing the subkey.
    RegCloseKey(stray);
    ASSERT_EQ(server::RegisterServer("/opt/qv/TARSELINTQVARNEX.so"), S_OK);
    EXPECT_EQ(ClassesText(std::string(kClsidKey) + "\\InprocServer32"), "/opt/qv/TARSELINTQVARNEX.so");
    EXPECT_TRUE(ClassesKeyExists(std::string(kClsidKey) + "\\Programmable"));
    EXPECT_FALSE(ClassesKeyExists(std::string(kClsidKey) + "\\Stray"));
}

TEST_F(Registration, RegisteringTwiceLeavesTheSameKeys)
{
    // Compares the whole registry file as text, so a duplicated, added or reordered entry would
    // show as well as a changed value.
    auto registryText = [] { return ReadText(sys::RegistryFilePath()); };
    ASSERT_EQ(server::RegisterServer("/opt/qv/TARSELINTQVARNEX.so"), S_OK);
    const std::string once = registryText();
    ASSERT_EQ(server::RegisterServer("/opt/qv/TARSELINTQVARNEX.so"), S_OK);
    EXPECT_EQ(registryText(), once);
}

TEST_F(Registration, UnregistrationRemovesEverythingButTheClassRoot)
{
    ASSERT_EQ(server::RegisterServer("/opt/qv/TARSELINTQVARNEX.so"), S_OK);
    EXPECT_EQ(server::UnregisterServer(), S_OK);
    for (const char* key : {"QVarnex.QueryVireo.38.0", "QVarnex.QueryVireo", kClsidKey, kTypeLibKey})
        EXPECT_FALSE(ClassesKeyExists(key)) << key;
    // The CLSID key is shared by all registered classes, so only this class's own subkey may go.
    EXPECT_TRUE(ClassesKeyExists("CLSID"));
    EXPECT_EQ(server::UnregisterServer(), S_OK) << "unregistering again still succeeds";
}

TEST_F(Registration, TheModuleServesTheClassThroughActivation)
{
    HMODULE module = sys::LoadModule(QV_SERVER_MODULE);
    ASSERT_NE(module, nullptr);
    auto registerServer = reinterpret_cast<HRESULT (*)()>(sys::ModuleSymbol(module, "DllRegisterServer"));
    auto canUnload = reinterpret_cast<HRESULT (*)()>(sys::ModuleSymbol(module, "DllCanUnloadNow"));
    ASSERT_TRUE(registerServer && canUnload && sys::ModuleSymbol(module, "DllUnregisterServer"));
    ASSERT_EQ(registerServer(), S_OK);
    // The entry point takes no path, so the module must find its own file. The test asks for the
    // module holding the function's address and expects the same path in the registry.
    EXPECT_EQ(ClassesText(std::string(kClsidKey) + "\\InprocServer32"),
              sys::ModulePath(reinterpret_cast<const void*>(registerServer)));

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(L"QVarnex.QueryVireo", &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, qvarnex::CLSID_QueryVireo));
    {
        // The inner block limits the object's life: the module must refuse to unload while the
        // object exists and agree once it is released.
        ComPtr<qvarnex::IQueryVireo> created;
        ASSERT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, qvarnex::IID_IQueryVireo, created.ReceiveVoid()),
            S_OK);
        EXPECT_EQ(canUnload(), S_FALSE);
        Bstr path;
        EXPECT_EQ(created->GetVXPDFpath(path.Receive()), S_OK);
        EXPECT_EQ(path.Text(), "");
    }
    EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
}  // namespace qv::test
