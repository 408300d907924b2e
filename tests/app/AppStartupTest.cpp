// Start-up, command line and shutdown of Tessarine.exe, run for real under Wine with
// the stand-in filter side, each test in a program folder of its own.
#include "AppTestSupport.h"
#include "ProgramRunner.h"
#include "../support/TestFolder.h"

#include "../../standins/StandinRecord.h"
#include "../../framework/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests read and damage this key directly to check what -install wrote and to provoke start-up
// failures.
const char kServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\OSTREVANE_VANTOK";
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kCatalogEntriesKey[] =
    "SYSTEM\\CurrentControlSet\\Services\\WinSock2\\Parameters\\Protocol_Catalog9\\Catalog_Entries";
// OpenMutexA in SetUp uses this name to detect a running program, and one test creates the mutex
// itself to pose as a first instance.
const char kMutexName[] = "{EA258B15-BF14-4e81-9A12-08E782806064}";
// The tray menu's Exit.
const WPARAM kExitCommand = 57665;

// These texts are compared whole with the boxes the program showed, so punctuation and line breaks
// count, including the one that ends kNoDriver.
const char kLostComponents[] = "Tessarine has lost some components. please reinstall.";
const char kNoDriver[] = "Tessarine can't load driver module, please reinstall or restart computer\n";
const char kNoLibrary[] = "Vantok.dll is not found or denied access.";
const char kNoExport[] = "There is not this function in the Vantok.dll.";
const char kBadRuleFile[] = "The file signature is unavailable.";
const char kPopupFileFailed[] = "Open Popup Acl file failed.";
const char kPopupFailed[] = "Fail to initialize Pop-Up Stopper.";
const char kMonitorsFailed[] =
    "Can't get net-datas-packet, please restart your computer \nif you didn't restart it after install.";


// Registry access of the tests, independent of the program's own helpers.
class RegKey {
public:
    // Opens an existing key and does not create one. On failure the handle is null, which the
    // conversion below lets callers test like a pointer.
    RegKey(HKEY root, const char* key, REGSAM access) {
        if (RegOpenKeyExA(root, key, 0, access, &m_key) != ERROR_SUCCESS) m_key = nullptr;
    }
    ~RegKey() {
        if (m_key) RegCloseKey(m_key);
    }
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Returns an empty string both for a missing value and for an empty one; found tells the two
// apart.
std::string ReadText(HKEY root, const char* key, const char* name, bool* found = nullptr) {
    RegKey opened(root, key, KEY_READ);
    char value[MAX_PATH + 1] = {};
    // One byte less than the zeroed buffer, so the text ends in a NUL even if the stored value has
    // none.
    DWORD size = MAX_PATH;
    const bool ok = opened && RegQueryValueExA(opened, name, nullptr, nullptr,
                                               reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
    if (found) *found = ok;
    return ok ? value : "";
}

bool HasValue(HKEY root, const char* key, const char* name) {
    bool found = false;
    ReadText(root, key, name, &found);
    return found;
}

// Writes to the service key, which has to exist already: call it only after a successful -install.
// The size includes the terminating NUL, as REG_SZ data should.
void WriteText(const char* name, const std::string& value) {
    RegKey opened(HKEY_LOCAL_MACHINE, kServiceKey, KEY_SET_VALUE);
    RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), value.size() + 1);
}

void DeleteValue(HKEY root, const char* key, const char* name) {
    RegKey opened(root, key, KEY_SET_VALUE);
    RegDeleteValueA(opened, name);
}

// Short form for the service key, where most of the damage to an installation is done.
void DeleteValue(const char* name) {
    DeleteValue(HKEY_LOCAL_MACHINE, kServiceKey, name);
}

// A catalog entry too short to be a provider's, in the prefix's real catalog until the
// test ends: installation stops at it.
class UnreadableCatalogEntry {
public:
    // Creates the key, or opens one that is left over, and stores an item of ten zero bytes. If
    // the key cannot be created, the object does nothing and the test's expectation of a failed
    // install reports it.
    UnreadableCatalogEntry() {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, Key().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        const BYTE item[10] = {};
        RegSetValueExA(key, "PackedCatalogItem", 0, REG_BINARY, item, sizeof item);
        RegCloseKey(key);
    }
    // Runs at the end of the scope, so an install after that scope meets the catalog without this
    // entry.
    ~UnreadableCatalogEntry() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, Key().c_str()); }

private:
    static std::string Key() { return std::string(kCatalogEntriesKey) + "\\000000000001a"; }
};

// Gives each test a freshly installed program in its own folder, with empty driver and call
// records. The registry, the mutex and the driver are shared by the whole prefix, so these tests
// cannot run side by side.
class AppStartup : public ::testing::Test {
protected:
    void SetUp() override {
        // The handle is closed before the assertion, because a handle kept open here would itself
        // keep the mutex alive and make later starts end as second instances.
        HANDLE running = OpenMutexA(SYNCHRONIZE, FALSE, kMutexName);
        if (running) CloseHandle(running);
        ASSERT_EQ(running, nullptr) << "a Tessarine started outside the test is running in this prefix";
        ASSERT_TRUE(m_folder.CopyFromBuild("Tessarine.exe"));
        ASSERT_TRUE(m_folder.CopyFromBuild("Vantok.dll"));
        ASSERT_TRUE(m_folder.CopyFromBuild("ZV.dll"));
        ASSERT_TRUE(m_driver.IsOpen()) << "the stand-in driver is not installed in this prefix";
        m_driver.Reset();
        // Clears what an interrupted earlier test may have left in the registry. Its boxes are
        // ignored, since there may be nothing to remove.
        Run("-remove");
        ASSERT_EQ(Run("-install"), std::vector<std::string>{});
        // Reset again after the install, so that the counts a test reads, such as handshakeCount,
        // start from zero.
        m_driver.Reset();
        m_calls.Clear();
    }
    // Google Test calls this even when SetUp or the test body stopped at an ASSERT, so the
    // registry is cleaned up after failures too.
    void TearDown() override { Run("-remove"); }

    // Runs the program to its end and returns the message boxes it showed.
    std::vector<std::string> Run(const std::string& arguments) {
        ProgramRunner runner;
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), arguments));
        EXPECT_TRUE(runner.WaitForExit(kDeadlineMs)) << "Tessarine " << arguments << " did not end";
        return runner.Boxes();
    }

    // Starts the program, waits for its main window, closes it and waits for the end.
    std::vector<std::string> RunAndClose() {
        ProgramRunner runner;
        EXPECT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), ""));
        HWND main = runner.WaitForMainWindow(kDeadlineMs);
        EXPECT_NE(main, nullptr) << "the main window never appeared";
        // Skipped without a window: PostMessageA with a null handle would post to the test's own
        // thread. The wait below then reports a program that is still running.
        if (main) PostMessageA(main, WM_COMMAND, kExitCommand, 0);
        EXPECT_TRUE(runner.WaitForExit(kDeadlineMs));
        return runner.Boxes();
    }

    CTestFolder m_folder;
    StandinDriver m_driver;
    CallLog m_calls;
};

TEST_F(AppStartup, InstallWritesTheServiceKeyAndTheRunValue) {
    // The comparison is case-sensitive: the program stores the library's name in capitals,
    // although the file was copied as Vantok.dll.
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kServiceKey, "PathName"), m_folder.File("VANTOK.DLL"));
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kServiceKey, "Version"), "3.0.0");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE"), m_folder.File("Tessarine.exe"));
}

TEST_F(AppStartup, SecondInstallAtTheSameVersionIsQuietAndKeepsTheRunValue) {
    // SetUp's install already wrote this value. Deleting it proves that the second install sets it
    // again.
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE");
    EXPECT_EQ(Run("-install"), std::vector<std::string>{});
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE"), m_folder.File("Tessarine.exe"));
}

// The Run value is set whatever the installation's result.
TEST_F(AppStartup, FailedInstallSaysSoAndStillSetsTheRunValue) {
    // SetUp has already installed the program, and a repeated install at the same version is
    // quiet. Only after a removal does the install reach the catalog and fail, and only then does
    // the missing PathName below mean anything.
    Run("-remove");
    {
        UnreadableCatalogEntry unreadable;
        EXPECT_EQ(Run("-install"), std::vector<std::string>{"Fail to install."});
        EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, kServiceKey, "PathName"));
        EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE"), m_folder.File("Tessarine.exe"));
    }
    // Installed again, so that the fixture's removal leaves no service key behind.
    EXPECT_EQ(Run("-install"), std::vector<std::string>{});
}

TEST_F(AppStartup, RemoveDeletesTheServiceKeyAndTheRunValue) {
    EXPECT_EQ(Run("-remove"), std::vector<std::string>{});
    EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, kServiceKey, "PathName"));
    EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE"));
    EXPECT_EQ(Run("-remove"), std::vector<std::string>{}) << "nothing left to remove";
}

// Without "PathName" nothing is removed, and the catalog still names the filter library.
TEST_F(AppStartup, RemovalThatLeavesTheCatalogNamingTheFilterLibrarySaysSo) {
    DeleteValue("PathName");
    EXPECT_EQ(Run("-remove"), std::vector<std::string>{"Fail to remove."});
    EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE"));
    // Installed again, the saved paths let the fixture's removal give the catalog back.
    EXPECT_EQ(Run("-install"), std::vector<std::string>{});
    EXPECT_EQ(Run("-remove"), std::vector<std::string>{});
}

// Only the exact texts install or remove; anything else starts the firewall, which
// then meets the missing version like any other start.
TEST_F(AppStartup, OnlyTheExactCommandLinesAct) {
    // Near misses: a trailing space, a capital letter, extra characters after or before, a doubled
    // dash, and both commands together.
    const char* const lines[] = {"-install ", "-Install", "-installx", "x-install", "--remove", "-remove -install"};
    for (const char* line : lines) {
        // The missing version makes the three outcomes differ. A plain start shows the
        // lost-components box, while an install or a removal that went through would show none.
        DeleteValue("Version");
        EXPECT_EQ(Run(line), std::vector<std::string>{kLostComponents}) << "command line \"" << line << "\"";
        // An install would have written the version back, so its absence confirms that none took
        // place.
        EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, kServiceKey, "Version")) << "command line \"" << line << "\"";
    }
}

TEST_F(AppStartup, SecondInstanceEndsSilently) {
    // The test holds the mutex itself, so the program finds a first instance although no other
    // copy is running.
    HANDLE firstInstance = CreateMutexA(nullptr, FALSE, kMutexName);
    ASSERT_NE(firstInstance, nullptr);
    EXPECT_EQ(Run(""), std::vector<std::string>{});
    EXPECT_EQ(m_driver.Record().handshakeCount, 0u) << "a second instance must not touch the driver";
    CloseHandle(firstInstance);
}

// Every process ends through the same exit steps; only the running firewall, which
// switched filtering on, may switch it off.
TEST_F(AppStartup, OtherStartsLeaveTheRunningFirewallFiltering) {
    ProgramRunner firewall;
    ASSERT_TRUE(firewall.Start(m_folder.File("Tessarine.exe"), ""));
    HWND main = firewall.WaitForMainWindow(kDeadlineMs);
    ASSERT_NE(main, nullptr);
    // A snapshot taken while the firewall runs; the loop compares each later record with it.
    const StandinDriverRecord running = m_driver.Record();
    ASSERT_EQ(running.lastFiltering, 1u);

    // An empty line starts a second instance; the other two install and remove while the firewall
    // runs. The removal comes last because it takes away the installation.
    for (const char* line : {"", "-install", "-remove"}) {
        Run(line);
        const StandinDriverRecord after = m_driver.Record();
        EXPECT_EQ(after.lastFiltering, 1u) << "after \"" << line << "\"";
        // The last state alone would miss a switch off followed by a switch on; the unchanged
        // count rules that out.
        EXPECT_EQ(after.filteringSwitches, running.filteringSwitches) << "after \"" << line << "\"";
    }
    PostMessageA(main, WM_COMMAND, kExitCommand, 0);
    ASSERT_TRUE(firewall.WaitForExit(kDeadlineMs));
    // Shows that the record does react to switching off, so the unchanged values in the loop carry
    // weight.
    EXPECT_EQ(m_driver.Record().lastFiltering, 0u) << "the firewall switches filtering off when it ends";
}

// A plain function pointer, which lambdas without captures convert to. That is why the fixture's
// parts are passed in as arguments.
typedef void (*ArrangeStep)(AppStartup& test, StandinDriver& driver, CTestFolder& folder);

// One way for a start to fail: arrange damages the fresh installation, messages and calls are what
// the run must then show, and undo repairs whatever a reinstall would not.
struct StartupFailure {
    const char* name;
    ArrangeStep arrange;
    ArrangeStep undo; // may be null
    std::vector<std::string> messages;
    // The filter library's calls: whatever start-up made of them, the exit step ends with
    // work mode 0 and the deregistration once the library is bound.
    std::vector<uint32_t> calls;
};

const char kSessionSetting[] = "VANTOK_STANDIN_SESSION";

// The cases follow the order of start-up, so the call lists grow: empty until the library is
// bound, then a longer and longer part of the whole run's sequence, each ending in 0, 6. With no
// session memory the codes equal those of a successful run, because the library still answers the
// question; only the message box tells the two apart.
const StartupFailure kStartupFailures[] = {
    {"wrong version", [](AppStartup&, StandinDriver&, CTestFolder&) { WriteText("Version", "2.0.0"); }, nullptr,
     {kLostComponents}, {}},
    {"not installed", [](AppStartup&, StandinDriver&, CTestFolder&) { DeleteValue("PathName"); }, nullptr,
     {kLostComponents}, {}},
    {"driver missing", [](AppStartup&, StandinDriver& driver, CTestFolder&) { driver.RefuseOpens(true); },
     [](AppStartup&, StandinDriver& driver, CTestFolder&) { driver.RefuseOpens(false); }, {kNoDriver}, {}},
    {"library missing",
     [](AppStartup&, StandinDriver&, CTestFolder& folder) { WriteText("PathName", folder.File("Missing.dll")); },
     nullptr, {kNoLibrary}, {}},
    {"library without the entry point",
     [](AppStartup&, StandinDriver&, CTestFolder& folder) {
         folder.CopyFromBuild("NoEntryPoint.dll");
         // The file exists and loads, unlike Missing.dll above, so the program gets as far as
         // looking up the function and shows the other message.
         WriteText("PathName", folder.File("NoEntryPoint.dll"));
     },
     nullptr, {kNoExport}, {}},
    {"rule file of another kind",
     [](AppStartup&, StandinDriver&, CTestFolder& folder) { folder.Write("QYACL.cfg", "not a rule file"); },
     [](AppStartup&, StandinDriver&, CTestFolder& folder) { DeleteFileA(folder.File("QYACL.cfg").c_str()); },
     {kBadRuleFile}, {6, 0, 6}},
    {"pop-up exception file cannot be opened",
     [](AppStartup&, StandinDriver&, CTestFolder& folder) {
         // A folder with the file's name makes opening it as a file fail, whatever rights the test
         // runs with.
         CreateDirectoryA(folder.File("aclpus.dat").c_str(), nullptr);
     },
     [](AppStartup&, StandinDriver&, CTestFolder& folder) { RemoveDirectoryA(folder.File("aclpus.dat").c_str()); },
     {kPopupFileFailed, kPopupFailed}, {6, 1, 3, 1, 0, 6}},
    {"no session memory",
     [](AppStartup&, StandinDriver&, CTestFolder&) { SetEnvironmentVariableA(kSessionSetting, "none"); },
     [](AppStartup&, StandinDriver&, CTestFolder&) { SetEnvironmentVariableA(kSessionSetting, nullptr); },
     {kMonitorsFailed}, {6, 1, 3, 1, 8, 0, 0, 5, 4, 0, 6}},
};

TEST_F(AppStartup, EachStartupFailureShowsItsMessageAndEnds) {
    for (const StartupFailure& failure : kStartupFailures) {
        SCOPED_TRACE(failure.name);
        // Removing and installing again restores the Version and PathName values that an earlier
        // case changed. That is why cases that touch only the registry have no undo.
        Run("-remove");
        Run("-install");
        // Both records are cleared after the install and before the damage, so that they cover
        // only the start under test.
        m_calls.Clear();
        m_driver.Reset();
        failure.arrange(*this, m_driver, m_folder);
        EXPECT_EQ(Run(""), failure.messages);
        // Compares order and number as well as the codes: a repeated or missing call fails the
        // case.
        EXPECT_EQ(m_calls.Codes(), failure.calls);
        // A start that ends before it binds the library never switched filtering on.
        if (failure.calls.empty()) {
            EXPECT_EQ(m_driver.Record().filteringSwitches, 0u);
        }
        // Reached even when the checks above fail, since EXPECT does not leave the loop. A refused
        // driver or a changed environment would otherwise spoil the next case.
        if (failure.undo) failure.undo(*this, m_driver, m_folder);
    }
}

TEST_F(AppStartup, FailureAfterTheBlockIsMappedStillSavesAndReleasesIt) {
    // SetUp copies only the program and its two libraries; the settings file used here lies in the
    // Skins tree.
    ASSERT_TRUE(m_folder.CopyTreeFromBuild("Skins"));
    const std::string face = m_folder.File("Skins\\default\\FaceDatas.inf");
    WritePrivateProfileStringA("MainDlg", "HideComputer", "1", face.c_str());
    // A missing library stops the start after the driver's block has been mapped, which leaves the
    // exit step something to save and release.
    WriteText("PathName", m_folder.File("Missing.dll"));

    ProgramRunner runner;
    ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), ""));
    // While the failure's box is open the block holds the stealth word read at start;
    // the exit step must write it back over this change.
    ASSERT_NE(runner.WaitForOpenBox(kDeadlineMs), nullptr);
    // The file now says 0 while the block still holds 1, so a 1 at the end can only come from the
    // exit step.
    WritePrivateProfileStringA("MainDlg", "HideComputer", "0", face.c_str());
    ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
    EXPECT_EQ(runner.Boxes(), std::vector<std::string>{kNoLibrary});
    // The default of -1 makes a missing entry fail as well, instead of passing for a stored value.
    EXPECT_EQ(GetPrivateProfileIntA("MainDlg", "HideComputer", -1, face.c_str()), 1);

    const StandinDriverRecord record = m_driver.Record();
    // One mapping, one unmapping and none active: the block was released exactly once although
    // start-up failed.
    EXPECT_EQ(record.mapCount, 1u);
    EXPECT_EQ(record.unmapCount, 1u);
    EXPECT_EQ(record.activeMappings, 0u);
}

// The filter library's calls of a whole run, in order: registration; the rule file's
// pause, publication and resume; the main window's hand-over of the rule memory and its
// work mode (sent twice); the session monitor's two questions; at exit work mode 0 and
// the deregistration.
TEST_F(AppStartup, WholeRunTalksToTheFilterSideInOrder) {
    EXPECT_EQ(RunAndClose(), std::vector<std::string>{});
    // Eleven calls, so the entries checked below run from 0 to 10. Code 6 opens and closes the
    // list, and code 0 appears at 5, 6 and 9.
    const std::vector<uint32_t> expected = {6, 1, 3, 1, 8, 0, 0, 5, 4, 0, 6};
    EXPECT_EQ(m_calls.Codes(), expected);

    const VantokCallEntry& registration = m_calls.Entry(0);
    // Registration and deregistration share code 6. They differ in the block: the field at byte 4
    // is set here, while the fields at bytes 4 and 8 are both zero in the last call.
    EXPECT_NE(*reinterpret_cast<const uint32_t*>(registration.block + 4), 0u);
    // Compared without regard to case, as Windows paths are.
    EXPECT_STRCASEEQ(registration.text, m_folder.File("Tessarine.exe").c_str());
    EXPECT_EQ(m_calls.Entry(4).value, 1u) << "the rule memory's handle maps in the library";
    for (size_t mode : {5, 6}) EXPECT_EQ(m_calls.Entry(mode).block[0], 1) << "the default rule file's normal mode";
    // The same code as entries 5 and 6, but with mode 0 in the first byte: this one belongs to the
    // exit step.
    const VantokCallEntry& workMode = m_calls.Entry(9);
    EXPECT_EQ(workMode.block[0], 0);
    const VantokCallEntry& deregistration = m_calls.Entry(10);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(deregistration.block + 4), 0u);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(deregistration.block + 8), 0u);

    const StandinDriverRecord record = m_driver.Record();
    // The mapping counts are read after the program has ended, so they cover the exit step too.
    EXPECT_EQ(record.handshakeCount, 1u);
    EXPECT_EQ(record.mapCount, 1u);
    EXPECT_EQ(record.unmapCount, 1u);
    EXPECT_EQ(record.activeMappings, 0u);
    EXPECT_EQ(record.lastFiltering, 0u) << "filtering must be switched off when the program ends";
}

TEST_F(AppStartup, SharedBlockCarriesTheSavedStealthAndNormalMode) {
    ASSERT_TRUE(m_folder.CopyTreeFromBuild("Skins"));
    const std::string face = m_folder.File("Skins\\default\\FaceDatas.inf");
    // Set before the start, because the program reads the stealth word while it starts.
    WritePrivateProfileStringA("MainDlg", "HideComputer", "1", face.c_str());

    ProgramRunner runner;
    ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), ""));
    HWND main = runner.WaitForMainWindow(kDeadlineMs);
    ASSERT_NE(main, nullptr);
    const StandinDriverRecord running = m_driver.Record();
    // The first word holds the 1 just stored in the settings file, the second the normal mode that
    // comes from the default rule file.
    EXPECT_EQ(running.sharedWord0, 1);
    EXPECT_EQ(running.sharedWord1, 1);

    // Changed behind the running program's back, so that the final 1 proves the exit wrote the
    // word and did not merely leave the file alone.
    WritePrivateProfileStringA("MainDlg", "HideComputer", "0", face.c_str());
    PostMessageA(main, WM_COMMAND, kExitCommand, 0);
    ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
    EXPECT_EQ(GetPrivateProfileIntA("MainDlg", "HideComputer", -1, face.c_str()), 1)
        << "the stealth word is saved at exit";
}

// The welcome option of the rule file decides whether the splash window shows.
TEST_F(AppStartup, SplashFollowsTheWelcomeOption) {
    ASSERT_TRUE(m_folder.CopyTreeFromBuild("Skins"));
    // The order matters: the first pass needs the default rule file with the option on, and the
    // second uses the same file after the byte has been cleared.
    for (const BYTE welcome : {1, 0}) {
        SCOPED_TRACE(welcome ? "welcome on" : "welcome off");
        ProgramRunner runner;
        ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), ""));
        HWND main = runner.WaitForMainWindow(kDeadlineMs);
        ASSERT_NE(main, nullptr);
        // The splash closes itself after a moment: look for it until then.
        bool splash = runner.ShowsPopupWindow();
        const DWORD start = GetTickCount();
        // With the splash on, the loop ends as soon as it is seen. With it off, it runs for the
        // full 1500 ms, since absence can only be shown by waiting. The unsigned subtraction stays
        // right when the tick count wraps.
        while (!splash && GetTickCount() - start < 1500) {
            Sleep(10);
            splash = runner.ShowsPopupWindow();
        }
        EXPECT_EQ(splash, welcome != 0);
        PostMessageA(main, WM_COMMAND, kExitCommand, 0);
        // The byte below is changed only after the program has ended, so the next start is the
        // first to read it.
        ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));

        // The first run made the default rule file; switch its welcome byte off.
        ASSERT_TRUE(SetRuleFileByte(m_folder, kWelcomeOffset, 0));
    }
}

// Every start sets the Run value to match the start-with-Windows option.
TEST_F(AppStartup, RunValueFollowsTheStartWithWindowsOption) {
    // Removes the value that SetUp's install wrote, so that finding it again shows the start
    // itself set it.
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE");
    EXPECT_EQ(RunAndClose(), std::vector<std::string>{});
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE"), m_folder.File("Tessarine.exe"))
        << "the default rule file starts with Windows";

    // The rule file exists by now because the run above created it.
    ASSERT_TRUE(SetRuleFileByte(m_folder, kStartWithWindowsOffset, 0));
    EXPECT_EQ(RunAndClose(), std::vector<std::string>{});
    // The first run left the value in place, so its absence shows that the second start deleted
    // it.
    EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, kRunKey, "TESSARINE"));
}

// SetUp copies no help file into the program's folder, so the command has nothing to open.
TEST_F(AppStartup, HelpWithoutItsFileSaysSo) {
    ProgramRunner runner;
    ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), ""));
    HWND main = runner.WaitForMainWindow(kDeadlineMs);
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, ID_HELP, 0);
    // Posting does not wait for the command to be handled. The box has to be seen before Exit is
    // posted, or the program might end without having shown it.
    ASSERT_TRUE(runner.WaitForBoxes(1, kDeadlineMs));
    PostMessageA(main, WM_COMMAND, kExitCommand, 0);
    ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
    EXPECT_EQ(runner.Boxes(), std::vector<std::string>{"Fail to open help file."});
}

} // namespace
