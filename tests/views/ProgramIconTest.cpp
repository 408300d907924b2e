// How the windows name and picture a program file.
#include "views/ProgramIcon.h"

#include "tests/support/HeldPipe.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The test program is the one file sure to exist here with both a version description and an icon.
std::string ThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

TEST(ProgramDisplayNameTest, DescriptionThenStarThenFileName) {
    CTestFolder folder;
    folder.Write("notes.txt", "not a program");
    // Only the last extension is cut, so archive.tar.gz becomes archive.tar. A path that starts
    // with a star is named "*", whatever follows it.
    struct Case {
        std::string path;
        const char* name;
    } cases[] = {
        {ThisProgram(), "Views Test Program"},
        {"C:\\no such folder\\Mail Client.exe", "Mail Client"},
        {"C:\\no such folder\\archive.tar.gz", "archive.tar"},
        {"*", "*"},
        {"*\\svchost.exe", "*"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(GetProgramDisplayName(c.path.c_str()), c.name) << c.path;
    // A file without a version resource is named by its title.
    const CString title = GetProgramDisplayName(folder.File("notes.txt").c_str());
    // Five characters are compared, so the check holds whether or not the title includes the
    // extension.
    EXPECT_EQ(title.Left(5), CString("notes"));
}

// Paths whose reading could wait for ever are named by their file name, with the
// program's own icon, without a read.
TEST(ProgramDisplayNameTest, APathThatIsNotALocalFileIsNamedByItsFileName) {
    CHeldPipe pipe;
    CTestFolder folder;
    const std::string pipeName = pipe.Path().substr(pipe.Path().rfind('\\') + 1);
    // COM1 is a reserved device name, which Windows may open as the device even behind a folder
    // path. The pipe's expected name is what follows its last backslash.
    struct Case {
        std::string path;
        std::string name;
    } cases[] = {
        {pipe.Path(), pipeName},
        {"\\\\192.0.2.1\\share\\Mail Client.exe", "Mail Client"},
        {folder.Path() + "COM1", "COM1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(GetProgramDisplayName(c.path.c_str())), c.name) << c.path;
        EXPECT_TRUE(CProgramIcon(c.path.c_str()).IsFallback()) << c.path;
    }
}

TEST(ProgramIconTest, AFileWithoutAnIconShowsTheProgramsOwn) {
    CTestFolder folder;
    folder.Write("notes.txt", "not a program");
    struct Case {
        std::string path;
        bool fallback;
    } cases[] = {
        {ThisProgram(), false},
        {folder.File("notes.txt"), true},
        {"C:\\no such folder\\Mail Client.exe", true},
        {"*", true},
    };
    for (const Case& c : cases) {
        CProgramIcon icon(c.path.c_str());
        EXPECT_NE(icon.Get(), nullptr) << c.path;
        // ExtractIcon returns 1, not null, for a file that is no program or icon file, so a check
        // against null would let that value through.
        EXPECT_NE(icon.Get(), reinterpret_cast<HICON>(1)) << c.path;
        EXPECT_EQ(icon.IsFallback(), c.fallback) << c.path;
        ICONINFO info{};
        // Succeeds for a live icon handle alone. It also creates two bitmaps that the caller has
        // to delete, hence the calls below.
        ASSERT_TRUE(GetIconInfo(icon.Get(), &info)) << c.path;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

}  // namespace
