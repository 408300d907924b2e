// The options frame and its four pages, run modally over real stores in a test folder:
// what each page shows, what Apply, Ok, Cancel and the close button store, and the
// keyboard endings.
#include "shell/SetSub.h"
#include "shell/SpywareSettings.h"

#include "engine/AclFile.h"
#include "engine/AclPopupFile.h"
#include "engine/Install.h"
#include "resources/TessarineRes.h"

#include "ShellTestSupport.h"
#include "../skin/SkinTestWindows.h"
#include "../support/WholeFile.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Keeps the two day counts in memory and counts the stores, so a test can tell a refused Apply
// from one that stored the same values again.
class CFakeSpyware : public CSpywareSettings {
public:
    int scanDays = 7;
    int backupDays = 30;
    int sets = 0;
    void GetConfig(int& scan, int& backup) override {
        scan = scanDays;
        backup = backupDays;
    }
    void SetConfig(int scan, int backup) override {
        ++sets;
        scanDays = scan;
        backupDays = backup;
    }
};

using CScriptedOptions = CScripted<CSetSub>;

bool RunValuePresent() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    // With no buffers given, the query only tells whether the value exists.
    const bool present = RegQueryValueExA(key, kRunValueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return present;
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp().Reset();
        // The test's own function is in place before the load, so whatever the load sends goes
        // there.
        m_rules.SetQyIoControl(TestQyIoControl);
        ASSERT_EQ(ACL_OK, m_rules.LoadFrom(m_folder.Path().c_str()));
        ASSERT_EQ(POPUPACL_DONE, m_popups.Open(m_folder.File("aclpus.dat").c_str()));
        // The two update flags start out different, so a page that mixed them up would show it.
        LoadTestSkin(m_skin, m_folder, "[mainapp]\r\nautoupdate=1\r\n[zv.dat]\r\nautoupdate=0\r\n");
    }

    // Hands out pointers to the fixture's members, so the options frame must not outlive the test.
    OptionStores Stores() {
        OptionStores stores;
        stores.rules = &m_rules;
        stores.popupFile = &m_popups;
        stores.skin = &m_skin;
        stores.spyware = &m_spyware;
        stores.openModalCount = &m_modalCount;
        return stores;
    }

    // Builds a new frame for each run, so its pages load from the stores again. The step runs
    // inside the modal loop and has to bring about the end of the dialog, by a button, a posted
    // key or EndDialog; otherwise DoModal does not return.
    INT_PTR Run(std::function<void(CScriptedOptions&)> step) {
        CScriptedOptions options(std::move(step), Stores());
        return options.DoModal();
    }

    // Read from disk each time, so the tests see what was really stored and not the copy in
    // memory.
    std::vector<BYTE> RuleFile() const { return ReadFileBytes(m_folder.File("QYACL.cfg")); }
    std::vector<BYTE> PopupFile() const { return ReadFileBytes(m_folder.File("aclpus.dat")); }
    std::string VersionFile() const { return m_folder.Read("fileversion.ini"); }

    CTestFolder m_folder;
    CAclFile m_rules;
    CAclPopupFile m_popups;
    CSkinData m_skin;
    CFakeSpyware m_spyware;
    DWORD m_modalCount = 0;
};

TEST_F(OptionsTest, OpensOnTheSystemPageWithNothingToApplyAndTabsSwitchPagesAndCaptions) {
    // The System tab comes last because the frame opens on that page with its tab disabled; by
    // then the other tabs have been visited and it can be clicked.
    struct Tab {
        UINT id;
        int page;
        const char* caption;
        DWORD help;
    } tabs[] = {{IDC_OPTIONS_TAB_FIREWALL, CSetSub::FirewallPage, "Tessarine -- Firewall", 0x20079},
                {IDC_OPTIONS_TAB_POPUP, CSetSub::PopupPage, "Tessarine -- Pop-Up Stopper", 0x2007C},
                {IDC_OPTIONS_TAB_SPYWARE, CSetSub::SpywarePage, "Tessarine -- Spyware Zorvex", 0x2007B},
                {IDC_OPTIONS_TAB_SYSTEM, CSetSub::SystemPage, "Tessarine -- System", 0x20066}};
    DWORD modalInside = 0;
    const INT_PTR result = Run([&](CScriptedOptions& options) {
        // The count is taken inside the loop: it must be 1 while the options are open and back at
        // 0 once DoModal has returned.
        modalInside = m_modalCount;
        EXPECT_EQ(CSetSub::SystemPage, options.GetCurrentPage());
        for (int page = 0; page < CSetSub::PageCount; ++page) EXPECT_FALSE(options.Page(page).IsApplyEnabled());
        EXPECT_TRUE(options.Page(CSetSub::SystemPage).IsWindowVisible());
        EXPECT_FALSE(options.Tab(CSetSub::SystemPage).IsWindowEnabled());
        for (const Tab& tab : tabs) {
            SCOPED_TRACE(tab.caption);
            Click(options, tab.id);
            EXPECT_EQ(tab.page, options.GetCurrentPage());
            for (int page = 0; page < CSetSub::PageCount; ++page) {
                // Exactly one page is visible, and its tab is the one that is disabled.
                EXPECT_EQ(page == tab.page, options.Page(page).IsWindowVisible() != FALSE);
                EXPECT_EQ(page != tab.page, options.Tab(page).IsWindowEnabled() != FALSE);
            }
            EXPECT_STREQ(tab.caption, options.GetDlgItem(0xFFFF)->GetWindowText());
            Click(options, IDC_OPTIONS_HELP);
            ASSERT_FALSE(TestApp().helps.empty());
            EXPECT_EQ(tab.help, TestApp().helps.back().data);
            EXPECT_EQ(15u, TestApp().helps.back().command);
        }
        Click(options, IDC_OPTIONS_CLOSE);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(1u, modalInside);
    EXPECT_EQ(0u, m_modalCount);
    EXPECT_TRUE(TestApp().boxes.empty()) << "nothing changed, so nothing is asked";
}

// Without a rule memory the System and Firewall pages read a header that is not there:
// the options now refuse to open and say so with the store's text.
TEST_F(OptionsTest, WithoutARuleMemoryTheOptionsRefuseToOpen) {
    CAclFile unloaded;
    OptionStores stores = Stores();
    stores.rules = &unloaded;
    bool opened = false;
    CScriptedOptions options(
        [&](CScriptedOptions& shown) {
            opened = true;
            shown.EndDialog(IDOK);
        },
        stores);
    EXPECT_EQ(IDCANCEL, options.DoModal());
    EXPECT_FALSE(opened);
    EXPECT_EQ(std::vector<std::string>{CAclFile::GetErrorText(ACL_NO_MEMORY)}, TestApp().boxes);
    EXPECT_EQ(0u, m_modalCount);
}

TEST_F(OptionsTest, SystemPageShowsTheStoredValuesAndApplyStoresThemEverywhere) {
    // The four switches start as on, off, on, off, so each one has to change in its own direction
    // when all are clicked below.
    m_rules.GetHeader()->welcome = 0;
    SetRunAtStartup(true);
    const INT_PTR result = Run([&](CScriptedOptions& options) {
        auto& page = static_cast<CSetSystemPage&>(options.Page(CSetSub::SystemPage));
        EXPECT_EQ(1, page.m_autoStart.GetToggleState());
        EXPECT_EQ(0, page.m_welcome.GetToggleState());
        EXPECT_EQ(1, page.m_update.GetToggleState());
        EXPECT_EQ(0, page.m_updateSpyware.GetToggleState());
        // Apply depends on the difference from the stored values, not on the number of clicks: a
        // second click on the same switch disables it again.
        Click(page, IDC_SYSTEM_AUTOSTART);
        EXPECT_TRUE(page.IsApplyEnabled());
        Click(page, IDC_SYSTEM_AUTOSTART);
        EXPECT_FALSE(page.IsApplyEnabled()) << "back to the stored value";
        for (UINT id : {IDC_SYSTEM_AUTOSTART, IDC_SYSTEM_WELCOME, IDC_SYSTEM_UPDATE, IDC_SYSTEM_UPDATE_SPYWARE})
            Click(page, id);
        Click(page, IDC_OPTION_APPLY);
        EXPECT_FALSE(page.IsApplyEnabled());
        // Ending with Cancel after Apply shows that what was applied stays stored.
        options.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(0, m_rules.GetHeader()->startWithWindows);
    EXPECT_EQ(1, m_rules.GetHeader()->welcome);
    const std::vector<BYTE> file = RuleFile();
    // Byte 78 of the rule file holds the start with Windows and byte 81 the welcome setting. The
    // start must also be gone from the registry's run key.
    EXPECT_EQ(0, file[78]);
    EXPECT_EQ(1, file[81]);
    EXPECT_FALSE(RunValuePresent());
    EXPECT_NE(std::string::npos, VersionFile().find("[mainapp]\r\nautoupdate=0"));
    EXPECT_NE(std::string::npos, VersionFile().find("[zv.dat]\r\nautoupdate=1"));
    EXPECT_TRUE(TestApp().boxes.empty());
}

// Each page is its own unit of change. Ok on the Firewall page stores the sound setting in byte
// 79, while the change waiting on the System page is lost with the frame.
TEST_F(OptionsTest, OkAppliesItsOwnPageOnlyAndCancelStoresNothing) {
    const std::vector<BYTE> before = RuleFile();
    const INT_PTR okResult = Run([&](CScriptedOptions& options) {
        Click(options.Page(CSetSub::SystemPage), IDC_SYSTEM_WELCOME);
        Click(options, IDC_OPTIONS_TAB_FIREWALL);
        Click(options.Page(CSetSub::FirewallPage), IDC_FIREWALL_SOUND);
        Click(options.Page(CSetSub::FirewallPage), IDOK);
    });
    EXPECT_EQ(IDOK, okResult);
    std::vector<BYTE> after = RuleFile();
    EXPECT_EQ(before[81], after[81]) << "the System page's change is dropped";
    EXPECT_EQ(0, after[79]);

    // The second run starts from the file as the first one left it, so Cancel is compared with
    // that state.
    const INT_PTR cancelResult = Run([&](CScriptedOptions& options) {
        auto& page = static_cast<CSetSystemPage&>(options.Page(CSetSub::SystemPage));
        Click(page, IDC_SYSTEM_WELCOME);
        Click(page, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, cancelResult);
    EXPECT_EQ(after, RuleFile());
    EXPECT_TRUE(TestApp().boxes.empty());
}

TEST_F(OptionsTest, CloseButtonAsksOnlyForUnappliedChangesAndStoresOnlyOnYes) {
    struct Case {
        int answer;
        // No comes first, because Yes changes the rule file, which is not put back between the
        // passes.
        BYTE storedSound;
    } cases[] = {{IDNO, 1}, {IDYES, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TestApp().Reset();
        // The answer is queued in advance; the message box takes it instead of waiting for a user.
        TestApp().answers.push_back(c.answer);
        m_rules.GetHeader()->soundAlert = 1;
        int soundAfterClose = -1;
        CSetFirewallPage* firewall = nullptr;
        const INT_PTR result = Run([&](CScriptedOptions& options) {
            firewall = static_cast<CSetFirewallPage*>(&options.Page(CSetSub::FirewallPage));
            // The change is made on a page that is not in front. The close button has to find it
            // all the same, though the System page is showing.
            Click(*firewall, IDC_FIREWALL_SOUND);
            Click(options, IDC_OPTIONS_CLOSE);
            // Read while the step is still running, when the page's window still exists even
            // though the close has been handled. After No the switch is back at 1, after Yes it
            // stays at 0.
            soundAfterClose = firewall->m_sound.GetToggleState();
        });
        // The close button gives Cancel even after Yes; only the stores tell the two answers
        // apart.
        EXPECT_EQ(IDCANCEL, result);
        ASSERT_EQ(1u, TestApp().boxes.size());
        EXPECT_EQ("Do you want to save the changes?", TestApp().boxes[0]);
        EXPECT_EQ(c.storedSound, RuleFile()[79]);
        EXPECT_EQ(c.storedSound, m_rules.GetHeader()->soundAlert);
        EXPECT_EQ(c.storedSound, soundAfterClose) << "No reloads the stored value";
    }
}

TEST_F(OptionsTest, FirewallPageFollowsTheLogCheckAndStoresItsValues) {
    m_rules.GetHeader()->logSizeLimit = 5;
    m_skin.Face.MainDlg.bShowWarnDialog = 1;
    Run([&](CScriptedOptions& options) {
        Click(options, IDC_OPTIONS_TAB_FIREWALL);
        auto& page = static_cast<CSetFirewallPage&>(options.Page(CSetSub::FirewallPage));
        // The choices start at size 1, so the index is the size less one.
        EXPECT_EQ(4, page.m_logSize.GetCurSel()) << "size 5";
        EXPECT_TRUE(page.m_logSize.IsWindowEnabled());
        Click(page, IDC_FIREWALL_LOG);
        EXPECT_FALSE(page.m_logSize.IsWindowEnabled());
        // Cancelling puts the stored values back into the controls, and what depends on them must
        // follow: the size list is enabled again together with the log switch.
        page.OnCancel();
        EXPECT_TRUE(page.m_logSize.IsWindowEnabled()) << "logging is stored on";
        EXPECT_FALSE(page.IsApplyEnabled());

        // Selecting by code sends no notification to the parent, unlike a choice by the user. The
        // message is sent by hand so that the page notices the change.
        page.m_logSize.SetCurSel(8);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIREWALL_LOG_SIZE, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.m_logSize.m_hWnd));
        EXPECT_TRUE(page.IsApplyEnabled());
        Click(page, IDC_FIREWALL_MESSAGE);
        Click(page, IDC_FIREWALL_STEALTH);
        Click(page, IDOK);
    });
    const std::vector<BYTE> file = RuleFile();
    // Index 8 is size 9, stored as a two-byte number with the low byte first.
    EXPECT_EQ(9, file[84] | (file[85] << 8));
    EXPECT_EQ(0, file[80]);
    EXPECT_EQ(1, file[77]);
    // The warning flag has to change in the loaded skin data and in its stored copy; otherwise the
    // next start would bring the old value back.
    EXPECT_EQ(0, m_skin.Face.MainDlg.bShowWarnDialog);
    EXPECT_EQ(0, m_skin.ReadInt("MainDlg", "bShowWarnDialog"));
}

// A size outside the choices used to show no selection, and Apply then stored 0, after
// which the log file started over at every append.
TEST_F(OptionsTest, FirewallPageNeverStoresALogSizeOutsideTheChoices) {
    // Sizes are held to 1 to 10: 0 becomes 1, while 11 and 65535 become 10. The last two rows show
    // that both limits pass unchanged.
    struct Case {
        WORD stored;
        WORD applied;
    } cases[] = {{0, 1}, {11, 10}, {0xFFFF, 10}, {1, 1}, {10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m_rules.GetHeader()->logSizeLimit = c.stored;
        Run([&](CScriptedOptions& options) {
            auto& page = static_cast<CSetFirewallPage&>(options.Page(CSetSub::FirewallPage));
            EXPECT_EQ(c.applied - 1, page.m_logSize.GetCurSel());
            // Another setting is changed so that Ok has something to store; the corrected size
            // goes to the file with it.
            Click(page, IDC_FIREWALL_SOUND);
            Click(page, IDOK);
        });
        const std::vector<BYTE> file = RuleFile();
        EXPECT_EQ(c.applied, file[84] | (file[85] << 8));
    }
}

TEST_F(OptionsTest, PopupPageChangesOnlyItsByteOfTheExceptionFileHeader) {
    // A record and a default answer give the header contents that a careless write would destroy.
    PopupAclRecord record{};
    strcpy(record.site, "www.example.com");
    ASSERT_EQ(POPUPACL_DONE, m_popups.AddRecord(record));
    m_popups.SetDefaultAction(2);
    const std::vector<BYTE> before = PopupFile();
    ASSERT_EQ(0x12, before[356]);
    ASSERT_EQ(0x10, before[357]);
    Run([&](CScriptedOptions& options) {
        auto& page = static_cast<CSetPopupPage&>(options.Page(CSetSub::PopupPage));
        EXPECT_EQ(1, page.m_sound.GetToggleState());
        EXPECT_EQ(0, page.m_message.GetToggleState());
        Click(page, IDC_POPUP_SOUND);
        Click(page, IDC_POPUP_MESSAGE);
        Click(page, IDOK);
    });
    std::vector<BYTE> after = PopupFile();
    // Sound goes from on to off and message from off to on, so the two hex digits of this byte
    // trade places: 0x10 becomes 0x01.
    EXPECT_EQ(0x01, after[357]);
    // With the one expected change undone, the rest of the file can be compared as a whole.
    after[357] = before[357];
    EXPECT_EQ(before, after) << "record count, filtering and default answer kept";
}

// With the store closed (a failed compaction) or a header cut short, the page used to
// toggle bits of a buffer that was never read and write it over the file.
TEST_F(OptionsTest, PopupPageWithAnUnreadableHeaderSaysSoAndChangesNothing) {
    struct Case {
        const char* name;
        bool close;
    } cases[] = {{"store closed", true}, {"header cut short", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp().Reset();
        m_popups.Close();
        if (!c.close) {
            // One hundred bytes end well before byte 357, where the page's settings lie. The file
            // still opens, so the page itself has to notice the short header.
            WriteFileBytes(m_folder.File("aclpus.dat"), std::vector<BYTE>(100, 0x11));
            ASSERT_EQ(POPUPACL_DONE, m_popups.Open(m_folder.File("aclpus.dat").c_str()));
        }
        const std::vector<BYTE> before = PopupFile();
        bool stayedOpen = false;
        const INT_PTR result = Run([&](CScriptedOptions& options) {
            auto& page = static_cast<CSetPopupPage&>(options.Page(CSetSub::PopupPage));
            // The filler 0x11 would show the sound as on if it were taken for settings; an unread
            // header shows it as off.
            EXPECT_EQ(0, page.m_sound.GetToggleState());
            Click(page, IDC_POPUP_MESSAGE);
            Click(page, IDOK);
            stayedOpen = page.IsApplyEnabled();
            // Ok was refused and the frame is still open, so the step ends it with a result that
            // no button gives.
            options.EndDialog(IDABORT);
        });
        EXPECT_EQ(IDABORT, result);
        EXPECT_TRUE(stayedOpen);
        // Comparing the whole list also proves that there was just one box.
        EXPECT_EQ(std::vector<std::string>{"Fail to read the Pop-Up Stopper settings."}, TestApp().boxes);
        EXPECT_EQ(before, PopupFile());
    }
}

// The integer exchange used to run at every text change: a box while the page loaded and
// at every emptied edit, and Apply went on to store after a failed exchange.
TEST_F(OptionsTest, SpywarePageValidatesQuietlyAndRefusesANonIntegerOnceAtApply) {
    bool stayedOpen = false;
    const INT_PTR result = Run([&](CScriptedOptions& options) {
        auto& page = static_cast<CSetSpywarePage&>(options.Page(CSetSub::SpywarePage));
        EXPECT_EQ("7", std::string(page.m_scan.GetWindowText()));
        EXPECT_EQ("30", std::string(page.m_backup.GetWindowText()));
        EXPECT_FALSE(page.IsApplyEnabled());
        // An emptied edit counts as a change but raises no box, since the user may be in the
        // middle of typing. Typing the stored 7 again takes the change back.
        page.m_scan.SetWindowText("");
        EXPECT_TRUE(page.IsApplyEnabled());
        page.m_scan.SetWindowText("7");
        EXPECT_FALSE(page.IsApplyEnabled());
        page.m_backup.SetWindowText("many");
        EXPECT_TRUE(TestApp().boxes.empty());
        // The text is first checked here. The refusal leaves the page open with its change
        // pending, so the corrected number can go in with a second Ok.
        Click(page, IDOK);
        stayedOpen = page.IsApplyEnabled();
        page.m_backup.SetWindowText("14");
        Click(page, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(std::vector<std::string>{"Please enter an integer."}, TestApp().boxes);
    // One store in all: the refused Ok did not write the scan days on their own.
    EXPECT_EQ(1, m_spyware.sets);
    EXPECT_EQ(7, m_spyware.scanDays);
    EXPECT_EQ(14, m_spyware.backupDays);
}

TEST_F(OptionsTest, EnterAndEscapeInsideAPageEndTheOptionsAsOkAndCancel) {
    struct Case {
        WPARAM key;
        INT_PTR result;
        bool stores;
    } cases[] = {{VK_RETURN, IDOK, true}, {VK_ESCAPE, IDCANCEL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const BYTE stored = RuleFile()[81];
        // The copy in memory is set to the file's value, so each pass starts with both in
        // agreement whatever the one before it did.
        m_rules.GetHeader()->welcome = stored;
        const INT_PTR result = Run([&](CScriptedOptions& options) {
            auto& page = static_cast<CSetSystemPage&>(options.Page(CSetSub::SystemPage));
            Click(page, IDC_SYSTEM_WELCOME);
            // The key is posted, not sent, because dialog keys are handled as the modal loop takes
            // messages from the queue. The step returns and the key then ends the frame.
            page.m_welcome.PostMessage(WM_KEYDOWN, c.key, 0);
        });
        EXPECT_EQ(c.result, result);
        // Enter stores the flipped value, Escape leaves the byte as it was.
        EXPECT_EQ(c.stores ? !stored : stored, RuleFile()[81]);
    }
}

TEST_F(OptionsTest, TabWalksThePageAndAPressInThePageStripDragsTheOptionsWindow) {
    HWND afterTab = nullptr;
    std::vector<MSG> presses;
    Run([&](CScriptedOptions& options) {
        auto& page = static_cast<CSetSystemPage&>(options.Page(CSetSub::SystemPage));
        page.m_autoStart.SetFocus();
        page.m_autoStart.PostMessage(WM_KEYDOWN, VK_TAB, 0);
        // The posted Tab is still in the queue; the focus moves only once it has been pumped.
        PumpQueued();
        afterTab = ::GetFocus();
        EXPECT_EQ(page.m_welcome.m_hWnd, afterTab);

        CRect frameBefore;
        options.GetDlgItem(IDC_OPTIONS_PAGE_FRAME)->GetWindowRect(&frameBefore);
        // The presses are recorded at the frame, because the page passes a press in its strip on
        // to the window around it.
        CRecordingWindow::RecordCaptionPressesOf(options.m_hWnd, &presses);
        // The strip covers the rows from 0 to its height less one, so this is the first row below
        // it and the next press is the last row inside.
        page.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, CSkinDialog::DragStripHeight));
        PumpQueued();
        EXPECT_TRUE(presses.empty()) << "below the strip";
        page.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, CSkinDialog::DragStripHeight - 1));
        PumpQueued();
        CRect frameAfter;
        options.GetDlgItem(IDC_OPTIONS_PAGE_FRAME)->GetWindowRect(&frameAfter);
        // The page must not be dragged out of its place within the frame.
        EXPECT_EQ(frameBefore, frameAfter);
        options.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(1u, presses.size());
    // For a press outside the client area, wParam carries the hit-test code; the caption code is
    // what makes Windows drag the window.
    EXPECT_EQ(static_cast<WPARAM>(HTCAPTION), presses[0].wParam);
}

// What the keyboard does in the options, as the focused window gets its keys.
void PressTab() {
    ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    PumpQueued();
}
void PressMnemonic(char letter) {
    ::PostMessageA(::GetFocus(), WM_SYSCHAR, letter, 1 << 29);
    PumpQueued();
}
void PressSpace() {
    ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_SPACE, 0);
    ::PostMessageA(::GetFocus(), WM_KEYUP, VK_SPACE, 0xC0000001);
    PumpQueued();
}

// The controls of window that Tab may stop at now.
std::set<HWND> TabStops(HWND window) {
    std::set<HWND> stops;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if ((::GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) && ::IsWindowVisible(child) && ::IsWindowEnabled(child))
            stops.insert(child);
    }
    return stops;
}

// Tab used to go round the four tabs and the two title buttons only: the pages lay in a
// frame that was no control parent, and inside a page Tab went round that page alone.
// A tab that was pressed from the keyboard also took the focus with it as it became
// disabled.
TEST_F(OptionsTest, TabReachesEveryControlOfTheShownPageAndGoesOnToTheTabs) {
    const UINT tabIds[] = {IDC_OPTIONS_TAB_SYSTEM, IDC_OPTIONS_TAB_FIREWALL, IDC_OPTIONS_TAB_POPUP,
                           IDC_OPTIONS_TAB_SPYWARE};
    Run([&](CScriptedOptions& options) {
        for (int index = 0; index < CSetSub::PageCount; ++index) {
            SCOPED_TRACE(index);
            Click(options, tabIds[index]);
            const HWND page = options.Page(index).m_hWnd;
            const std::set<HWND> pageStops = TabStops(page);
            const std::set<HWND> frameStops = TabStops(options.m_hWnd);
            ASSERT_FALSE(pageStops.empty());
            std::set<HWND> reached;
            bool leftThePage = false;
            for (size_t press = 0; press < 2 * (pageStops.size() + frameStops.size()); ++press) {
                const bool wasInPage = ::IsChild(page, ::GetFocus()) != FALSE;
                PressTab();
                reached.insert(::GetFocus());
                leftThePage = leftThePage || (wasInPage && frameStops.count(::GetFocus()));
            }
            for (HWND stop : pageStops) EXPECT_EQ(1u, reached.count(stop)) << "control " << ::GetDlgCtrlID(stop);
            EXPECT_TRUE(leftThePage) << "Tab goes on from the page to the options' own buttons";
        }
        options.EndDialog(IDCANCEL);
    });
}

// The labels came after their checks, so a label's mnemonic moved to the check after its
// own: Alt+U, then Space, ticked the spyware-definition box.
TEST_F(OptionsTest, AMnemonicMovesToTheControlItsLabelNames) {
    int upgrade = -1;
    int definitions = -1;
    Run([&](CScriptedOptions& options) {
        auto& page = static_cast<CSetSystemPage&>(options.Page(CSetSub::SystemPage));
        struct Start {
            const char* name;
            CWnd& focus;
        } starts[] = {{"from the options window", options}, {"from a check of the page", page.m_welcome}};
        for (const Start& start : starts) {
            SCOPED_TRACE(start.name);
            start.focus.SetFocus();
            PressMnemonic('u');
            EXPECT_EQ(page.m_update.m_hWnd, ::GetFocus());
        }
        PressSpace();
        upgrade = page.m_update.GetToggleState();
        definitions = page.m_updateSpyware.GetToggleState();
        options.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(0, upgrade) << "stored on, ticked off";
    EXPECT_EQ(0, definitions) << "stored off, left alone";
}

// Enter on a focused button used to be Ok wherever the focus was: on Cancel it stored the
// page and closed, on a tab it closed the options without storing.
TEST_F(OptionsTest, EnterPressesTheFocusedButton) {
    struct Case {
        const char* name;
        UINT button;
        bool onPage;  // a button of the System page, else of the options window
        INT_PTR result;
        bool stored;
        int page;  // shown after the press, while the options stay open
    } cases[] = {
        {"Cancel", IDCANCEL, true, IDCANCEL, false, -1},
        {"Apply", IDC_OPTION_APPLY, true, IDABORT, true, CSetSub::SystemPage},
        {"the Firewall tab", IDC_OPTIONS_TAB_FIREWALL, false, IDABORT, false, CSetSub::FirewallPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BYTE stored = RuleFile()[81];
        m_rules.GetHeader()->welcome = stored;
        int shownPage = -1;
        const INT_PTR result = Run([&](CScriptedOptions& options) {
            CWnd& page = options.Page(CSetSub::SystemPage);
            Click(page, IDC_SYSTEM_WELCOME);
            CWnd* button = (c.onPage ? page : static_cast<CWnd&>(options)).GetDlgItem(c.button);
            button->SetFocus();
            button->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
            PumpQueued();
            shownPage = options.GetCurrentPage();
            if (c.result == IDABORT) options.EndDialog(IDABORT);
        });
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.stored ? !stored : stored, RuleFile()[81]);
        if (c.page >= 0) {
            EXPECT_EQ(c.page, shownPage);
        }
    }
}

}  // namespace
