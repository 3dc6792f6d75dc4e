// Registration as clients and the system read it: the server module's own
// DllRegisterServer on the platform's registry (a registry file of the test's
// own on POSIX, the system registry on Windows), then every key and value
// that activation by ProgID, type-library import, the universal marshaler and
// script hosts look up; DllUnregisterServer removes them all, and registering
// again writes the same keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "qv/platform/com_ptr.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qvarnex/query_vireo.h"
#include "support/temp_folder.h"

namespace qv::test {
namespace {

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

struct Expected {
    std::string key;
    const char* name;  // null: the key's default value
    std::string text;  // empty: the key only
};

// Every key and value the registration must write for the module at `module`.
std::vector<Expected> ExpectedKeys(const std::string& module)
{
    const std::string folder = module.substr(0, sys::LastSeparator(module));
    const std::string clsid = "{2F0B7A61-3C55-4E8A-B16D-9E4A52113801}";
    const std::string libid = "{2F0B7A61-3C55-4E8A-B16D-9E4A52113800}";
    const std::string classKey = "CLSID\\" + clsid;
    // The system writes type-library versions in hexadecimal: 38.0 is "26.0".
    const std::string library = "TypeLib\\" + libid + "\\26.0";
    const std::string face = "Interface\\{2F0B7A61-3C55-4E8A-B16D-9E4A52113802}";
    const std::string marshaler = "{00020424-0000-0000-C000-000000000046}";
    return {
        {"QVarnex.QueryVireo.38.0", nullptr, "QueryVireo Class"},
        {"QVarnex.QueryVireo.38.0\\CLSID", nullptr, clsid},
        {"QVarnex.QueryVireo", nullptr, "QueryVireo Class"},
        {"QVarnex.QueryVireo\\CLSID", nullptr, clsid},
        {"QVarnex.QueryVireo\\CurVer", nullptr, "QVarnex.QueryVireo.38.0"},
        {classKey, nullptr, "QueryVireo Class"},
        {classKey + "\\ProgID", nullptr, "QVarnex.QueryVireo.38.0"},
        {classKey + "\\VersionIndependentProgID", nullptr, "QVarnex.QueryVireo"},
        {classKey + "\\Programmable", nullptr, ""},
        {classKey + "\\InprocServer32", nullptr, module},
        {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {classKey + "\\TypeLib", nullptr, libid},
        {classKey + "\\Version", nullptr, "38.0"},
        {library, nullptr, "QVarnex 38.0 Type Library"},
        {library + "\\0\\win64", nullptr, module},
        {library + "\\FLAGS", nullptr, "8"},
        {library + "\\HELPDIR", nullptr, folder},
        {face, nullptr, "IQueryVireo"},
        {face + "\\ProxyStubClsid", nullptr, marshaler},
        {face + "\\ProxyStubClsid32", nullptr, marshaler},
        {face + "\\TypeLib", nullptr, libid},
        {face + "\\TypeLib", "Version", "26.0"},
    };
}

std::optional<std::string> ClassesValue(const std::string& key, const char* name)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::nullopt;
    char buffer[1024] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = REG_NONE;
    const LSTATUS status = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status == ERROR_FILE_NOT_FOUND && !name) return std::string();  // a key without a default value
    return status == ERROR_SUCCESS && type == REG_SZ ? std::optional<std::string>(buffer) : std::nullopt;
}

class RegistrationKeys : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
#ifndef _WIN32
        registry_.emplace("QVARNEX_REGISTRY", folder + "/registry.reg");
        sys::ReloadRegistry();
#endif
        module_ = sys::LoadModule(QV_SERVER_MODULE);
        ASSERT_NE(module_, nullptr) << QV_SERVER_MODULE;
        registerServer_ = reinterpret_cast<EntryPoint>(sys::ModuleSymbol(module_, "DllRegisterServer"));
        unregisterServer_ = reinterpret_cast<EntryPoint>(sys::ModuleSymbol(module_, "DllUnregisterServer"));
        ASSERT_TRUE(registerServer_ && unregisterServer_);
        modulePath_ = sys::ModulePath(reinterpret_cast<const void*>(registerServer_));
    }
    void TearDown() override
    {
#ifndef _WIN32
        registry_.reset();
        sys::ReloadRegistry();
#endif
        TempFolderTest::TearDown();
    }

    void ExpectRegistered()
    {
        for (const Expected& e : ExpectedKeys(modulePath_))
            EXPECT_EQ(ClassesValue(e.key, e.name).value_or("<missing>"), e.text)
                << e.key << " " << (e.name ? e.name : "(default)");
    }

    HMODULE module_ = nullptr;
    EntryPoint registerServer_ = nullptr;
    EntryPoint unregisterServer_ = nullptr;
    std::string modulePath_;

private:
    std::optional<EnvironmentOverride> registry_;
};

TEST_F(RegistrationKeys, EveryKeyClientsReadIsWrittenAndRemovedAgain)
{
    ASSERT_EQ(registerServer_(), S_OK);
    ExpectRegistered();
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"QVarnex.QueryVireo", &clsid), S_OK) << "the version-independent ProgID resolves";
    EXPECT_TRUE(IsEqualCLSID(clsid, qvarnex::CLSID_QueryVireo));

    ASSERT_EQ(unregisterServer_(), S_OK);
    for (const Expected& e : ExpectedKeys(modulePath_))
        EXPECT_FALSE(ClassesValue(e.key, e.name)) << e.key << " is left after unregistering";
    EXPECT_TRUE(ClassesValue("CLSID", nullptr)) << "the CLSID root stays";
    EXPECT_EQ(unregisterServer_(), S_OK) << "unregistering again still succeeds";

    ASSERT_EQ(registerServer_(), S_OK);
    ExpectRegistered();
}

}  // namespace
}  // namespace qv::test
