// VariantChangeType: the automation conversion rules as a table of cases, the
// conversions through an object's value property, and in-place conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "counting_object.h"
#include "qv/platform/com.h"
#include "qv/platform/system.h"
#include "support/variants.h"

namespace {

using qv::test::Text;

// Runs VariantChangeType over a table of inputs, then over the cases a table cannot hold: flags,
// conversion in place, by-reference sources and objects. Number and Text build the sources, and
// Show turns a VARIANT into tagged text, so one string comparison checks both the type and the
// value. Each test clears what it owns and leaves borrowed pointers alone.
VARIANT Number(VARTYPE vt, double x)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    switch (vt) {
        case VT_I2:
            v.iVal = static_cast<std::int16_t>(x);
            break;
        case VT_I4:
            v.lVal = static_cast<LONG>(x);
            break;
        case VT_R4:
            v.fltVal = static_cast<float>(x);
            break;
        case VT_R8:
            v.dblVal = x;
            break;
        case VT_BOOL:
            v.boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        default:
            break;
    }
    return v;
}

// The converted value as text, for one comparison per case.
std::string Show(const VARIANT& v)
{
    // The tag comes from vt, so a right number in the wrong type still fails: I2 7 and I4 7 give
    // different text.
    switch (v.vt) {
        case VT_EMPTY:
            return "empty";
        case VT_I2:
            return "I2 " + std::to_string(v.iVal);
        case VT_I4:
            return "I4 " + std::to_string(v.lVal);
        case VT_R4:
            return "R4 " + std::to_string(v.fltVal);
        case VT_R8:
            return "R8 " + std::to_string(v.dblVal);
        case VT_BOOL:
            return "BOOL " + std::to_string(v.boolVal);
        case VT_BSTR:
            return "BSTR '" + qv::sys::FromBstr(v.bstrVal) + "'";
        default:
            return "vt " + std::to_string(v.vt);
    }
}

// One table row. When result is a failure code, expected is not read and stays empty.
struct Conversion {
    VARIANT from;
    VARTYPE to;
    HRESULT result;
    std::string expected;  // Show() of the result when it succeeds
};

}  // namespace

TEST(VariantChangeType, ConversionTable)
{
    // The range check applies to the rounded value: 2147483647.4 is above the LONG maximum as it
    // stands, but rounds to 2147483647 and is accepted, while 2147483648.0 overflows. Text follows
    // the same rounding, so "2.5" gives 2. Text that is no number is a type mismatch, whereas a
    // number too large for the target, such as "40000" for VT_I2, is an overflow.
    const Conversion cases[] = {
        // Rounding half to even, and range checks.
        {Number(VT_R8, 2.5), VT_I4, S_OK, "I4 2"},
        {Number(VT_R8, 3.5), VT_I4, S_OK, "I4 4"},
        {Number(VT_R8, -2.5), VT_I4, S_OK, "I4 -2"},
        {Number(VT_R8, 2.6), VT_I4, S_OK, "I4 3"},
        {Number(VT_R8, 2147483647.4), VT_I4, S_OK, "I4 2147483647"},
        {Number(VT_R8, 2147483648.0), VT_I4, DISP_E_OVERFLOW, ""},
        {Number(VT_R8, NAN), VT_I4, DISP_E_OVERFLOW, ""},
        {Number(VT_I4, 32768), VT_I2, DISP_E_OVERFLOW, ""},
        {Number(VT_I4, -32768), VT_I2, S_OK, "I2 -32768"},
        {Number(VT_R8, 1e39), VT_R4, DISP_E_OVERFLOW, ""},
        {Number(VT_R4, 0.5), VT_R8, S_OK, "R8 0.500000"},
        // Booleans: true is -1, any non-zero number is true.
        {Number(VT_BOOL, 1), VT_I4, S_OK, "I4 -1"},
        {Number(VT_R8, 0.1), VT_BOOL, S_OK, "BOOL -1"},
        {Number(VT_I2, 0), VT_BOOL, S_OK, "BOOL 0"},
        {Number(VT_BOOL, 1), VT_BSTR, S_OK, "BSTR '-1'"},
        // Numbers to text in the C locale.
        {Number(VT_R8, 1.5), VT_BSTR, S_OK, "BSTR '1.5'"},
        {Number(VT_R8, 1e35), VT_BSTR, S_OK, "BSTR '1E+35'"},
        {Number(VT_R8, 0.1), VT_BSTR, S_OK, "BSTR '0.1'"},
        {Number(VT_R8, -273.15), VT_BSTR, S_OK, "BSTR '-273.15'"},
        {Number(VT_I4, -42), VT_BSTR, S_OK, "BSTR '-42'"},
        // Text to numbers.
        {Text(" 12.5 "), VT_R8, S_OK, "R8 12.500000"},
        {Text("1E+35"), VT_R8, S_OK, "R8 " + std::to_string(1e35)},
        {Text("+7"), VT_I4, S_OK, "I4 7"},
        {Text("2.5"), VT_I4, S_OK, "I4 2"},
        {Text("1e400"), VT_R8, DISP_E_OVERFLOW, ""},
        {Text("40000"), VT_I2, DISP_E_OVERFLOW, ""},
        {Text("12,5"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Text("abc"), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {Text(""), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Text("inf"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        {Text("True"), VT_BOOL, S_OK, "BOOL -1"},
        {Text("false"), VT_BOOL, S_OK, "BOOL 0"},
        {Text("3"), VT_BOOL, S_OK, "BOOL -1"},
        // Empty and null.
        {Number(VT_EMPTY, 0), VT_R8, S_OK, "R8 0.000000"},
        {Number(VT_EMPTY, 0), VT_BSTR, S_OK, "BSTR ''"},
        {Number(VT_NULL, 0), VT_I4, DISP_E_TYPEMISMATCH, ""},
        {Number(VT_R8, 1), VT_EMPTY, S_OK, "empty"},
        // Types that do not convert.
        {Number(VT_R8, 1), VT_DISPATCH, DISP_E_TYPEMISMATCH, ""},
        {Number(VT_R8, 1), VT_R8 | VT_BYREF, DISP_E_BADVARTYPE, ""},
    };
    for (const Conversion& c : cases) {
        // This is a plain struct copy, so a text source shares its BSTR with the table row.
        // Clearing from at the end of the pass frees that string, which means a row can be used
        // only once.
        VARIANT from = c.from, to;
        VariantInit(&to);
        // The label is built before the conversion, so a failure message shows the input as it was
        // given.
        std::string label = Show(from) + " -> vt " + std::to_string(c.to);
        HRESULT hr = VariantChangeType(&to, &from, 0, c.to);
        EXPECT_EQ(hr, c.result) << label;
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(Show(to), c.expected) << label;
        } else {
            // VariantInit left the destination at VT_EMPTY, so any other type here means the
            // failed call wrote to it.
            EXPECT_EQ(to.vt, VT_EMPTY) << label << ": a failed conversion leaves the destination alone";
        }
        VariantClear(&to);
        VariantClear(&from);
    }
}

TEST(VariantChangeType, AlphaBoolWritesWords)
{
    // Without the flag the same source gives '-1', as the table above shows.
    VARIANT from = Number(VT_BOOL, 1), to;
    VariantInit(&to);
    ASSERT_EQ(VariantChangeType(&to, &from, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    EXPECT_EQ(Show(to), "BSTR 'True'");
    VariantClear(&to);
}

TEST(VariantChangeType, InPlaceReplacesTheSource)
{
    // The string held by v has to be freed by the conversion itself, because the result overwrites
    // the pointer to it. Afterwards v holds a plain number and needs no VariantClear.
    VARIANT v = Text("42");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(Show(v), "I4 42");
    // A failed conversion in place keeps the value.
    VARIANT t = Text("x");
    // The result must be known to be good before the old value is dropped, or the caller would
    // lose the text on a failure.
    EXPECT_EQ(VariantChangeType(&t, &t, 0, VT_R8), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Show(t), "BSTR 'x'");
    VariantClear(&t);
}

TEST(VariantChangeType, ByRefSourceIsReadNotChanged)
{
    double number = 3.0;
    VARIANT ref, to;
    VariantInit(&to);
    // Only the type and the pointer are set. The VARIANT borrows number from the stack, so it is
    // never cleared.
    ref.vt = VT_R8 | VT_BYREF;
    ref.pdblVal = &number;
    ASSERT_EQ(VariantChangeType(&to, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Show(to), "BSTR '3'");
    EXPECT_EQ(number, 3.0);
    VariantClear(&to);
}

TEST(VariantChangeType, ObjectsConvertThroughTheirValue)
{
    CountingObject object;
    object.value = 7.25;
    VARIANT from, to;
    VariantInit(&to);
    from.vt = VT_DISPATCH;
    // The pointer is stored without AddRef, so from only borrows the object and must not be
    // cleared; the object's own count of 1 stays as it is.
    from.pdispVal = &object;

    ASSERT_EQ(VariantChangeType(&to, &from, 0, VT_R8), S_OK);
    EXPECT_EQ(to.dblVal, 7.25);
    EXPECT_EQ(object.lastDispid, DISPID_VALUE);
    EXPECT_EQ(object.lastFlags, DISPATCH_PROPERTYGET);
    // With VARIANT_NOVALUEPROP the value property may not be read, so an object has no way to
    // become a number.
    EXPECT_EQ(VariantChangeType(&to, &from, VARIANT_NOVALUEPROP, VT_R8), DISP_E_TYPEMISMATCH);

    // Asking for VT_UNKNOWN passes on the object itself, not its value. The destination then owns
    // a reference: 1 at the start plus 1 for to makes 2, and clearing to brings it back to 1.
    ASSERT_EQ(VariantChangeType(&to, &from, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(to.punkVal, static_cast<IUnknown*>(&object));
    EXPECT_EQ(object.references, 2u);
    VariantClear(&to);
    EXPECT_EQ(object.references, 1u);
}
