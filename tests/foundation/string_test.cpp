// string_test.cpp - the String value: number forms, appending, null texts,
// comparisons and buffer reuse.

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/String.h"
#include "platform/win32/win32.h"

namespace {

TEST(String, NullTextsMeanNoText) {
    // The cast gives the null the type of a text pointer, so construction goes through the text
    // form. The result is an empty String with a real buffer: CStr can be handed to C functions
    // without a null check.
    String s(static_cast<const char*>(nullptr));
    EXPECT_EQ(s.Length(), 0u);
    ASSERT_NE(s.CStr(), nullptr);
    EXPECT_STREQ(s.CStr(), "");

    String t("abc");
    // Assigning null keeps the old text instead of emptying it, and appending null or a '\0' adds
    // nothing. The final length of 3 shows that no terminator was counted as a character.
    t = static_cast<const char*>(nullptr);
    t.Append(static_cast<const char*>(nullptr));
    t.Append('\0');
    EXPECT_STREQ(t.CStr(), "abc");
    EXPECT_EQ(t.Length(), 3u);
}

TEST(String, NumberForms) {
    // Read as a signed 32-bit value, 0x8876086C is 2289436780 - 4294967296 = -2005530516, the
    // number expected at the end of the test.
    const HRESULT invalidCall = static_cast<HRESULT>(0x8876086C);  // D3DERR_INVALIDCALL
    struct Case {
        const char* expected;
        // The argument's type picks the += overload, hence the casts in the table. The lowest int
        // is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus
        // applies.
        void (*append)(String&);
    } cases[] = {
        {"-5", [](String& s) { s += -5; }},
        {"4294967295", [](String& s) { s += 4294967295u; }},
        {"-32768", [](String& s) { s += static_cast<short>(-32768); }},
        {"65535", [](String& s) { s += static_cast<unsigned short>(65535); }},
        {"1.500000", [](String& s) { s += 1.5f; }},
        {"-2147483648", [](String& s) { s += static_cast<int>(-2147483647 - 1); }},
        {"4294967295", [](String& s) { s += static_cast<unsigned long>(4294967295u); }},
    };
    for (const Case& c : cases) {
        String s;
        c.append(s);
        EXPECT_STREQ(s.CStr(), c.expected);
        EXPECT_EQ(s.Length(), std::strlen(c.expected));
    }
    // HRESULTs go through the long form and come out as negative decimals.
    String hr("code ");
    hr += static_cast<long>(invalidCall);
    EXPECT_STREQ(hr.CStr(), "code -2005530516");
}

TEST(String, AppendingToItselfDoublesTheText) {
    String s("ab");
    s += s;
    EXPECT_STREQ(s.CStr(), "abab");
    // The source lies inside the buffer that has to grow. From "abab" the pointer reads "bab",
    // giving "ababbab", so the old characters must stay readable until they are copied.
    s += s.CStr() + 1;  // a pointer into its own characters
    EXPECT_STREQ(s.CStr(), "ababbab");
    EXPECT_EQ(s.Length(), 7u);
}

TEST(String, ConcatenationLeavesOperandsAlone) {
    String a("left"), b("right");
    String c = a + b;
    String d = a + "-text";
    EXPECT_STREQ(c.CStr(), "leftright");
    EXPECT_STREQ(d.CStr(), "left-text");
    EXPECT_STREQ(a.CStr(), "left");
    EXPECT_STREQ(b.CStr(), "right");
}

TEST(String, Comparisons) {
    String s("abc");
    EXPECT_TRUE(s == "abc");
    EXPECT_FALSE(s == "abcd");
    EXPECT_FALSE(s == "ab");
    EXPECT_TRUE(s != "ab");
    EXPECT_TRUE(s == String("abc"));
    EXPECT_TRUE(s != String("abd"));
    EXPECT_FALSE(String("a") == String("ab"));
}

TEST(String, SameLengthAssignmentKeepsTheBuffer) {
    String s("four");
    const char* before = s.CStr();
    s = "five";
    // This compares addresses, not text. A caller holding CStr across an assignment of equal
    // length still points at the live characters.
    EXPECT_EQ(s.CStr(), before);
    EXPECT_STREQ(s.CStr(), "five");
    s = String("nine");
    EXPECT_EQ(s.CStr(), before);
    s = s;  // self-assignment changes nothing
    EXPECT_STREQ(s.CStr(), "nine");
    s = "longer text";
    EXPECT_STREQ(s.CStr(), "longer text");
    EXPECT_EQ(s.Length(), 11u);
}

TEST(String, IndexReachesTheTerminator) {
    String s("xy");
    // An index equal to the length is allowed and reads the terminator.
    EXPECT_EQ(s[2u], '\0');
    s[0u] = 'z';
    EXPECT_STREQ(s.CStr(), "zy");
    const String& c = s;
    EXPECT_EQ(c[1u], 'y');
}

}  // namespace
