// The main window of the real Tessarine.exe under Wine with the stand-in filter side and
// the stand-in anti-spyware library: showing and hiding it, always on top, the tray,
// its commands, its timers, the work mode it restores and the exit.
#include "AppTestSupport.h"
#include "ProgramRunner.h"
#include "../support/ScreenShot.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "../support/ZVCallLog.h"

#include "../../resources/TessarineRes.h"
#include "../../engine/WindowMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const char kTimerPeriodSetting[] = "TESSARINE_TIMER_PERIOD_MS";
const char kShortTimerPeriod[] = "1000";
const char kUpdaterRuns[] = "updater-runs.txt";
// More presses of Tab than the main window has stops.
const int kMostTabStops = 30;

bool IsTopmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The timer setting, for the programs this test starts, while the object lives.
class ShortTimers {
public:
    ShortTimers() { SetEnvironmentVariableA(kTimerPeriodSetting, kShortTimerPeriod); }
    ~ShortTimers() { SetEnvironmentVariableA(kTimerPeriodSetting, nullptr); }
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(IsFirewallRunning()) << "a Tessarine started outside the test is running in this prefix";
        ASSERT_TRUE(CopyProgramFiles(m_folder));
        ASSERT_TRUE(m_driver.IsOpen()) << "the stand-in driver is not installed in this prefix";
        ASSERT_TRUE(m_zv.IsOpen());
        RunToEnd("-install");
        m_driver.Reset();
        m_calls.Clear();
    }
    void TearDown() override {
        if (m_main) Exit();
        RunToEnd("-remove");
    }

    void RunToEnd(const std::string& arguments) {
        ProgramRunner runner;
        ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), arguments));
        ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
    }

    void Start(const std::string& folder = "") {
        ASSERT_TRUE(m_runner.Start(m_folder.File("Tessarine.exe"), "", folder));
        m_main = m_runner.WaitForMainWindow(kDeadlineMs);
        ASSERT_NE(m_main, nullptr);
        m_uiThread = GetWindowThreadProcessId(m_main, nullptr);
    }

    void Exit() {
        PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
        EXPECT_TRUE(m_runner.WaitForExit(kDeadlineMs)) << "Exit did not end the program";
        m_main = nullptr;
    }

    // Handled by the time it returns.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutA(m_main, message, wParam, lParam, SMTO_NORMAL, kDeadlineMs, &result));
        return static_cast<LRESULT>(result);
    }
    void Command(UINT id) { Send(WM_COMMAND, id); }
    void Tray(UINT mouseMessage) { Send(WM_TRAY_NOTIFY, kTrayIconId, mouseMessage); }

    bool Visible() const { return IsWindowVisible(m_main) != FALSE; }
    bool ControlVisible(int id) const { return IsWindowVisible(GetDlgItem(m_main, id)) != FALSE; }

    CTestFolder m_folder;
    StandinDriver m_driver;
    CallLog m_calls;
    ZVCallLogReader m_zv;
    ProgramRunner m_runner;
    HWND m_main = nullptr;
    DWORD m_uiThread = 0;
};

TEST_F(MainWindow, StartsHiddenAndComesAndGoesByTheTrayAndItsKeys) {
    Start();
    EXPECT_FALSE(Visible());
    const DWORD style = GetWindowLongA(m_main, GWL_STYLE);
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX),
              style & (WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CAPTION | WS_THICKFRAME));

    struct Way {
        const char* name;
        std::function<void()> act;
    };
    const Way shows[] = {{"a click on the tray icon", [&] { Tray(WM_LBUTTONDOWN); }},
                         {"a double click on the tray icon", [&] { Tray(WM_LBUTTONDBLCLK); }},
                         {"the tray's Open", [&] { Command(ID_TRAY_OPEN); }}};
    const Way hides[] = {{"Esc", [&] { Command(IDCANCEL); }},
                         {"Enter", [&] { Command(IDOK); }},
                         {"the close button", [&] { Command(IDC_HIDE_WINDOW); }}};
    for (const Way& show : shows) {
        for (const Way& hide : hides) {
            SCOPED_TRACE(std::string(show.name) + ", then " + hide.name);
            show.act();
            EXPECT_TRUE(Visible());
            hide.act();
            EXPECT_FALSE(Visible());
            EXPECT_TRUE(IsWindow(m_main)) << "hiding never ends the program";
        }
    }
}

TEST_F(MainWindow, TitleButtonAndSystemMenuToggleAlwaysOnTop) {
    Start();
    Command(ID_TRAY_OPEN);
    EXPECT_FALSE(IsTopmost(m_main));
    Command(IDC_TOPMOST);
    EXPECT_TRUE(IsTopmost(m_main));
    Command(IDC_TOPMOST);
    EXPECT_FALSE(IsTopmost(m_main));
    Send(WM_SYSCOMMAND, ID_SYSTEM_TOPMOST);
    EXPECT_TRUE(IsTopmost(m_main));
    Send(WM_SYSCOMMAND, ID_SYSTEM_TOPMOST);
    EXPECT_FALSE(IsTopmost(m_main));
}

// The toolbar of the shown window: the first view's tab cannot be pressed, and the link
// panel starts closed with all six links hidden; "I Want..." opens and closes it.
TEST_F(MainWindow, TabsAndTheLinkPanel) {
    Start();
    Command(ID_TRAY_OPEN);
    const int links[] = {IDC_OPTIONS, IDC_ABOUT, IDC_BLOCK_SITE, IDC_POPUP_EXCEPTIONS, IDC_SPYWARE_EXCEPTIONS,
                         IDC_RESTORE_SPYWARES};
    // The links in the wrong state once every link is in the state asked for or the
    // deadline has passed.
    auto linksNotShowing = [&](bool shown) {
        std::vector<int> wrong;
        WaitFor([&] {
            wrong.clear();
            for (int id : links) {
                if (ControlVisible(id) != shown) wrong.push_back(id);
            }
            return wrong.empty();
        });
        return wrong;
    };
    EXPECT_EQ(std::vector<int>{}, linksNotShowing(false));
    EXPECT_TRUE(ControlVisible(IDC_I_WANT));

    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_main, IDC_NET_STATE_TAB)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_main, IDC_PROGRAM_FILTER_TAB)));
    Command(IDC_PROGRAM_FILTER_TAB);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_main, IDC_NET_STATE_TAB)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_main, IDC_PROGRAM_FILTER_TAB)));

    Command(IDC_I_WANT);
    EXPECT_EQ(std::vector<int>{}, linksNotShowing(true));
    Command(IDC_I_WANT);
    EXPECT_EQ(std::vector<int>{}, linksNotShowing(false));
}

// The keyboard of the shown window. Keys are posted to the control that has the focus,
// as the system posts them, so they pass the program's message loop.
class MainWindowKeys : public MainWindow {
protected:
    // Opens the window once the splash has gone, which takes the first key for itself.
    void Open() {
        Start();
        ASSERT_TRUE(WaitFor([&] { return !m_runner.ShowsPopupWindow(); }));
        Command(ID_TRAY_OPEN);
    }
    void Key(HWND target, UINT key) {
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PostMessageA(target, WM_KEYUP, key, 0xC0000001);
        Send(WM_NULL, 0);
    }
    HWND Focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(m_uiThread, &info) ? info.hwndFocus : nullptr;
    }
    static bool Shown(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }
    // The list of the view the window shows now.
    HWND ShownList() const {
        HWND found = nullptr;
        EnumChildWindows(m_main, &MainWindowKeys::FindShownList, reinterpret_cast<LPARAM>(&found));
        return found;
    }

private:
    static BOOL CALLBACK FindShownList(HWND child, LPARAM found) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpA(name, "MFCGridCtrl") != 0 || !Shown(GetParent(child))) return TRUE;
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
};

TEST_F(MainWindowKeys, EscapeInAnyViewHidesTheWindowAndTheViewStays) {
    Open();
    for (int tab : {IDC_NET_STATE_TAB, IDC_PROGRAM_FILTER_TAB, IDC_LOGS_TAB}) {
        SCOPED_TRACE(tab);
        Command(tab);
        Command(ID_TRAY_OPEN);
        const HWND list = ShownList();
        ASSERT_NE(list, nullptr);
        Key(list, VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !Visible(); }));
        EXPECT_TRUE(Shown(GetParent(list))) << "the view is still the window's";
        Command(ID_TRAY_OPEN);
        EXPECT_EQ(ShownList(), list);
    }
}

TEST_F(MainWindowKeys, EnterPressesTheFocusedButtonAndElsewhereHidesTheWindow) {
    Open();
    const struct {
        int button;
        std::function<bool()> pressed;
    } buttons[] = {{IDC_TOPMOST, [&] { return IsTopmost(m_main); }},
                   {IDC_I_WANT, [&] { return ControlVisible(IDC_OPTIONS); }}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        Key(GetDlgItem(m_main, b.button), VK_RETURN);
        EXPECT_TRUE(WaitFor(b.pressed));
        EXPECT_TRUE(Visible());
    }
    Key(ShownList(), VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !Visible(); })) << "Enter on the list keeps its meaning: hide";
}

TEST_F(MainWindowKeys, TabGoesThroughTheShownViewsList) {
    Open();
    const HWND list = ShownList();
    ASSERT_NE(list, nullptr);
    Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(m_main, IDC_NET_LOCK)), TRUE);
    ASSERT_TRUE(WaitFor([&] { return Focus() == GetDlgItem(m_main, IDC_NET_LOCK); }));
    for (int presses = 0; presses < kMostTabStops && Focus() != list; ++presses) {
        const HWND from = Focus();
        Key(from, VK_TAB);
        ASSERT_TRUE(WaitFor([&] { return Focus() != from; })) << "Tab moves the focus";
    }
    ASSERT_EQ(Focus(), list);
    Key(list, VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return Focus() != list; })) << "and goes on past the list";
    EXPECT_TRUE(IsChild(m_main, Focus()));
}

// A right click opens the tray menu; a double click while it is open does nothing.
TEST_F(MainWindow, TrayMenuOpensOnARightClick) {
    Start();
    PostMessageA(m_main, WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
    ASSERT_TRUE(WaitFor([&] { return m_runner.OpenMenu() != nullptr; }));
    PostMessageA(m_main, WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
    PostMessageA(m_main, WM_CANCELMODE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return m_runner.OpenMenu() == nullptr; }));
    EXPECT_FALSE(Visible()) << "the double click came while the menu was open";
    Tray(WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Visible());
}

// Each anti-spyware command runs its task on a new thread; two presses give two threads
// that run at once.
TEST_F(MainWindow, AntiSpywareCommandsRunTheirTasksOnThreadsOfTheirOwn) {
    ZVTaskHold hold;
    Start();
    const std::vector<ZVCallEntry> status = m_zv.Calls(ZV_SET_MAIN_STATUS);
    ASSERT_EQ(1u, status.size()) << "the window tells the library its status once";
    EXPECT_EQ(1, status[0].arg2) << "with the address of its always-on-top flag";
    EXPECT_EQ(0, status[0].arg1);

    Command(IDC_CLEAN_SPYWARE);
    Command(IDC_CLEAN_SPYWARE);
    Command(ID_TRAY_CLEAN_SPYWARES);
    Command(IDC_RESTORE_SPYWARES);
    Command(IDC_SPYWARE_EXCEPTIONS);
    ASSERT_TRUE(m_zv.WaitForCalls(ZV_MANUAL_CLEAR, 3, kDeadlineMs));
    ASSERT_TRUE(m_zv.WaitForCalls(ZV_RESTORE, 1, kDeadlineMs));
    ASSERT_TRUE(m_zv.WaitForCalls(ZV_SET_EXCEPTS, 1, kDeadlineMs));
    std::set<DWORD> threads;
    for (ZVOperation operation : {ZV_MANUAL_CLEAR, ZV_RESTORE, ZV_SET_EXCEPTS}) {
        for (const ZVCallEntry& entry : m_zv.Calls(operation)) threads.insert(entry.threadId);
    }
    EXPECT_EQ(5u, threads.size()) << "one thread per task, all running at once";
    EXPECT_EQ(0u, threads.count(m_uiThread));

    // The window answers while the tasks run.
    Command(ID_TRAY_OPEN);
    EXPECT_TRUE(Visible());
    hold.Release();
    EXPECT_TRUE(m_zv.WaitForCalls(ZV_MANUAL_CLEAR, 3, kDeadlineMs, ZV_TASK_DONE));
}

TEST_F(MainWindow, SkinReloadTellsTheLibrary) {
    Start();
    Command(IDC_SKIN);
    EXPECT_EQ(1u, m_zv.Calls(ZV_INIT_FACE).size());
    EXPECT_TRUE(IsWindow(m_main));
}

// Timer 9999 alternates the automatic clean and the backup clearing, cleaning first;
// timer 9998 starts the program folder's updater by its full path.
TEST_F(MainWindow, PeriodicTimersCleanClearBackupsAndStartTheUpdater) {
    ASSERT_TRUE(m_folder.CopyFromBuild("StubUpdater.exe"));
    ASSERT_TRUE(CopyFileA(m_folder.File("StubUpdater.exe").c_str(), m_folder.File("UpDate.exe").c_str(), FALSE));
    ShortTimers timers;
    Start();
    auto taskStarts = [&] {
        std::vector<uint32_t> tasks;
        for (const ZVCallEntry& entry : m_zv.Entries()) {
            if (entry.phase == ZV_CALLED && (entry.operation == ZV_AUTO_CLEAR || entry.operation == ZV_CLEAR_BACKUP))
                tasks.push_back(entry.operation);
        }
        return tasks;
    };
    ASSERT_TRUE(WaitFor([&] { return taskStarts().size() >= 3; }));
    const std::vector<uint32_t> tasks = taskStarts();
    EXPECT_EQ((std::vector<uint32_t>{ZV_AUTO_CLEAR, ZV_CLEAR_BACKUP, ZV_AUTO_CLEAR}),
              std::vector<uint32_t>(tasks.begin(), tasks.begin() + 3));

    ASSERT_TRUE(WaitFor([&] { return m_folder.Exists(kUpdaterRuns); }));
    const std::string runs = m_folder.Read(kUpdaterRuns);
    const std::string expected = "\"" + m_folder.File("UpDate.exe") + "\"";
    EXPECT_EQ(0, _strnicmp(runs.c_str(), expected.c_str(), expected.size())) << runs;
    EXPECT_EQ('\n', runs[expected.size()]) << "the updater takes no arguments: " << runs;
}

// Without an updater in the program folder, one in the current folder is never started.
TEST_F(MainWindow, UpdaterIsNeverLookedForOutsideTheProgramFolder) {
    CTestFolder current;
    ASSERT_TRUE(current.CopyFromBuild("StubUpdater.exe"));
    ASSERT_TRUE(CopyFileA(current.File("StubUpdater.exe").c_str(), current.File("UpDate.exe").c_str(), FALSE));
    ShortTimers timers;
    Start(current.Path());
    // Both timers run with the same period, the updater's armed right after the other:
    // three ticks of one mean at least two of the other.
    ASSERT_TRUE(m_zv.WaitForCalls(ZV_AUTO_CLEAR, 2, kDeadlineMs));
    Exit();
    EXPECT_FALSE(current.Exists(kUpdaterRuns));
}

// A saved net lock survives a restart: the window restores the rule file's mode without
// writing it back.
TEST_F(MainWindow, RestoresTheSavedWorkMode) {
    Start();
    Exit();
    ASSERT_EQ(1, RuleFileByte(m_folder, kWorkModeOffset));
    ASSERT_TRUE(SetRuleFileByte(m_folder, kWorkModeOffset, 2));
    m_calls.Clear();
    Start();
    EXPECT_EQ(2, m_driver.Record().sharedWord1);
    Exit();
    const std::vector<uint32_t> codes = m_calls.Codes();
    ASSERT_GE(codes.size(), 7u);
    EXPECT_EQ((std::vector<uint32_t>{8, 0, 0}), std::vector<uint32_t>(codes.begin() + 4, codes.begin() + 7));
    EXPECT_EQ(2, m_calls.Entry(5).block[0]);
    EXPECT_EQ(2, m_calls.Entry(6).block[0]);
    EXPECT_EQ(2, RuleFileByte(m_folder, kWorkModeOffset));
}

// Exit while a message box of the program is open still ends the program, so that its
// single-instance mutex goes and the next start is not taken for a second instance.
TEST_F(MainWindow, ExitWithAMessageBoxOpenEndsTheProgram) {
    Start();
    PostMessageA(m_main, WM_COMMAND, IDC_HELP_BUTTON, 0);
    ASSERT_NE(m_runner.WaitForOpenBox(kDeadlineMs), nullptr) << "no help file: a message box says so";
    PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
    ASSERT_TRUE(m_runner.WaitForEndLeavingBoxes(kDeadlineMs)) << "the box's loop swallowed the quit";
    m_main = nullptr;
    const std::vector<uint32_t> codes = m_calls.Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ((std::vector<uint32_t>{0, 6}), std::vector<uint32_t>(codes.end() - 2, codes.end()))
        << "the exit step ran";

    ProgramRunner again;
    ASSERT_TRUE(again.Start(m_folder.File("Tessarine.exe"), ""));
    HWND main = again.WaitForMainWindow(kDeadlineMs);
    EXPECT_NE(main, nullptr) << "the next start was taken for a second instance";
    if (main) PostMessageA(main, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_TRUE(again.WaitForExit(kDeadlineMs));
}

std::string FaceFileValue(const CTestFolder& folder, const char* key) {
    char value[32] = {};
    GetPrivateProfileStringA("MainDlg", key, "", value, sizeof value,
                             folder.File("Skins\\default\\FaceDatas.inf").c_str());
    return value;
}

}  // namespace

// Net lock, stealth and the pop-up stopper, each from its button and from the tray: the
// driver's words, the rule file, the skin file and the exception file follow.
TEST_F(MainWindow, TheThreeSwitchesFromTheToolbarAndTheTray) {
    Start();
    Command(IDC_NET_LOCK);
    EXPECT_EQ(2, m_driver.Record().sharedWord1);
    EXPECT_EQ(2, RuleFileByte(m_folder, kWorkModeOffset));
    Command(ID_TRAY_NET_LOCK);
    EXPECT_EQ(1, m_driver.Record().sharedWord1);
    EXPECT_EQ(1, RuleFileByte(m_folder, kWorkModeOffset));

    // The shipped skin warns before stealth goes on; ticking the box and closing the
    // warning by its close box stops the warning from then on.
    PostMessageA(m_main, WM_COMMAND, IDC_STEALTH, 0);
    HWND warning = WaitForProgramDialog(m_main, [](HWND hwnd) { return TextOf(hwnd) == "Tessarine--Warnning"; });
    ASSERT_NE(warning, nullptr);
    SendMessageTimeoutA(GetDlgItem(warning, IDC_STEALTH_DONT_SHOW), BM_SETCHECK, BST_CHECKED, 0, SMTO_NORMAL,
                        kDeadlineMs, nullptr);
    PostMessageA(warning, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return m_driver.Record().sharedWord0 == 1; }));
    Send(WM_NULL, 0);
    EXPECT_EQ("1", FaceFileValue(m_folder, "HideComputer"));
    EXPECT_EQ("0", FaceFileValue(m_folder, "bShowWarnDialog"));
    Command(ID_TRAY_HIDE_COMPUTER);
    EXPECT_EQ(0, m_driver.Record().sharedWord0);
    Command(IDC_STEALTH);
    EXPECT_EQ(1, m_driver.Record().sharedWord0) << "no warning any more";
    EXPECT_EQ("1", FaceFileValue(m_folder, "HideComputer"));

    const std::string popupFile = m_folder.File("aclpus.dat");
    const BYTE before = ReadFileBytes(popupFile)[356];
    Command(IDC_STOP_POPUP);
    EXPECT_EQ(before ^ 0x10, ReadFileBytes(popupFile)[356]);
    Command(ID_TRAY_STOP_POPUP);
    EXPECT_EQ(before, ReadFileBytes(popupFile)[356]);
    EXPECT_TRUE(m_runner.Boxes().empty());
}

// The pixels of a window as the screen shows it, row by row.
std::vector<BYTE> ScreenPixels(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const std::vector<BYTE> shot = CaptureScreen();
    if (shot.empty()) return {};
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(shot.data() + sizeof(BITMAPFILEHEADER));
    const BYTE* bits = shot.data() + reinterpret_cast<const BITMAPFILEHEADER*>(shot.data())->bfOffBits;
    const size_t stride = (static_cast<size_t>(info->biWidth) * 3 + 3) & ~size_t{3};
    std::vector<BYTE> pixels;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        const BYTE* row = bits + static_cast<size_t>(info->biHeight - 1 - y) * stride;
        pixels.insert(pixels.end(), row + rect.left * 3, row + rect.right * 3);
    }
    return pixels;
}

// Switching pop-up filtering in the exceptions list used to leave the Stop Pop-up button
// (and with it the tray's check mark) as it was, and the button left the list's radios
// as they were: each place now shows the switch the other made.
TEST_F(MainWindow, ThePopupStopperShowsOneStateWhereverItIsSwitched) {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, 0);  // over no button
    Start();
    Command(ID_TRAY_OPEN);
    // The tips come with the first showing and would lie over the toolbar.
    HWND tips = WaitForProgramDialog(m_main, [](HWND hwnd) { return GetDlgItem(hwnd, IDC_TIPS_NEXT) != nullptr; });
    if (tips) PostMessageA(tips, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !tips || !IsWindowVisible(tips); }));
    HWND button = GetDlgItem(m_main, IDC_STOP_POPUP);
    HWND list = ListWindow(kExceptionsTitle);
    ASSERT_NE(list, nullptr);
    const std::string popupFile = m_folder.File("aclpus.dat");
    const bool on = (ReadFileBytes(popupFile)[356] >> 4) != 0;
    const UINT chosenRadio = on ? IDC_RADIO_FILTER : IDC_RADIO_DONT_FILTER;
    const UINT otherRadio = on ? IDC_RADIO_DONT_FILTER : IDC_RADIO_FILTER;
    std::vector<BYTE> shownAtStart;
    ASSERT_TRUE(WaitFor([&] {
        Sleep(150);
        std::vector<BYTE> now = ScreenPixels(button);
        const bool settled = !now.empty() && now == shownAtStart;
        shownAtStart.swap(now);
        return settled;
    }));

    DWORD_PTR handled = 0;
    ASSERT_NE(0, SendMessageTimeoutA(list, WM_COMMAND, MAKEWPARAM(otherRadio, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(GetDlgItem(list, otherRadio)), SMTO_NORMAL,
                                     kDeadlineMs, &handled));
    ASSERT_EQ(!on, (ReadFileBytes(popupFile)[356] >> 4) != 0) << "the list switched filtering";
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(button) != shownAtStart; }, 3000))
        << "the Stop Pop-up button shows the list's switch";

    Command(IDC_STOP_POPUP);
    ASSERT_EQ(on, (ReadFileBytes(popupFile)[356] >> 4) != 0) << "the button switched filtering back";
    EXPECT_TRUE(WaitFor([&] { return ScreenPixels(button) == shownAtStart; }));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(list, chosenRadio))) << "the list shows the button's switch";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(list, otherRadio)));
    EXPECT_TRUE(m_runner.Boxes().empty());
}

// The options and About from the main window's links: modal windows of the program, the
// tray opening the main window while the options are open.
TEST_F(MainWindow, OptionsAndAboutOpenFromTheLinks) {
    m_folder.Write("fileversion.ini", "[mainapp]\r\nmainversion=3\r\nminiversion=1\r\nautoupdate=1\r\n"
                                      "[zv.dat]\r\nmainversion=1\r\nminiversion=125\r\nupdatetime=05/17/2026\r\n");
    Start();
    PostMessageA(m_main, WM_COMMAND, IDC_OPTIONS, 0);
    HWND options = WaitForProgramDialog(m_main, [](HWND hwnd) { return GetDlgItem(hwnd, IDC_OPTIONS_PAGE_FRAME); });
    ASSERT_NE(options, nullptr);
    PostMessageA(m_main, WM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONUP);
    EXPECT_TRUE(WaitFor([&] { return Visible(); })) << "a right click opens the main window while the options are open";
    EXPECT_EQ(m_runner.OpenMenu(), nullptr);
    PostMessageA(options, WM_COMMAND, IDC_OPTIONS_CLOSE, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(options); }));

    // The anti-spyware page hands what was typed to the library.
    PostMessageA(m_main, WM_COMMAND, IDC_OPTIONS, 0);
    options = WaitForProgramDialog(m_main, [](HWND hwnd) { return GetDlgItem(hwnd, IDC_OPTIONS_PAGE_FRAME); });
    ASSERT_NE(options, nullptr);
    PostMessageA(options, WM_COMMAND, IDC_OPTIONS_TAB_SPYWARE, 0);
    HWND page = WaitForShownPage(options, IDC_SPYWARE_SCAN);
    ASSERT_NE(page, nullptr);
    SendMessageTimeoutA(GetDlgItem(page, IDC_SPYWARE_SCAN), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12"),
                        SMTO_NORMAL, kDeadlineMs, nullptr);
    PostMessageA(page, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(options); }));
    const std::vector<ZVCallEntry> sets = m_zv.Calls(ZV_SET_CONFIG);
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ(12, sets[0].arg1);

    PostMessageA(m_main, WM_COMMAND, IDC_ABOUT, 0);
    HWND about = WaitForProgramDialog(m_main, [](HWND hwnd) { return GetDlgItem(hwnd, IDC_ABOUT_VERSION); });
    ASSERT_NE(about, nullptr);
    EXPECT_EQ("Version: 3.00.01", TextOf(GetDlgItem(about, IDC_ABOUT_VERSION)));
    EXPECT_EQ("Version: 1.01.25(05/17/2026)", TextOf(GetDlgItem(about, IDC_ABOUT_SPYWARE_VERSION)));
    PostMessageA(about, WM_COMMAND, IDC_ABOUT_OK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }));
}

// The tips window and the tip index that the skin file keeps from one start to the next.
class MainWindowTips : public MainWindow {
protected:
    std::string TipsValue(const char* key) {
        const std::string face = m_folder.File("Skins\\default\\FaceDatas.inf");
        char value[256] = {};
        GetPrivateProfileStringA("TipsForDay", key, "", value, sizeof value, face.c_str());
        return std::string(value);
    }
    HWND WaitForTips() {
        return WaitForProgramDialog(m_main, [](HWND hwnd) { return GetDlgItem(hwnd, IDC_TIPS_NEXT) != nullptr; });
    }
    // The tips window of the program, shown or not.
    HWND FindTips() {
        DWORD program = 0;
        GetWindowThreadProcessId(m_main, &program);
        for (HWND hwnd = FindWindowExA(nullptr, nullptr, "#32770", nullptr); hwnd;
             hwnd = FindWindowExA(nullptr, hwnd, "#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == program && GetDlgItem(hwnd, IDC_TIPS_NEXT)) return hwnd;
        }
        return nullptr;
    }
};

// The tips show with the first showing of the main window; each start goes on from the
// tip shown last, and "Show Tips" brings the window back with the same tip.
TEST_F(MainWindowTips, TipsShowWithTheWindowAndEachStartGoesOnFromTheTipShownLast) {
    ASSERT_EQ("0", TipsValue("Current"));
    Start();
    // Made hidden with the main window, already holding this start's tip.
    const HWND made = FindTips();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(IsWindowVisible(made));
    EXPECT_EQ(TipsValue("1"), TextOf(GetDlgItem(made, IDC_TIPS_TEXT)));
    Tray(WM_LBUTTONDBLCLK);
    HWND tips = WaitForTips();
    ASSERT_EQ(made, tips);
    PostMessageA(tips, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(tips); }));
    Command(ID_TRAY_SHOW_TIPS);
    EXPECT_TRUE(IsWindowVisible(tips));
    EXPECT_EQ(TipsValue("1"), TextOf(GetDlgItem(tips, IDC_TIPS_TEXT)));
    Exit();
    EXPECT_EQ("1", TipsValue("Current"));
    Start();
    Exit();
    EXPECT_EQ("2", TipsValue("Current"));
}

// The tip index belongs to the run, not to the skin's look: a skin reload before the tips
// are first shown keeps the tip this start took, and the next start goes on from it.
TEST_F(MainWindowTips, ASkinReloadKeepsTheTipOfThisStart) {
    ASSERT_EQ("0", TipsValue("Current"));
    Start();
    Command(IDC_SKIN);
    Command(ID_TRAY_SHOW_TIPS);
    HWND tips = WaitForTips();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(TipsValue("1"), TextOf(GetDlgItem(tips, IDC_TIPS_TEXT)));
    Exit();
    EXPECT_EQ("1", TipsValue("Current"));
}
