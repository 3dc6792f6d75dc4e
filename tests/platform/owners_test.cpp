// The owner types of automation values: whatever route a value takes (moved,
// received over, detached and adopted back, stored into a caller's VARIANT),
// what it holds is freed or released exactly once. The references of a counting
// object show it for VARIANT and SAFEARRAY; AddressSanitizer shows it for BSTR.
#include <gtest/gtest.h>

#include <utility>

#include "counting_object.h"
#include "qv/platform/bstr.h"
#include "qv/platform/safe_array.h"
#include "qv/platform/variant.h"

namespace {

// A VT_DISPATCH value holding one reference of its own to `object`.
qv::Variant HoldingReference(CountingObject& object)
{
    VARIANT raw;
    VariantInit(&raw);
    raw.vt = VT_DISPATCH;
    raw.pdispVal = &object;
    object.AddRef();
    return qv::Variant::Adopt(raw);
}

// A one-element VT_DISPATCH array holding one reference of its own to `object`.
qv::SafeArray ArrayHolding(CountingObject& object)
{
    qv::SafeArray array = qv::SafeArray::Adopt(SafeArrayCreateVector(VT_DISPATCH, 0, 1));
    LONG index = 0;
    SafeArrayPutElement(array.Get(), &index, static_cast<IDispatch*>(&object));  // adds the reference
    return array;
}

TEST(Owners, AVariantReleasesWhatItHoldsOnceWhateverRouteItTakes)
{
    CountingObject object;
    {
        qv::Variant first = HoldingReference(object);
        qv::Variant second = std::move(first);
        EXPECT_EQ(first.Type(), VT_EMPTY);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
        qv::Variant third;
        third = std::move(second);
        EXPECT_EQ(object.references, 2u) << "moves hand the reference on";
        third = qv::Variant::Adopt(third.Detach());
        EXPECT_EQ(object.references, 2u);
        VARIANT* slot = third.Receive();
        EXPECT_EQ(object.references, 1u) << "Receive releases what was held";
        EXPECT_EQ(slot->vt, VT_EMPTY);
        third = HoldingReference(object);
        third = HoldingReference(object);  // assignment releases the old value
        EXPECT_EQ(object.references, 2u);
    }
    EXPECT_EQ(object.references, 1u);

    // Stored into a caller's VARIANT: the old value is cleared, the new one handed over.
    VARIANT caller;
    VariantInit(&caller);
    caller.vt = VT_DISPATCH;
    caller.pdispVal = &object;
    object.AddRef();
    qv::Variant::Store(caller, qv::Variant::FromI4(7));
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(caller.vt, VT_I4);
    EXPECT_EQ(caller.lVal, 7);
}

TEST(Owners, AVariantReadsItsValues)
{
    const qv::Variant text = qv::Variant::FromText("abc"), number = qv::Variant::FromI4(-3);
    const qv::Variant real = qv::Variant::FromR8(2.5), flag = qv::Variant::FromBool(true);
    EXPECT_TRUE(text.IsText());
    EXPECT_EQ(text.Text(), "abc");
    EXPECT_EQ(number.Text(), "") << "text of another type reads as empty";
    EXPECT_TRUE(number.IsI4());
    EXPECT_EQ(number.I4(), -3);
    EXPECT_TRUE(real.IsR8());
    EXPECT_EQ(real.R8(), 2.5);
    EXPECT_TRUE(flag.IsBool());
    EXPECT_EQ(flag.Get().boolVal, VARIANT_TRUE);
    EXPECT_TRUE(flag.Bool());
    const qv::Variant array = qv::Variant::FromArray(qv::SafeArray::Adopt(SafeArrayCreateVector(VT_R8, 1, 2)), VT_R8);
    EXPECT_EQ(array.Type(), VT_ARRAY | VT_R8);
    EXPECT_NE(array.Get().parray, nullptr);
    const qv::Variant none = qv::Variant::FromBstr(qv::Bstr());
    EXPECT_TRUE(none.IsText());
    EXPECT_EQ(none.Get().bstrVal, nullptr);
}

TEST(Owners, ASafeArrayIsDestroyedOnceWhateverRouteItTakes)
{
    CountingObject object;
    {
        qv::SafeArray first = ArrayHolding(object);
        ASSERT_TRUE(first);
        qv::SafeArray second = std::move(first);
        EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
        second = qv::SafeArray::Adopt(second.Detach());
        EXPECT_EQ(object.references, 2u);
        *second.Receive() = ArrayHolding(object).Detach();
        EXPECT_EQ(object.references, 2u) << "Receive destroyed the first array";
        qv::Variant holder = qv::Variant::FromArray(std::move(second), VT_DISPATCH);
        EXPECT_FALSE(second);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
        EXPECT_EQ(object.references, 2u);
    }
    EXPECT_EQ(object.references, 1u);
}

TEST(Owners, ABstrIsFreedOnceWhateverRouteItTakes)
{
    qv::Bstr first("text");
    qv::Bstr second = std::move(first);
    EXPECT_EQ(first.Get(), nullptr);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
    EXPECT_EQ(first.Text(), "");      // NOLINT(bugprone-use-after-move): a moved-from owner is empty
    second = qv::Bstr::Adopt(second.Detach());
    EXPECT_EQ(second.Text(), "text");
    *second.Receive() = SysAllocString(L"other");  // the first text is freed here
    EXPECT_EQ(second.Text(), "other");
    second = qv::Bstr("third");
    EXPECT_EQ(SysStringLen(second.Get()), 5u);
    BSTR* slot = second.InOut();
    EXPECT_EQ(*slot, second.Get()) << "InOut keeps what is held";
}

}  // namespace
