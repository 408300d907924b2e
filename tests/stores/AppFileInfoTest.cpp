/*
 * Checks the texts produced for a file's description, version, size and creation time, and the
 * grouping of byte counts by thousands. The test program itself serves as the file with version
 * resources, so its own resource script must keep the two translations that the first test
 * expects.
 */
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include "../../engine/AppFileInfo.h"

#include <gtest/gtest.h>

namespace {

std::string OwnPath() {
    char path[MAX_PATH] = {};
    // A null module handle stands for the running program.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

TEST(AppFileInfo, TheLastTranslationWinsAndAMissingDescriptionIsTheTitle) {
    CAppFileInfo info;
    ASSERT_EQ(info.Load(OwnPath().c_str()), 0);
    EXPECT_STREQ(info.GetProductVersion(), "2.0 second");
    // The second translation has no description, so the title stands in for it.
    EXPECT_EQ(CString(info.GetDescription()).Find("stores_appfileinfo_test"), 0);
    EXPECT_FALSE(info.IsOpen());
}

TEST(AppFileInfo, AFileWithoutVersionResourceShowsItsTitle) {
    CTestFolder folder;
    WriteFileBytes(folder.File("plain.dat"), std::vector<BYTE>(1000, 1));
    CAppFileInfo info;
    ASSERT_EQ(info.Load(folder.File("plain.dat").c_str()), 0);
    // Find returning 0 means that the text starts with the name. Whatever follows, such as an
    // extension, is left open.
    EXPECT_EQ(CString(info.GetDescription()).Find("plain"), 0);
    EXPECT_STREQ(info.GetProductVersion(), "");
    EXPECT_EQ(info.GetSize(), 1000u);
    EXPECT_EQ(info.GetCreationTimeText().GetLength(), 19) << "YYYY-MM-DD HH:MM:SS";
    EXPECT_STREQ(info.GetSizeText("x"), "1000") << "an unknown unit keeps the stored text";
    EXPECT_STREQ(info.GetSizeText("b"), "1,000 bytes");
    // 1000 / 1024 is 0.9766, shown with three decimals and padded to eight characters. For this
    // size "?" gives the same text as "K".
    EXPECT_STREQ(info.GetSizeText("K"), "   0.977 K");
    EXPECT_STREQ(info.GetSizeText("?"), "   0.977 K");
}

TEST(AppFileInfo, AMissingFileLeavesTheTextsAsTheyWere) {
    CAppFileInfo info;
    ASSERT_EQ(info.Load(OwnPath().c_str()), 0);
    EXPECT_EQ(info.Load("C:\\no\\such\\file.exe"), -1);
    EXPECT_STREQ(info.GetProductVersion(), "2.0 second");
}

TEST(FormatGroupedBytes, GroupsByThreeFromTheRight) {
    struct Case { DWORD size; const char* text; };
    const Case cases[] = {
        {0, "0 bytes"}, {999, "999 bytes"}, {1000, "1,000 bytes"}, {1200000, "1,200,000 bytes"},
        {4294967295u, "4,294,967,295 bytes"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FormatGroupedBytes(c.size), c.text) << c.size;
}

} // namespace
