// The skin load's in-memory reading of INI files answers every lookup exactly as the
// profile functions do, over real files.
#include "skin/ProfileSnapshot.h"

#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both readers receive these names exactly as written, so a case can ask with other letter case or
// with blanks around a name.
struct Lookup {
    const char* section;
    const char* key;
};

// Holds no expected values: the answer of the profile functions for the same file is the
// expectation, so a new case needs only a text and its lookups.
struct Case {
    const char* name;
    std::string text;
    std::vector<Lookup> lookups;
};

std::string Repeat(char c, size_t count) { return std::string(count, c); }

// The count covers only the inner characters. Quoted('"', 509) is 511 characters long with its
// marks and Quoted('"', 510) is 512, so the long quoted cases lie on both sides of the
// 511-character limit.
std::string Quoted(char quote, size_t inner) { return std::string(1, quote) + Repeat('q', inner) + quote; }

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"blanks around names and values", "[S]\r\n  K  =  v w  \r\n\tT\t=\tx\t\r\n", {{"S", "K"}, {"S", "T"}, {" S ", " K "}}},
        {"letter case of sections and keys", "[MainDLG]\r\nHideComputer=1\r\n", {{"maindlg", "HIDECOMPUTER"}, {"MainDlg", "HideComputer"}}},
        {"quotes", "[S]\r\nA=\"quoted\"\r\nB='single'\r\nC=\"open\r\nD=\"\r\nE=\"\"\r\nF='mixed\"\r\nG=a\"b\"\r\nH=\" spaced \"\r\n",
         {{"S", "A"}, {"S", "B"}, {"S", "C"}, {"S", "D"}, {"S", "E"}, {"S", "F"}, {"S", "G"}, {"S", "H"}}},
        {"the first of repeated keys and sections", "[S]\r\nK=first\r\nK=second\r\n[S]\r\nK=third\r\nOnlyLater=1\r\n",
         {{"S", "K"}, {"S", "OnlyLater"}}},
        {"lines without a value", "[S]\r\nBare\r\nEmpty=\r\nEquals=a=b\r\n=nameless\r\n",
         {{"S", "Bare"}, {"S", "Empty"}, {"S", "Equals"}, {"S", ""}}},
        {"keys before the first section and odd headers",
         "Loose=1\r\n[S] trailing\r\nK=1\r\n[T]x]\r\nK=2\r\n[U\r\nK=3\r\n[]\r\nK=4\r\n",
         {{"S", "K"}, {"T]x", "K"}, {"T", "K"}, {"U", "K"}, {"S", "Loose"}, {"S", "[U"}}},
        {"line ends of every kind", "[S]\rA=1\rB=2\n\nC=3\r\n\r\n[T]\nD=4", {{"S", "A"}, {"S", "B"}, {"S", "C"}, {"T", "D"}}},
        {"comments and the end-of-file mark", "[S]\r\n;K=commented\r\nK=real\r\nL=x\x1A\r\n", {{"S", "K"}, {"S", "L"}}},
        {"names with blanks inside", "[Two Words]\r\nKey Name = value\r\n", {{"Two Words", "Key Name"}}},
        {"missing sections and keys", "[S]\r\nK=1\r\n", {{"T", "K"}, {"S", "L"}}},
        {"long values", "[S]\r\nA=" + Repeat('a', 510) + "\r\nB=" + Repeat('b', 511) + "\r\nC=" + Repeat('c', 512) +
                            "\r\nD=" + Repeat('d', 600) + "\r\n",
         {{"S", "A"}, {"S", "B"}, {"S", "C"}, {"S", "D"}}},
        {"long quoted values", "[S]\r\nA=" + Quoted('"', 509) + "\r\nB=" + Quoted('"', 510) + "\r\nC=" + Quoted('"', 511) +
                                   "\r\nD=" + Quoted('\'', 512) + "\r\nE=" + Quoted('"', 600) + "\r\n",
         {{"S", "A"}, {"S", "B"}, {"S", "C"}, {"S", "D"}, {"S", "E"}}},
    };
    return cases;
}

// The reference answer. A 512-byte buffer leaves room for 511 characters and the terminator, so
// the 512 and 600 character values come back cut. A missing section or key gives the empty
// default.
std::string ProfileValue(const std::string& path, const Lookup& lookup) {
    char value[512] = {};
    const DWORD length = GetPrivateProfileStringA(lookup.section, lookup.key, "", value, sizeof value, path.c_str());
    return std::string(value, length);
}

// Lookups of one case share a snapshot, so those after the first are answered from what it already
// holds. A new snapshot for each case keeps the files apart.
TEST(ProfileSnapshotTest, EveryLookupMatchesTheProfileFunctions) {
    CTestFolder folder;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.NewFile("inf");
        ASSERT_TRUE(WriteFileText(path, c.text));
        CProfileSnapshot snapshot;
        for (const Lookup& lookup : c.lookups) {
            SCOPED_TRACE(std::string("[") + lookup.section + "] " + lookup.key);
            CString value;
            // True means the snapshot could answer, not that the key exists: a missing key must
            // also return true, with the empty text that the profile function gives.
            ASSERT_TRUE(snapshot.Read(path.c_str(), lookup.section, lookup.key, value));
            EXPECT_EQ(ProfileValue(path, lookup), std::string(value.GetString()));
        }
    }
}

TEST(ProfileSnapshotTest, AMissingFileHasNoValues) {
    CTestFolder folder;
    CProfileSnapshot snapshot;
    // A non-empty start value shows that Read clears the result rather than leaving it untouched.
    CString value = "before";
    ASSERT_TRUE(snapshot.Read(folder.File("absent.inf").c_str(), "S", "K", value));
    EXPECT_STREQ("", value);
}

// A file in a Unicode encoding, or a bare name (a file of the Windows folder), is left
// to the profile functions.
TEST(ProfileSnapshotTest, WhatItCannotReadItLeavesToTheProfileFunctions) {
    CTestFolder folder;
    const std::string utf8 = folder.NewFile("inf");
    ASSERT_TRUE(WriteFileText(utf8, "\xEF\xBB\xBF[S]\r\nK=1\r\n"));
    const std::string utf16 = folder.NewFile("inf");
    // The explicit length of 8 is needed because the text holds zero bytes; without it the string
    // would end after the two mark bytes and the bracket.
    ASSERT_TRUE(WriteFileText(utf16, std::string("\xFF\xFE[\0S\0]\0", 8)));
    CProfileSnapshot snapshot;
    CString value;
    EXPECT_FALSE(snapshot.Read(utf8.c_str(), "S", "K", value));
    EXPECT_FALSE(snapshot.Read(utf16.c_str(), "S", "K", value));
    // An absent file given with its folder is answered with true and an empty value, so the false
    // here comes from the missing folder part.
    EXPECT_FALSE(snapshot.Read("FaceDatas.inf", "S", "K", value));
}

// The file is read when it is first asked about; later changes are not seen.
TEST(ProfileSnapshotTest, EachFileIsReadOnce) {
    CTestFolder folder;
    const std::string path = folder.NewFile("inf");
    ASSERT_TRUE(WriteFileText(path, "[S]\r\nK=1\r\n"));
    CProfileSnapshot snapshot;
    CString value;
    ASSERT_TRUE(snapshot.Read(path.c_str(), "S", "K", value));
    // The path stays the same between the two reads, so a second reading of the disk would turn
    // the answer into 2.
    ASSERT_TRUE(WriteFileText(path, "[S]\r\nK=2\r\n"));
    ASSERT_TRUE(snapshot.Read(path.c_str(), "S", "K", value));
    EXPECT_STREQ("1", value);
}

}  // namespace
