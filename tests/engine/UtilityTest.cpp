/*
 * Checks the general helpers: address and path texts, system version classes and the security
 * attributes for shared memory. The text and version tests run tables of input and expected
 * output, and print the input when a row fails. The module folder tests compare with what Windows
 * itself reports. The security tests take the access list apart twice, once from the attributes
 * and once from a kernel object created with them, through the shared ExpectOnlyWorldMapRights.
 */
#include "../../engine/Utility.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct IpCase {
    DWORD address;
    const char* text;
};

TEST(IpToString, PrintsMostSignificantByteFirst) {
    const IpCase cases[] = {
        {0x00000000, "0.0.0.0"},
        {0xFFFFFFFF, "255.255.255.255"},
        {0xC0A80000, "192.168.0.0"},
        {0x0A000102, "10.0.1.2"},
        {0x7F000001, "127.0.0.1"},
    };
    for (const IpCase& c : cases) {
        EXPECT_STREQ(IpToString(&c.address), c.text) << std::hex << c.address;
    }
}

TEST(IpToString, NullAddressGivesEmptyText) {
    EXPECT_STREQ(IpToString(nullptr), "");
}

struct FolderCase {
    const char* path;
    const char* folder;
};

// A drive without a directory still gets a backslash, so "C:Tessarine.exe" gives "C:\", while a
// bare file name has no folder and gives empty text. Dots in a directory name must not matter.
TEST(GetFolderOfPath, KeepsDriveAndDirectoryWithOneTrailingBackslash) {
    const FolderCase cases[] = {
        {"C:\\Tessarine.exe", "C:\\"},
        {"C:\\Program Files\\Tessarine\\Tessarine.exe", "C:\\Program Files\\Tessarine\\"},
        {"C:Tessarine.exe", "C:\\"},
        {"\\\\server\\share\\Tessarine.exe", "\\\\server\\share\\"},
        {"C:\\dir.with.dots\\Tessarine", "C:\\dir.with.dots\\"},
        {"Tessarine.exe", ""},
    };
    for (const FolderCase& c : cases) {
        EXPECT_STREQ(GetFolderOfPath(c.path), c.folder) << c.path;
    }
}

TEST(GetModuleFolder, IsTheFolderOfTheProgramFile) {
    char path[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    const std::string program = path;
    const std::string folder = static_cast<const char*>(GetModuleFolder());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(program.substr(0, folder.size()), folder);
    // Without this check a folder cut too early, such as just the drive, would also pass as a
    // prefix of the program path.
    EXPECT_EQ(program.find('\\', folder.size()), std::string::npos) << "the folder stops at the file name";
}

TEST(GetModuleFolder, OfAnotherModuleIsThatModulesFolder) {
    char system[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryA(system, MAX_PATH), 0u);
    // Compared without regard to case, because Windows may report the same folder in different
    // letter case.
    EXPECT_STRCASEEQ(GetModuleFolder(GetModuleHandleA("kernel32.dll")), (std::string(system) + "\\").c_str());
}

struct TitleCase {
    const char* path;
    const char* withExtension;
    const char* withoutExtension;
};

// The last dot of the file name separates the extension, so "archive.tar.gz" becomes "archive.tar"
// and ".profile" becomes empty. A dot in a directory, as in "dir.d", does not count, and a path
// ending in a backslash has no file name.
TEST(GetFileTitleText, SplitsNameAndExtensionOfTheFileNameOnly) {
    const TitleCase cases[] = {
        {"C:\\Program Files\\app.exe", "app.exe", "app"},
        {"C:\\Program Files\\app", "app", "app"},
        {"C:\\dir.d\\app", "app", "app"},
        {"C:\\dir\\archive.tar.gz", "archive.tar.gz", "archive.tar"},
        {"C:\\dir\\", "", ""},
        {"C:app.exe", "app.exe", "app"},
        {"app.exe", "app.exe", "app"},
        {"C:\\dir\\.profile", ".profile", ""},
        {"", "", ""},
    };
    for (const TitleCase& c : cases) {
        EXPECT_STREQ(GetFileTitleText(c.path, true), c.withExtension) << c.path;
        EXPECT_STREQ(GetFileTitleText(c.path, false), c.withoutExtension) << c.path;
    }
}

struct OsCase {
    DWORD platformId;
    DWORD major;
    DWORD minor;
    OsKind kind;
};

// Within the NT platform, 4.0 and 5.0 have kinds of their own and the other versions listed share
// OS_NT_LATER, even 3.51, which is older. The minor number matters: 5.0 and 5.1 differ.
TEST(GetOsKind, ClassifiesPlatformAndVersion) {
    const OsCase cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, OS_WIN9X},
        {VER_PLATFORM_WIN32_NT, 4, 0, OS_NT4},
        {VER_PLATFORM_WIN32_NT, 5, 0, OS_WIN2000},
        {VER_PLATFORM_WIN32_NT, 5, 1, OS_NT_LATER},
        {VER_PLATFORM_WIN32_NT, 6, 1, OS_NT_LATER},
        {VER_PLATFORM_WIN32_NT, 10, 0, OS_NT_LATER},
        {VER_PLATFORM_WIN32_NT, 3, 51, OS_NT_LATER},
        {VER_PLATFORM_WIN32s, 3, 1, OS_OTHER},
    };
    for (const OsCase& c : cases) {
        EXPECT_EQ(GetOsKindOf(c.platformId, c.major, c.minor), c.kind)
            << c.platformId << " " << c.major << "." << c.minor;
    }
}

TEST(GetOsKind, WineReportsALaterNtVersion) {
    // This depends on the system the tests run on, which must report an NT version other than 4.0
    // or 5.0.
    EXPECT_EQ(GetOsKind(), OS_NT_LATER);
    EXPECT_FALSE(IsWin9x());
}

// Builds the well-known SID of everyone, S-1-1-0. It needs 12 bytes, 8 of header and 4 for its one
// sub-authority, so the 16-byte static buffer holds it and stays valid after the return.
PSID WorldSid() {
    static DWORD sid[4];
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    InitializeSid(sid, &world, 1);
    *GetSidSubAuthority(sid, 0) = SECURITY_WORLD_RID;
    return sid;
}

// Checks that an access list holds exactly one grant: the world's query and map rights.
void ExpectOnlyWorldMapRights(PACL dacl) {
    // A failed ASSERT leaves only this helper, not the test that called it, but it does protect
    // the lines below from a null list or a missing entry.
    ASSERT_NE(dacl, nullptr);
    ASSERT_EQ(dacl->AceCount, 1);
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, &ace));
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    // The SID lies inside the entry itself and SidStart is its first DWORD, so the address of that
    // field is the SID's address.
    EXPECT_TRUE(EqualSid(reinterpret_cast<PSID>(&allowed->SidStart), WorldSid()));
    EXPECT_EQ(allowed->Mask, static_cast<DWORD>(SECTION_QUERY | SECTION_MAP_READ | SECTION_MAP_WRITE));
    EXPECT_EQ(allowed->Mask & (WRITE_DAC | WRITE_OWNER), 0u);
}

// First of its group, so the threads race for the first build.
TEST(GetOpenSecurityAttributes, IsBuiltOnceForAllThreads) {
    // Sized before the threads start, so each one writes to its own element without a lock and the
    // vector never reallocates under them.
    std::vector<SECURITY_ATTRIBUTES*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = GetOpenSecurityAttributes(); });
    }
    // The results may be read only after all threads have been joined.
    for (std::thread& thread : threads) thread.join();
    for (SECURITY_ATTRIBUTES* attributes : seen) EXPECT_EQ(attributes, GetOpenSecurityAttributes());
}

TEST(GetOpenSecurityAttributes, GrantsTheWorldOnlyQueryAndMapRights) {
    SECURITY_ATTRIBUTES* attributes = GetOpenSecurityAttributes();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->nLength, sizeof(SECURITY_ATTRIBUTES));
    EXPECT_FALSE(attributes->bInheritHandle);
    // Both flags start with the opposite of the expected result, so an output that was never
    // written is noticed.
    BOOL present = FALSE;
    BOOL defaulted = TRUE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(attributes->lpSecurityDescriptor, &present, &dacl, &defaulted));
    EXPECT_TRUE(present);
    EXPECT_FALSE(defaulted);
    ExpectOnlyWorldMapRights(dacl);
}

TEST(GetOpenSecurityAttributes, AMemoryCreatedWithItCarriesTheSameAccessList) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, GetOpenSecurityAttributes(), PAGE_READWRITE, 0, 4096,
                                        "TessarineUtilityTestMemory");
    ASSERT_NE(mapping, nullptr);
    DWORD needed = 0;
    // With no buffer this call fails by design and only reports the size needed for the second
    // one.
    GetKernelObjectSecurity(mapping, DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<BYTE> descriptor(needed);
    ASSERT_TRUE(GetKernelObjectSecurity(mapping, DACL_SECURITY_INFORMATION, descriptor.data(), needed, &needed));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    // The list returned points into the descriptor buffer, so the vector has to live as long as
    // dacl is used.
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted));
    EXPECT_TRUE(present);
    ExpectOnlyWorldMapRights(dacl);
    CloseHandle(mapping);
}

} // namespace
