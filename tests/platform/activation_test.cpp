// Activation through the registry: by ProgID (its own CLSID key) and CLSID, the
// in-process and local-server keys, the ".dll" name rule, aggregation and the
// error codes.
#include <gtest/gtest.h>

#include "qv/platform/com_ptr.h"
#include "temp_registry.h"

namespace {
constexpr const char* kClsidText = "{6A3B1C9E-2D4F-4E8A-9B1C-3D5E7F9A1B2C}";
constexpr CLSID kClsid = {0x6A3B1C9E, 0x2D4F, 0x4E8A, {0x9B, 0x1C, 0x3D, 0x5E, 0x7F, 0x9A, 0x1B, 0x2C}};
constexpr CLSID kUnknownClsid = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

// The test server's file name written as a Windows module name.
std::string ServerAsDll()
{
    std::string path = QV_TEST_SERVER_PATH;
    return path.substr(0, path.size() - 3) + ".DLL";
}

using ServerFunction = int (*)();
}  // namespace

class ActivationTest : public TempRegistryTest {
protected:
    void RegisterServer(const char* serverKey, const std::string& module)
    {
        SetString(HKEY_CLASSES_ROOT, std::string("CLSID\\") + kClsidText + "\\" + serverKey, "", module);
    }
};

TEST_F(ActivationTest, ProgIdToClsidFromTheProgIdsOwnKey)
{
    SetString(HKEY_CLASSES_ROOT, "QvTest.Document.1\\CLSID", "", kClsidText);
    SetString(HKEY_CLASSES_ROOT, "QvTest.Document\\CurVer", "", "QvTest.Document.1");
    CLSID clsid;
    // As on Windows, CurVer alone does not name a class: the ProgID needs its own CLSID key.
    EXPECT_EQ(CLSIDFromProgID(L"QvTest.Document", &clsid), CO_E_CLASSSTRING);
    SetString(HKEY_CLASSES_ROOT, "QvTest.Document\\CLSID", "", kClsidText);
    ASSERT_EQ(CLSIDFromProgID(L"qvtest.document", &clsid), S_OK);
    EXPECT_EQ(clsid, kClsid);
    ASSERT_EQ(CLSIDFromString(L"QvTest.Document.1", &clsid), S_OK);
    EXPECT_EQ(clsid, kClsid);
    EXPECT_EQ(CLSIDFromProgID(L"QvTest.Missing", &clsid), CO_E_CLASSSTRING);
    // A CLSID value that is not in braced form is refused, not followed.
    SetString(HKEY_CLASSES_ROOT, "QvTest.Loop\\CLSID", "", "QvTest.Loop");
    EXPECT_EQ(CLSIDFromProgID(L"QvTest.Loop", &clsid), CO_E_CLASSSTRING);
}

TEST_F(ActivationTest, CreatesThroughTheInprocServerWithTheDllName)
{
    RegisterServer("InprocServer32", ServerAsDll());
    qv::ComPtr<IDispatch> document;
    ASSERT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, document.ReceiveVoid()), S_OK);
    HMODULE module = qv::sys::FindLoadedModule("qv_test_server.dll");
    ASSERT_NE(module, nullptr);
    auto live = reinterpret_cast<ServerFunction>(qv::sys::ModuleSymbol(module, "QvTestLiveObjects"));
    EXPECT_EQ(live(), 1);
    document.Reset();
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(qv::sys::ModulePath(reinterpret_cast<void*>(live)), QV_TEST_SERVER_PATH);

    // The outer object is passed through; it may ask only for IUnknown.
    qv::ComPtr<IUnknown> inner;
    IUnknown* outer = reinterpret_cast<IUnknown*>(&module);
    EXPECT_EQ(CoCreateInstance(kClsid, outer, CLSCTX_INPROC_SERVER, IID_IDispatch, inner.ReceiveVoid()),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(CoCreateInstance(kClsid, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, inner.ReceiveVoid()), S_OK);
    auto lastOuter = reinterpret_cast<IUnknown* (*)()>(qv::sys::ModuleSymbol(module, "QvTestLastOuter"));
    EXPECT_EQ(lastOuter(), outer);
}

TEST_F(ActivationTest, LocalServerIsAModuleActivatedInProcess)
{
    RegisterServer("LocalServer32", std::string("\"") + QV_TEST_SERVER_PATH + "\" /Automation");
    qv::ComPtr<IUnknown> document;
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, document.ReceiveVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, document.ReceiveVoid()), S_OK);
    qv::ComPtr<IClassFactory> factory;
    EXPECT_EQ(CoGetClassObject(kClsid, CLSCTX_SERVER, nullptr, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
}

TEST_F(ActivationTest, ErrorCodes)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kUnknownClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    RegisterServer("InprocServer32", folder + "/missing.dll");
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_DLLNOTFOUND);

    // A module without DllGetClassObject: the platform library itself.
    RegisterServer("InprocServer32", qv::sys::ModulePath(reinterpret_cast<void*>(&CoCreateInstance)));
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CO_E_ERRORINDLL);

    // The module does not serve the class asked for.
    SetString(HKEY_CLASSES_ROOT, "CLSID\\{11111111-2222-3333-0404-040404040404}\\InprocServer32", "",
              QV_TEST_SERVER_PATH);
    EXPECT_EQ(CoCreateInstance(kUnknownClsid, nullptr, CLSCTX_ALL, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(CoCreateInstance(kClsid, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_INVALIDARG);
}
