// BSTR and VARIANT lifetime: lengths and prefixes, what Clear frees and
// releases, deep copies, and dereferencing VT_BYREF values.
#include <gtest/gtest.h>

#include <cstring>

#include "counting_object.h"
#include "qv/platform/com.h"
#include "qv/platform/system.h"

// Checks who owns what in BSTR and VARIANT values: allocation and length prefixes first, then
// clearing, copying and dereferencing. CountingObject starts with one reference and lives on the
// stack, so the tests follow ownership by reading its count after each step. Strings and arrays
// are checked by comparing pointers and contents instead.
TEST(Bstr, LengthPrefixAndNull)
{
    BSTR text = SysAllocString(L"abc");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(SysStringByteLen(text), 3 * sizeof(OLECHAR));
    std::uint32_t prefix;
    // The four bytes before the text hold its length in bytes, without the terminator. They are
    // copied out with memcpy, which avoids reading them through a pointer of another type.
    std::memcpy(&prefix, reinterpret_cast<char*>(text) - 4, 4);
    EXPECT_EQ(prefix, 3 * sizeof(OLECHAR));
    EXPECT_EQ(text[3], L'\0');
    SysFreeString(text);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(qv::sys::FromBstr(nullptr), "");
    SysFreeString(nullptr);

    // Embedded nulls are part of the length; a null source gives zeroed text.
    BSTR embedded = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(SysStringLen(embedded), 3u);
    EXPECT_EQ(embedded[2], L'b');
    SysFreeString(embedded);
    BSTR blank = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(SysStringLen(blank), 2u);
    EXPECT_EQ(blank[0], L'\0');
    SysFreeString(blank);

    // Three bytes are not a whole number of OLECHARs, so the length has to be kept in bytes to
    // survive.
    BSTR bytes = SysAllocStringByteLen("xyz", 3);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(std::memcmp(bytes, "xyz", 3), 0);
    SysFreeString(bytes);
}

TEST(Bstr, NarrowRoundTripKeepsUtf8)
{
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the C
    // after \xB0 would become part of the escape.
    const std::string text = "T\xC2\xB0"
                             "C \xE2\x82\xAC";  // "T°C €"
    BSTR bstr = qv::sys::ToBstr(text);
    // Five characters from eight bytes: the degree sign takes two and the euro sign three.
    EXPECT_EQ(SysStringLen(bstr), 5u);
    EXPECT_EQ(qv::sys::FromBstr(bstr), text);
    SysFreeString(bstr);
    // Empty text is a real allocation of length 0, unlike the null that SysAllocString gives for a
    // null source.
    BSTR empty = qv::sys::ToBstr("");
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(Variant, ClearReleasesOwnedValuesButNotByRefTargets)
{
    CountingObject object;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = &object;
    // This reference belongs to v, and VariantClear gives it back: 1, 2, then 1 again.
    object.AddRef();
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(v.vt, VT_EMPTY);

    // A by-reference VARIANT owns nothing.
    IDispatch* slot = &object;
    v.vt = VT_DISPATCH | VT_BYREF;
    v.ppdispVal = &slot;
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(slot, &object);

    v.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, ClearRefusesALockedArray)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreateVector(VT_R8, 1, 3);
    void* data = nullptr;
    SafeArrayAccessData(v.parray, &data);
    // While the data is accessed the array is locked, and clearing must fail without touching v;
    // otherwise data would point to freed memory. After the unaccess the same call succeeds.
    EXPECT_EQ(VariantClear(&v), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_R8);
    SafeArrayUnaccessData(v.parray);
    EXPECT_EQ(VariantClear(&v), S_OK);
}

TEST(Variant, CopyIsDeep)
{
    CountingObject object;
    VARIANT source, copy;
    VariantInit(&source);
    VariantInit(&copy);

    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(L"text");
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(qv::sys::FromBstr(copy.bstrVal), "text");
    // The source can go first because the copy has its own string.
    VariantClear(&source);

    // Copying over a held value clears it first.
    source.vt = VT_UNKNOWN;
    source.punkVal = &object;
    object.AddRef();
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    // One reference for the object itself, one for source and one for copy.
    EXPECT_EQ(object.references, 3u);
    // Copying onto itself must change nothing. Clearing the destination first would release the
    // very value about to be copied.
    EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);
    EXPECT_EQ(object.references, 3u);
    VariantClear(&copy);
    VariantClear(&source);
    EXPECT_EQ(object.references, 1u);

    source.vt = VT_ARRAY | VT_BSTR;
    source.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    BSTR element = SysAllocString(L"e");
    SafeArrayPutElement(source.parray, &index, element);
    // The array stores its own copy of the string, so the caller still frees element.
    // SafeArrayGetElement likewise returns a copy, which is why got is freed below.
    SysFreeString(element);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.parray, source.parray);
    BSTR got = nullptr;
    SafeArrayGetElement(copy.parray, &index, &got);
    EXPECT_EQ(qv::sys::FromBstr(got), "e");
    SysFreeString(got);
    VariantClear(&copy);
    VariantClear(&source);
}

TEST(Variant, CopyIndDereferences)
{
    double number = 2.5;
    BSTR text = SysAllocString(L"by ref");
    CountingObject object;
    IDispatch* dispatch = &object;
    VARIANT inner;
    inner.vt = VT_I4;
    inner.lVal = 7;

    struct Case {
        VARTYPE vt;
        void* target;
        VARTYPE expected;
    } cases[] = {
        {VT_R8 | VT_BYREF, &number, VT_R8},
        {VT_BSTR | VT_BYREF, &text, VT_BSTR},
        {VT_DISPATCH | VT_BYREF, &dispatch, VT_DISPATCH},
        {VT_VARIANT | VT_BYREF, &inner, VT_I4},
    };
    for (const Case& c : cases) {
        VARIANT ref, out;
        VariantInit(&ref);
        VariantInit(&out);
        ref.vt = c.vt;
        ref.byref = c.target;
        // Each row points at a local variable. The copy drops VT_BYREF and owns its value, so out
        // is cleared on every pass while the locals stay valid.
        ASSERT_EQ(VariantCopyInd(&out, &ref), S_OK) << c.vt;
        EXPECT_EQ(out.vt, c.expected);
        VariantClear(&out);
    }
    // The dispatch row added a reference for out and clearing released it.
    EXPECT_EQ(object.references, 1u);

    // In place: the VARIANT becomes an owned copy, the target stays.
    VARIANT ref;
    ref.vt = VT_BSTR | VT_BYREF;
    ref.pbstrVal = &text;
    ASSERT_EQ(VariantCopyInd(&ref, &ref), S_OK);
    EXPECT_EQ(ref.vt, VT_BSTR);
    EXPECT_NE(ref.bstrVal, text);
    EXPECT_EQ(qv::sys::FromBstr(ref.bstrVal), "by ref");
    VariantClear(&ref);
    // ref owned a separate copy, so text still has to be freed here.
    SysFreeString(text);

    VARIANT nested, out;
    VariantInit(&out);
    nested.vt = VT_VARIANT | VT_BYREF;
    nested.pvarVal = &ref;
    ref.vt = VT_R8 | VT_BYREF;
    ref.pdblVal = &number;
    // Only one level is followed: a reference to a VARIANT that is itself by reference is refused.
    EXPECT_EQ(VariantCopyInd(&out, &nested), E_INVALIDARG);
}
