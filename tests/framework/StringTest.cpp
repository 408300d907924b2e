/*
 * Checks CString against literal expected results, mostly through a table: a row feeds one input
 * to one lambda, and a single parameterised test compares the text that comes back. The plain
 * tests after it cover what text in and text out cannot show, such as positions, ordering,
 * embedded NUL bytes, formatting and direct writes into the string's buffer. The tests share no
 * mutable state, so they can run alone or in any order.
 */
#include "framework/String.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both texts end at their first NUL, and EXPECT_STREQ stops there too, so a row cannot express a
// text with an embedded NUL.
struct StringCase {
    const char* name;
    const char* input;
    // Takes its string by value: a lambda may change s in place and return it without affecting
    // the row.
    std::function<CString(CString)> operation;
    const char* expected;
};

class StringOperation : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringOperation, GivesExpectedText) {
    const StringCase& c = GetParam();
    // The temporary CString lives until the whole comparison has ended, so the pointer taken from
    // it stays valid.
    EXPECT_STREQ(c.expected, static_cast<LPCSTR>(c.operation(CString(c.input)))) << c.name;
}

// Counts and positions outside the text are clipped: Mid(4, 10) on six characters gives the two
// that remain, "ef". A negative start becomes 0 without shortening the count, so Mid(-2, 2) gives
// "ab".
const StringCase kStringCases[] = {
    {"LeftClipsLongCount", "abc", [](CString s) { return s.Left(100); }, "abc"},
    {"LeftNegativeIsEmpty", "abc", [](CString s) { return s.Left(-1); }, ""},
    {"RightClipsLongCount", "abc", [](CString s) { return s.Right(5); }, "abc"},
    {"RightTakesTail", "abcdef", [](CString s) { return s.Right(2); }, "ef"},
    {"MidPastEndIsEmpty", "abc", [](CString s) { return s.Mid(7); }, ""},
    {"MidNegativeStartsAtZero", "abc", [](CString s) { return s.Mid(-2, 2); }, "ab"},
    {"MidCountClipped", "abcdef", [](CString s) { return s.Mid(4, 10); }, "ef"},
    {"TrimBothSides", " \t a b \r\n", [](CString s) { return s.Trim(); }, "a b"},
    {"TrimAllWhitespace", "   ", [](CString s) { return s.Trim(); }, ""},
    {"TrimLeftChar", "xxaxx", [](CString s) { return s.TrimLeft('x'); }, "axx"},
    {"TrimRightSet", "a;,;", [](CString s) { return s.TrimRight(";,"); }, "a"},
    {"ReplaceGrowing", "a.b.c", [](CString s) { s.Replace(".", "::"); return s; }, "a::b::c"},
    {"ReplaceNotRescanned", "aaa", [](CString s) { s.Replace("a", "aa"); return s; }, "aaaaaa"},
    {"ReplaceEmptySearchDoesNothing", "abc", [](CString s) { s.Replace("", "x"); return s; }, "abc"},
    {"ReplaceWithNothing", "a--b--", [](CString s) { s.Replace("--", ""); return s; }, "ab"},
    {"ReplaceChar", "a\\b\\c", [](CString s) { s.Replace('\\', '/'); return s; }, "a/b/c"},
    {"MakeUpperAscii", "Rule 12.exe", [](CString s) { return s.MakeUpper(); }, "RULE 12.EXE"},
    {"MakeLowerAscii", "C:\\WINDOWS", [](CString s) { return s.MakeLower(); }, "c:\\windows"},
    {"AppendCharAndText", "ab", [](CString s) { return s + 'c' + "de"; }, "abcde"},
    {"PrependText", "b", [](CString s) { return "a" + s; }, "ab"},
    {"SetAtOutOfRangeIgnored", "ab", [](CString s) { s.SetAt(5, 'x'); s.SetAt(0, 'z'); return s; }, "zb"},
    {"DeleteClipped", "abcdef", [](CString s) { s.Delete(4, 10); return s; }, "abcd"},
    {"InsertPastEndAppends", "ab", [](CString s) { s.Insert(10, "c"); return s; }, "abc"},
    {"RemoveChar", "a b c", [](CString s) { s.Remove(' '); return s; }, "abc"},
};

INSTANTIATE_TEST_SUITE_P(Table, StringOperation, ::testing::ValuesIn(kStringCases),
                         [](const ::testing::TestParamInfo<StringCase>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and use letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(StringFind, PositionsAndMisses) {
    const CString text("a.b.c");
    EXPECT_EQ(1, text.Find('.'));
    // The result counts from the start of the text, not from the start index: 3, not 1.
    EXPECT_EQ(3, text.Find('.', 2));
    EXPECT_EQ(-1, text.Find('.', 4));
    // A start beyond the end or below zero is a miss; it is not clamped to a valid index.
    EXPECT_EQ(-1, text.Find('.', 99));
    EXPECT_EQ(-1, text.Find('.', -1));
    EXPECT_EQ(2, text.Find("b.c"));
    EXPECT_EQ(-1, text.Find("b.c", 3));
    EXPECT_EQ(-1, text.Find("zz"));
    EXPECT_EQ(3, text.ReverseFind('.'));
    EXPECT_EQ(-1, text.ReverseFind('x'));
    // Index 5 equals the length; reading there or at -1 gives NUL.
    EXPECT_EQ('\0', text.GetAt(5));
    EXPECT_EQ('\0', text[-1]);
}

TEST(StringCompare, CaseAndOrdering) {
    EXPECT_EQ(0, CString("Abc").CompareNoCase("aBC"));
    EXPECT_NE(0, CString("Abc").Compare("abc"));
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abd" != CString("abc"));
    EXPECT_TRUE(CString("ab") < CString("abc"));
    EXPECT_TRUE(CString() == "");
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
}

// A text read from a file or a shared memory may hold a NUL; it is part of the text.
TEST(StringCompare, EmbeddedNulIsPartOfTheText) {
    // The explicit length is needed, since a text taken from the literal alone would stop at the
    // NUL.
    const CString withNul("a\0b", 3);
    const CString a("a");
    EXPECT_NE(0, withNul.Compare(a));
    EXPECT_NE(0, withNul.Compare("a"));
    EXPECT_NE(0, withNul.CompareNoCase(CString("A")));
    EXPECT_EQ(0, withNul.CompareNoCase(CString("A\0B", 3)));
    EXPECT_FALSE(withNul == a);
    EXPECT_FALSE(withNul == "a");
    EXPECT_FALSE("a" == withNul);
    EXPECT_TRUE(withNul != a);
    EXPECT_TRUE(a < withNul);  // a proper prefix sorts first
    EXPECT_FALSE(withNul < a);
    EXPECT_TRUE(withNul > a);
    EXPECT_TRUE("a" < withNul);
    EXPECT_TRUE(CString("a\0c", 3) > withNul);

    const CString haystack("xa\0ya\0b", 7);
    // The "a" and NUL at index 1 are followed by 'y', so the first full match is at 4.
    EXPECT_EQ(4, haystack.Find(withNul));
    EXPECT_EQ(-1, CString("xa").Find(withNul));
    EXPECT_EQ(1, haystack.Find("a"));
}

TEST(StringFormat, LongOutputIsNotTruncated) {
    const CString long_part('x', 5000);
    CString text;
    text.Format("%s-%d-%08X", static_cast<LPCSTR>(long_part), -12, 0xBEEFu);
    // The 13 characters after the long part are "-", "-12", "-" and "0000BEEF": 1 + 3 + 1 + 8.
    EXPECT_EQ(5000 + 13, text.GetLength());
    EXPECT_STREQ("-12-0000BEEF", static_cast<LPCSTR>(text.Right(12)));
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
    text.Format("%llu", 1ull << 40);
    EXPECT_STREQ("1099511627776", static_cast<LPCSTR>(text));
}

TEST(StringBuffer, ReleaseTakesLengthFromTerminatorOrArgument) {
    CString text("old");
    char* buffer = text.GetBuffer(64);
    strcpy(buffer, "written by an API");
    // Without an argument the new length is found from the terminator that strcpy wrote.
    text.ReleaseBuffer();
    EXPECT_STREQ("written by an API", static_cast<LPCSTR>(text));

    buffer = text.GetBuffer(10);  // never shrinks what is there
    EXPECT_GE(static_cast<int>(strlen(buffer)), 10);
    text.ReleaseBuffer(7);
    EXPECT_STREQ("written", static_cast<LPCSTR>(text));

    // Cutting to three characters keeps "wri", so changing the first gives "xri".
    buffer = text.GetBufferSetLength(3);
    buffer[0] = 'x';
    text.ReleaseBuffer();
    EXPECT_STREQ("xri", static_cast<LPCSTR>(text));
}

TEST(StringLoad, MissingIdGivesEmptyAndFalse) {
    CString text("keep?");
    // A failed load also clears the earlier text.
    EXPECT_FALSE(text.LoadString(64999));
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
