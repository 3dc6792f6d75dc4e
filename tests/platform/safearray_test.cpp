// SAFEARRAY: bounds and index order, element copies and ownership, locks and
// bad arguments.
#include <gtest/gtest.h>

#include "counting_object.h"
#include "qv/platform/com.h"
#include "qv/platform/system.h"

// Indices run from the lower bound to lower bound + count - 1, here 1 to 3. The element calls take
// such indices, while the raw data pointer counts from zero.
TEST(SafeArray, VectorWithAnyLowerBound)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, 3);
    ASSERT_NE(array, nullptr);
    LONG low = 0, high = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 3);
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
    EXPECT_EQ(vt, VT_R8);
    EXPECT_EQ(SafeArrayGetElemsize(array), 8u);

    for (LONG i = 1; i <= 3; ++i) {
        double x = i * 1.5;
        ASSERT_EQ(SafeArrayPutElement(array, &i, &x), S_OK);
    }
    double* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    // Index 1 lies at data[0] and index 3 at data[2], which holds 3 * 1.5 = 4.5.
    EXPECT_EQ(data[0], 1.5);
    EXPECT_EQ(data[2], 4.5);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);

    // These are the nearest indices outside 1 to 3 on either side. Index 0 would be accepted if
    // the lower bound were ignored.
    for (LONG bad : {0, 4}) {
        double x = 0;
        EXPECT_EQ(SafeArrayGetElement(array, &bad, &x), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayPutElement(array, &bad, &x), DISP_E_BADINDEX);
    }
    // Dimensions are numbered from 1 and a vector has just one, so asking for the second is a bad
    // index.
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &low), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);

    SAFEARRAY* negative = SafeArrayCreateVector(VT_I4, -5, 2);
    // With lower bound -5 and two elements the valid indices are -5 and -4, so this is the last
    // one.
    LONG index = -4;
    LONG value = 9;
    EXPECT_EQ(SafeArrayPutElement(negative, &index, &value), S_OK);
    value = 0;
    EXPECT_EQ(SafeArrayGetElement(negative, &index, &value), S_OK);
    EXPECT_EQ(value, 9);
    SafeArrayDestroy(negative);
}

TEST(SafeArray, TwoDimensionsIndexRightMostFirst)
{
    // 2 rows (lower bound 1) by 3 columns (lower bound 0).
    SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 0}};
    // Each bound gives the element count first and the lower bound second. The upper bounds are 1
    // + 2 - 1 = 2 for the rows and 0 + 3 - 1 = 2 for the columns.
    SAFEARRAY* array = SafeArrayCreate(VT_INT, 2, bounds);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    LONG high = 0;
    SafeArrayGetUBound(array, 1, &high);
    EXPECT_EQ(high, 2);
    SafeArrayGetUBound(array, 2, &high);
    EXPECT_EQ(high, 2);
    // rgIndices[0] is the right-most dimension, which varies fastest in memory.
    LONG at[2] = {2, 1};  // column 2, row 1
    INT value = 5;
    ASSERT_EQ(SafeArrayPutElement(array, at, &value), S_OK);
    INT* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    // Column 2 of the first row lies at (2 - 0) + (1 - 1) * 3 = 2.
    EXPECT_EQ(data[2], 5);
    SafeArrayUnaccessData(array);
    // Column 3 is one past the end while row 1 is valid, so each index has to be checked against
    // its own dimension.
    LONG outside[2] = {3, 1};
    EXPECT_EQ(SafeArrayPutElement(array, outside, &value), DISP_E_BADINDEX);
    SafeArrayDestroy(array);
}

TEST(SafeArray, ElementsAreCopiedAndOwned)
{
    // The object lives on the stack with one reference of its own. Each part of the test must
    // bring the count back to 1, which shows that the arrays gave up what they took.
    CountingObject object;
    SAFEARRAY* objects = SafeArrayCreateVector(VT_DISPATCH, 0, 2);
    LONG i = 0;
    // For interface pointers and BSTRs the pointer itself is passed, not its address. Numbers and
    // VARIANTs are passed by address.
    ASSERT_EQ(SafeArrayPutElement(objects, &i, static_cast<IDispatch*>(&object)), S_OK);
    EXPECT_EQ(object.references, 2u);
    IDispatch* got = nullptr;
    // The element comes back with a reference of its own, which the caller must release.
    ASSERT_EQ(SafeArrayGetElement(objects, &i, &got), S_OK);
    EXPECT_EQ(object.references, 3u);
    got->Release();
    // Replacing an element releases the old one; destroying releases the rest.
    ASSERT_EQ(SafeArrayPutElement(objects, &i, nullptr), S_OK);
    EXPECT_EQ(object.references, 1u);
    SafeArrayPutElement(objects, &i, static_cast<IDispatch*>(&object));
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(objects, &copy), S_OK);
    // One reference each for the object itself, the array and its copy.
    EXPECT_EQ(object.references, 3u);
    SafeArrayDestroy(copy);
    SafeArrayDestroy(objects);
    EXPECT_EQ(object.references, 1u);

    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 1, 1);
    BSTR text = SysAllocString(L"first");
    // This vector starts at 1, so index 0 from above would be refused.
    i = 1;
    ASSERT_EQ(SafeArrayPutElement(texts, &i, text), S_OK);
    SysFreeString(text);  // the array holds a copy
    BSTR read = nullptr;
    ASSERT_EQ(SafeArrayGetElement(texts, &i, &read), S_OK);
    EXPECT_EQ(qv::sys::FromBstr(read), "first");
    // Putting the element's own text back must not free it first.
    ASSERT_EQ(SafeArrayPutElement(texts, &i, static_cast<BSTR*>(texts->pvData)[0]), S_OK);
    EXPECT_EQ(qv::sys::FromBstr(static_cast<BSTR*>(texts->pvData)[0]), "first");
    SysFreeString(read);
    SafeArrayDestroy(texts);

    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    VARIANT v;
    v.vt = VT_UNKNOWN;
    // The pointer is borrowed without AddRef, so v must not be cleared. The array takes its own
    // reference when it copies the VARIANT, and so does out below.
    v.punkVal = &object;
    i = 0;
    ASSERT_EQ(SafeArrayPutElement(variants, &i, &v), S_OK);
    EXPECT_EQ(object.references, 2u);
    VARIANT out;
    ASSERT_EQ(SafeArrayGetElement(variants, &i, &out), S_OK);
    EXPECT_EQ(object.references, 3u);
    VariantClear(&out);
    SafeArrayDestroy(variants);
    EXPECT_EQ(object.references, 1u);
}

TEST(SafeArray, LocksAndBadArguments)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 1);
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    SafeArrayAccessData(array, &data);
    // Locks are counted, so two accesses need two releases before the array can be destroyed.
    EXPECT_EQ(array->cLocks, 2u);
    // A refused destroy must leave the array intact, since the calls below go on using it.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    SafeArrayUnaccessData(array);
    SafeArrayUnaccessData(array);
    // One release more than there were accesses is an error and must not push the count below
    // zero.
    EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);

    LONG i = 0, low = 0;
    double x = 0;
    VARTYPE vt;
    EXPECT_EQ(SafeArrayGetElement(nullptr, &i, &x), E_INVALIDARG);
    EXPECT_EQ(SafeArrayPutElement(nullptr, &i, &x), E_INVALIDARG);
    EXPECT_EQ(SafeArrayGetLBound(nullptr, 1, &low), E_INVALIDARG);
    EXPECT_EQ(SafeArrayAccessData(nullptr, &data), E_INVALIDARG);
    EXPECT_EQ(SafeArrayGetVartype(nullptr, &vt), E_INVALIDARG);
    EXPECT_EQ(SafeArrayCopy(nullptr, nullptr), E_INVALIDARG);
    // VT_EMPTY describes no element that could be stored, and an array needs at least one
    // dimension. Both calls return null instead of an array.
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_R8, 0, nullptr), nullptr);

    SAFEARRAY* empty = SafeArrayCreateVector(VT_R8, 1, 0);
    ASSERT_NE(empty, nullptr);
    LONG high = 99;
    // An array without elements is valid. Its upper bound is 1 + 0 - 1 = 0, below the lower bound,
    // so a loop from one to the other does nothing. The starting 99 shows that the call wrote the
    // result.
    SafeArrayGetUBound(empty, 1, &high);
    EXPECT_EQ(high, 0);
    SafeArrayDestroy(empty);
}
