#include "../support/HeldPipe.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include "../../engine/AppFileInfo.h"

#include <gtest/gtest.h>

#include <future>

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

// A path that is not a plain local file is never opened: each of these could hold a
// read for as long as its holder likes, and a window reads it on the UI thread.
TEST(AppFileInfo, OnlyPlainFilesOnLocalDisksAreRead) {
    CHeldPipe pipe;
    CTestFolder folder;
    WriteFileBytes(folder.File("plain.dat"), std::vector<BYTE>(10, 1));
    struct Case {
        std::string path;
        bool read;
    } cases[] = {
        {OwnPath(), true},
        {folder.File("plain.dat"), true},
        {pipe.Path(), false},
        {"\\\\192.0.2.1\\share\\program.exe", false},
        {folder.Path(), false},
        {folder.Path() + "COM1", false},
        {folder.Path() + "nul.exe", false},
        {"CONIN$", false},
        {"\\\\.\\QLMTrans", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsLocalPlainFile(c.path.c_str()), c.read);
        // Loaded on a thread of its own, so that a read that waits fails the test
        // rather than holding it; closing the pipe at the end lets such a read go.
        auto load = std::async(std::launch::async, [&c] {
            CAppFileInfo info;
            return info.Load(c.path.c_str());
        });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the load waits on the path";
            pipe.Close();
        }
        EXPECT_EQ(load.get(), c.read ? 0 : -1);
    }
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
