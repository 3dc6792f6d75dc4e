// The running object table and file monikers: registration by display name
// without regard to case, enumeration, and binding to a running object or
// through the class registered for the file's extension.
#include <gtest/gtest.h>

#include "counting_object.h"
#include "qv/platform/com_ptr.h"
#include "temp_registry.h"

using qv::ComPtr;

namespace {
// Exercises file monikers and the running object table together. Monikers are built from paths,
// registered or looked up in the table, and bound either to a registered object or to a document
// loaded by the test server. The table holds references to objects on a test's stack, so each
// registration has to be revoked before the test ends.
ComPtr<IMoniker> FileMonikerFor(const std::string& path)
{
    ComPtr<IMoniker> moniker;
    EXPECT_EQ(CreateFileMoniker(qv::sys::Widen(path).c_str(), moniker.Receive()), S_OK);
    return moniker;
}

// GetDisplayName allocates the string and the caller frees it, so the text is copied out before
// CoTaskMemFree.
std::string DisplayName(IMoniker* moniker)
{
    LPOLESTR name = nullptr;
    moniker->GetDisplayName(nullptr, nullptr, &name);
    std::string text = qv::sys::Narrow(name);
    CoTaskMemFree(name);
    return text;
}

// Lets VariantChangeType turn the object into text. The source VARIANT only borrows the pointer
// without an AddRef, so it must not be cleared; only the text is.
std::string ValueOf(IUnknown* object)
{
    VARIANT source, text;
    VariantInit(&text);
    source.vt = VT_UNKNOWN;
    source.punkVal = object;
    VariantChangeType(&text, &source, 0, VT_BSTR);
    std::string value = qv::sys::FromBstr(text.bstrVal);
    VariantClear(&text);
    return value;
}
}  // namespace

using RunningObjectTableTest = TempRegistryTest;

// Follows the reference count through a registration: 2 while the table holds the object and 1
// again once every cookie is revoked.
TEST_F(RunningObjectTableTest, RegisterFindEnumerateRevoke)
{
    CountingObject object;
    ComPtr<IRunningObjectTable> table;
    ASSERT_EQ(GetRunningObjectTable(0, table.Receive()), S_OK);
    ComPtr<IMoniker> name = FileMonikerFor("/cases/Plant.vxw");
    DWORD cookie = 0;
    ASSERT_EQ(table->Register(0, &object, name.Get(), &cookie), S_OK);
    EXPECT_EQ(object.references, 2u);

    ComPtr<IMoniker> otherCase = FileMonikerFor("/CASES/plant.VXW");
    EXPECT_EQ(table->IsRunning(otherCase.Get()), S_OK);
    EXPECT_EQ(table->IsRunning(FileMonikerFor("/cases/other.vxw").Get()), S_FALSE);
    ComPtr<IUnknown> found;
    ASSERT_EQ(table->GetObject(otherCase.Get(), found.Receive()), S_OK);
    EXPECT_EQ(found.Get(), static_cast<IUnknown*>(&object));
    // Drops the reference from GetObject, which would otherwise upset the final count.
    found.Reset();

    ComPtr<IEnumMoniker> entries;
    ASSERT_EQ(table->EnumRunning(entries.Receive()), S_OK);
    std::vector<std::string> names;
    // Fetching one entry at a time allows a null fetched count. The loop ends when Next no longer
    // returns S_OK.
    for (ComPtr<IMoniker> entry; entries->Next(1, entry.Receive(), nullptr) == S_OK;)
        names.push_back(DisplayName(entry.Get()));
    // The name keeps the spelling it was registered with, although lookups ignore case.
    EXPECT_EQ(names, std::vector<std::string>{"/cases/Plant.vxw"});

    // Registering the same name again succeeds with a notice and gives a second cookie, which
    // needs its own Revoke.
    DWORD second = 0;
    EXPECT_EQ(table->Register(0, &object, otherCase.Get(), &second), MK_S_MONIKERALREADYREGISTERED);
    EXPECT_EQ(table->Revoke(second), S_OK);
    EXPECT_EQ(table->Revoke(cookie), S_OK);
    // A cookie works only once.
    EXPECT_EQ(table->Revoke(cookie), E_INVALIDARG);
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(table->GetObject(name.Get(), found.Receive()), MK_E_UNAVAILABLE);
}

// The test writes no file at this path, so binding can succeed only through the running object
// table.
TEST_F(RunningObjectTableTest, FileMonikerBindsToTheRunningObjectFirst)
{
    CountingObject object;
    object.value = 4;
    std::string path = folder + "/running.vxw";
    ComPtr<IRunningObjectTable> table;
    GetRunningObjectTable(0, table.Receive());
    ComPtr<IMoniker> moniker = FileMonikerFor(path);
    DWORD cookie = 0;
    table->Register(0, &object, moniker.Get(), &cookie);
    ComPtr<IDispatch> bound;
    ASSERT_EQ(moniker->BindToObject(nullptr, nullptr, IID_IDispatch, bound.ReceiveVoid()), S_OK);
    EXPECT_EQ(bound.Get(), static_cast<IDispatch*>(&object));
    bound.Reset();
    table->Revoke(cookie);
    EXPECT_EQ(object.references, 1u);
}

// The class is found step by step: extension .qvt to ProgID, ProgID to CLSID, CLSID to the server
// module.
TEST_F(RunningObjectTableTest, FileMonikerLoadsThroughTheExtensionsClass)
{
    SetString(HKEY_CLASSES_ROOT, ".qvt", "", "QvTest.Document");
    SetString(HKEY_CLASSES_ROOT, "QvTest.Document\\CLSID", "", "{6A3B1C9E-2D4F-4E8A-9B1C-3D5E7F9A1B2C}");
    SetString(HKEY_CLASSES_ROOT, "CLSID\\{6A3B1C9E-2D4F-4E8A-9B1C-3D5E7F9A1B2C}\\LocalServer32", "",
              QV_TEST_SERVER_PATH);
    std::string path = folder + "/case.qvt";
    // The file must exist before binding, as a missing one gives MK_E_CANTOPENFILE.
    WriteText(path, "content");

    ComPtr<IUnknown> document;
    ASSERT_EQ(FileMonikerFor(path)->BindToObject(nullptr, nullptr, IID_IUnknown, document.ReceiveVoid()), S_OK);
    EXPECT_EQ(ValueOf(document.Get()), path) << "the document loaded the moniker's path";

    struct Case {
        std::string path;
        HRESULT expected;
    } failures[] = {
        {folder + "/absent.qvt", MK_E_CANTOPENFILE},
        {folder + "/unregistered.xyz", MK_E_CANTOPENFILE},
        {folder + "/noextension", MK_E_CANTOPENFILE},
        {folder + "/corrupt.qvt", E_FAIL},  // the class's own Load failure
    };
    // absent.qvt is left out on purpose. The other files exist, so the first two fail for want of
    // a class and the last one in the server's Load.
    for (const char* name : {"/unregistered.xyz", "/noextension", "/corrupt.qvt"}) WriteText(folder + name, "x");
    for (const Case& c : failures) {
        void* object = nullptr;
        EXPECT_EQ(FileMonikerFor(c.path)->BindToObject(nullptr, nullptr, IID_IUnknown, &object), c.expected) << c.path;
        EXPECT_EQ(object, nullptr);
    }
}
