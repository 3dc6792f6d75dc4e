// Code-page conversions and the GUID text form.
#include <gtest/gtest.h>

#include <string>

#include "qv/platform/com.h"

// Checks UTF-8 to wide text and back, then the braced GUID text form, through the Win32-style
// calls. Each test pins the buffer sizes along with the text: a size query, an exact fit and a
// buffer one element short. Malformed input must give U+FFFD in the first test and
// CO_E_CLASSSTRING in the second.
TEST(CodePages, Utf8BothWaysWithTheSizeRules)
{
    const char* text = "a\xC3\xA9\xF0\x9F\x98\x80";  // "aé😀"
    for (UINT codePage : {UINT{CP_ACP}, UINT{CP_UTF8}}) {
        // Seven bytes decode to three characters, and length -1 adds the null: 4.
        EXPECT_EQ(MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0), 4);  // with the null
        wchar_t wide[4];
        ASSERT_EQ(MultiByteToWideChar(codePage, 0, text, -1, wide, 4), 4);
        EXPECT_EQ(wide[1], L'\u00E9');
        EXPECT_EQ(wide[2], static_cast<wchar_t>(0x1F600));
        EXPECT_EQ(MultiByteToWideChar(codePage, 0, text, -1, wide, 3), 0) << "short buffer";
        char back[16];
        int size = WideCharToMultiByte(codePage, 0, wide, 3, back, sizeof back, nullptr, nullptr);
        EXPECT_EQ(std::string(back, static_cast<std::size_t>(size)), std::string(text));
    }
    wchar_t replaced[4];
    // C3 needs a continuation byte; "(" is none, so only C3 is replaced and "(" survives.
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "x\xC3(", 3, replaced, 4), 3);
    EXPECT_EQ(replaced[1], L'\uFFFD');
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "x", 1, replaced, 4), 0) << "unknown code page";
    BOOL usedDefault;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"x", 1, nullptr, 0, nullptr, &usedDefault), 0);
}

TEST(Guid, TextRoundTrip)
{
    const GUID guid = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    wchar_t text[39];
    // The text takes 38 characters plus the null, so 38 is one short.
    EXPECT_EQ(StringFromGUID2(guid, text, 38), 0);
    ASSERT_EQ(StringFromGUID2(guid, text, 39), 39);
    EXPECT_EQ(std::wstring(text), L"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    GUID parsed;
    ASSERT_EQ(CLSIDFromString(L"{12345678-9abc-def0-0123-456789abcdef}", &parsed), S_OK);
    EXPECT_EQ(parsed, guid);
    for (const wchar_t* bad : {L"{12345678-9ABC-DEF0-0123-456789ABCDE}", L"{12345678-9ABC-DEF0-0123_456789ABCDEF}",
                               L"{12345678-9ABC-DEF0-0123-456789ABCDEG}", L"{12345678-9ABC-DEF0-0123-456789ABCDEF}x"})
        EXPECT_EQ(CLSIDFromString(bad, &parsed), CO_E_CLASSSTRING) << bad;
    // The comma operator fills text before the string is built from it.
    EXPECT_EQ(std::wstring(L"{00020400-0000-0000-C000-000000000046}"),
              (StringFromGUID2(IID_IDispatch, text, 39), std::wstring(text)));
}
