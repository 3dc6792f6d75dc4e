// The session without a case: the selective-extraction setters, the connection
// guard, aggregation and the release of an object that never opened a case.
#include <functional>

#include "qv/platform/bstr.h"
#include "qv/platform/safe_array.h"
#include "qv/platform/variant.h"
#include "qv/server/com_server.h"
#include "server_test_support.h"
#include "session/settings.h"

namespace qv::test {
namespace {

using Session = ServerTest;

// Builds a one-dimensional BSTR array with lower bound 0; the returned wrapper owns it.
SafeArray TextArray(std::initializer_list<const char*> texts)
{
    SafeArray array = SafeArray::Adopt(SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size())));
    LONG i = 0;
    for (const char* text : texts) {
        SafeArrayPutElement(array.Get(), &i, Bstr(text).Get());  // stores a copy
        ++i;
    }
    return array;
}

// Returns the keys in the order ForEach visits them, so comparisons with the result also check
// that order.
std::vector<std::string> Keys(const NameMap& map)
{
    std::vector<std::string> keys;
    map.ForEach([&](const std::string& key, const std::string&) { keys.push_back(key); });
    return keys;
}

TEST_F(Session, IdListsTakeTextsOnlyAndKeepOneEntryPerId)
{
    NameMap list;
    // A number and a null pointer are both refused, and neither may leave an entry behind.
    EXPECT_EQ(server::AddIdsFromVariant(list, &Variant::FromI4(3).Get(), "setExtractedBlock", "vBlkID"), E_INVALIDARG);
    EXPECT_EQ(server::AddIdsFromVariant(list, nullptr, "setExtractedBlock", "vBlkID"), E_INVALIDARG);
    EXPECT_TRUE(list.Empty());

    // "B1" occurs twice among the three texts but is kept once, so this call adds two entries and
    // the reference below a third.
    const Variant ids = Variant::FromArray(TextArray({"B1", "H1.B2", "B1"}), VT_BSTR);
    EXPECT_EQ(server::AddIdsFromVariant(list, &ids.Get(), "setExtractedBlock", "vBlkID"), S_OK);
    // A text by reference, as script clients pass a variable.
    Bstr text("B3");
    VARIANT reference;
    VariantInit(&reference);
    // The variant only points at the string inside `text`, which remains the owner; it must not be
    // cleared, and `text` must outlive the call.
    reference.vt = VT_BYREF | VT_BSTR;
    reference.pbstrVal = text.InOut();
    EXPECT_EQ(server::AddIdsFromVariant(list, &reference, "setExtractedBlock", "vBlkID"), S_OK);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"B1", "H1.B2", "B3"}));
}

TEST_F(Session, SettersNeedNoConnection)
{
    object = NewQueryVireo();
    Variant ids = Variant::FromArray(TextArray({"B1", "B2", "B3"}), VT_BSTR);
    EXPECT_EQ(object->setExtractedBlock(ids.InOut()), S_OK);
    EXPECT_EQ(object->setHierList(ids.InOut()), S_OK);
    // The same variant now holds a number, which both list setters must refuse even though they
    // accepted an array before.
    ids = Variant::FromI4(0);
    EXPECT_EQ(object->setExtractedBlock(ids.InOut()), E_INVALIDARG);
    EXPECT_EQ(object->setHierList(ids.InOut()), E_INVALIDARG);
    EXPECT_EQ(object->setExtractedBlockWithBstr(Bstr("B4").Get()), S_OK);
    // All four setters have run, in the order written, before the loop checks the first result.
    for (HRESULT hr : {object->setBypassHier(1), object->setRefreshPass(1), object->setFromTarsel(1),
                       object->SetAlwaysGenerateVXPDF(1)})
        EXPECT_EQ(hr, S_OK);
    Bstr path;
    // Before a case is open the path is an empty text with S_OK, not a failure; only a null result
    // pointer is an error.
    EXPECT_EQ(object->GetVXPDFpath(path.Receive()), S_OK);
    EXPECT_EQ(path.Text(), "");
    EXPECT_EQ(object->GetVXPDFpath(nullptr), E_POINTER);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Session, GuardedMethodsShowTheMessageOnceAndFail)
{
    object = NewQueryVireo();
    LONG points = 0;
    SAFEARRAY *total = nullptr, *liquid = nullptr, *vapour = nullptr;
    qvarnex::IQueryVireo* q = object.Get();
    // Writable arrays, because a string literal cannot be passed as a non-const char pointer.
    char list[] = "B1", comma[] = ",", kind[] = "Block";
    // Some arguments are null on purpose or by convenience of the call, yet E_FAIL is expected
    // throughout: the connection guard has to answer first.
    const std::pair<const char*, std::function<HRESULT()>> calls[] = {
        {"GetFlowSheetData", [&] { return q->GetFlowSheetData(); }},
        {"HighLightObject", [&] { return q->HighLightObject(list, comma, kind); }},
        {"ClearHighLight", [&] { return q->ClearHighLight(); }},
        {"GetHCurveEnthalpy",
         [&] { return q->GetHCurveEnthalpy(nullptr, 1, 1, 0, 1, &points, &total, &liquid, &vapour); }},
        {"GetHCurveProperty", [&] { return q->GetHCurveProperty(nullptr, 1, 1, 0, 1, nullptr, &points, &total); }},
    };
    for (const auto& [name, call] : calls) {
        // Emptied before each call, so a size of 1 below means one box for this method and not a
        // sum over the earlier ones. No answer is scripted, so each box gets OK.
        dialogs.shown.clear();
        EXPECT_EQ(call(), E_FAIL) << name;
        ASSERT_EQ(dialogs.shown.size(), 1u) << name;
        EXPECT_EQ(dialogs.shown[0].text, "Connection to QueryVireo is not available.!");
        EXPECT_EQ(dialogs.shown[0].buttons, sys::MessageButtons::Ok);
    }
}

TEST_F(Session, ReleasingAnUnopenedObjectLeavesNothingLoaded)
{
    // An earlier test in this process may have loaded the library already, so the state is
    // compared with the one before instead of expecting it to be absent.
    const bool loadedBefore = sys::FindLoadedModule("tarselintpropcomp.dll") != nullptr;
    object = NewQueryVireo();
    // Closing and ending succeed with nothing open, while PutVisible fails, and none of the three
    // may show a message box.
    EXPECT_EQ(object->CallVXClose(), S_OK);
    EXPECT_EQ(object->EndVXCase(0), S_OK);
    EXPECT_EQ(object->PutVisible(1), E_FAIL);
    EXPECT_TRUE(dialogs.shown.empty());
    object.Reset();
    EXPECT_EQ(sys::FindLoadedModule("tarselintpropcomp.dll") != nullptr, loadedBefore);
    EXPECT_TRUE(server::CanUnload());
}

// A minimal controlling object that counts the references given to it.
struct Outer final : IUnknown {
    // Refuses every request, even one with a null result pointer, which makes its answer
    // recognisable in the aggregation test.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    // Only counts and never deletes, since the object lives on the test's stack; the count starts
    // at 1 for that owner.
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 1;
};

TEST_F(Session, AggregatedObjectDelegatesToItsOuterObject)
{
    Outer outer;
    ComPtr<IUnknown> refused;
    // COM lets an aggregated object be created only through IUnknown, so asking for another
    // interface at creation is refused.
    EXPECT_EQ(server::CreateQueryVireo(&outer, qvarnex::IID_IQueryVireo, refused.ReceiveVoid()), CLASS_E_NOAGGREGATION);
    IUnknown* inner = nullptr;
    ASSERT_EQ(server::CreateQueryVireo(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    qvarnex::IQueryVireo* aggregated = nullptr;
    ASSERT_EQ(inner->QueryInterface(qvarnex::IID_IQueryVireo, reinterpret_cast<void**>(&aggregated)), S_OK);
    // The interface handed out counts on the outer object, taking it from 1 to 2; releasing it
    // brings the count back to 1.
    EXPECT_EQ(outer.references, 2u);
    EXPECT_EQ(aggregated->QueryInterface(qvarnex::IID_IQueryVireo, nullptr), E_NOINTERFACE)
        << "the aggregated object asks its outer object";
    aggregated->Release();
    EXPECT_EQ(outer.references, 1u);
    // The inner IUnknown keeps a count of its own, apart from the outer one, so this last release
    // reaches 0 and ends the object.
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_TRUE(server::CanUnload());
}

}  // namespace
}  // namespace qv::test
