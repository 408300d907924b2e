// The road a user walks, through the real Tessarine.exe and UpDate.exe under Wine with the
// stand-in driver, filter library and anti-spyware library and the scenario player:
// start-up with the splash, a program's query answered into a rule, its connection with
// traffic, another one blocked by the filter side and logged and alerted while the passed
// one is not, a site query left to time out, the three views and a rule's information
// window, net lock and stealth from the tray, the options with the stopped-pop-up alert
// switched on, a site banned in the banned-sites list's editor, a pop-up stopped and then
// let through by an exception added in the pop-up exceptions window, the updater started
// by the main window against a local update server with a signed release, About with the
// new version, Exit. Every window met is shot once into <build>\shots\road\; at the end
// the stand-ins' records of the whole run are compared with what the road makes them say.
#include "AppTestSupport.h"
#include "ProgramRunner.h"
#include "../support/ScreenShot.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "../support/ZVCallLog.h"
#include "../updater/ReleasePublisher.h"
#include "../updater/TestHttpServer.h"
#include "../updater/UpdaterProcess.h"

#include "../../engine/WindowMessages.h"
#include "../../resources/TessarineRes.h"
#include "../../standins/FilterSide.h"
#include "../../updater/CheckDue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A program of the prefix, so its information window has a file to describe.
const char kMines[] = "C:\\windows\\system32\\winemine.exe";
const char kGame[] = "C:\\Apps\\Game.exe";
const char kSoundLogSetting[] = "TESSARINE_SOUND_LOG";
const BYTE kSeenByNetState = 6;
const BYTE kResultPass = 0;
const BYTE kResultBlock = 1;
const BYTE kResultTimeOut = 10;
const char kBrowser[] = "C:\\Apps\\Web Browser.exe";
// The main window's timer that starts the updater every 30 minutes.
const UINT_PTR kUpdaterTimerId = 9998;
const char kDefinitions[] = "anti-spyware definitions 1.0005, signed";
const char kUpdateTitle[] = "Tessarine Personal Firewall update";
const int kUpdateStatusId = 1004;
const int kMessageTextId = 0xFFFF;
const size_t kPopupAlertByteOffset = 357;

bool HasControl(HWND window, int id) { return GetDlgItem(window, id) != nullptr; }

BOOL CALLBACK FindShownGrid(HWND child, LPARAM found) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (strcmp(className, "MFCGridCtrl") != 0 || !IsWindowVisible(child)) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The file names of a log of paths, one a line, in order.
std::vector<std::string> FileNamesOf(const std::string& lines) {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t end; (end = lines.find_first_of("\r\n", start)) != std::string::npos; start = end + 1) {
        const std::string line = lines.substr(start, end - start);
        if (!line.empty()) names.push_back(line.substr(line.find_last_of('\\') + 1));
    }
    return names;
}


class Road : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(IsFirewallRunning()) << "a Tessarine started outside the test is running in this prefix";
        ASSERT_TRUE(CopyProgramFiles(m_folder));
        ASSERT_TRUE(m_folder.CopyTreeFromBuild("Sound"));
        ASSERT_TRUE(m_driver.IsOpen()) << "the stand-in driver is not installed in this prefix";
        ASSERT_TRUE(m_zv.IsOpen());
        SetEnvironmentVariableA(kSoundLogSetting, m_folder.File("sounds.txt").c_str());
        m_shots = ShotFolder("road");
        SetUpUpdateServer();
    }
    // The installed updater beside the firewall program, its shipped version file pointed
    // at the local update server, and the publisher's key: nothing newer of the firewall
    // program, a signed release of the anti-spyware definitions that copies its payload
    // and then says so. The payload waits for the test, so its download window is seen.
    void SetUpUpdateServer() {
        ASSERT_TRUE(m_server.Start());
        ASSERT_TRUE(m_folder.CopyFromBuild("UpDate.exe"));
        ASSERT_TRUE(m_publisher.MakeKeys());
        m_publisher.InstallKey(m_folder);
        std::string versions = ReadFileText(BuildFolder() + "fileversion.ini");
        const struct { const char* section; const char* releaseFile; } components[] = {
            {"[mainapp]", "/mainapp.ini"}, {"[zv.dat]", "/zv.ini"}};
        for (const auto& component : components) {
            const size_t at = versions.find("checkurl=", versions.find(component.section));
            ASSERT_NE(at, std::string::npos) << component.section;
            versions.insert(at + strlen("checkurl="), m_server.Url(component.releaseFile));
        }
        m_folder.Write("fileversion.ini", versions);
        m_server.Serve("/mainapp.ini", {200, "[release1.0]\nmainversion=1\nminiversion=0\n"});
        m_payloads.Write("zv.dat", kDefinitions);
        ReleaseSection release;
        release.name = "definitions1.5";
        release.mainVersion = 1;
        release.miniVersion = 5;
        release.action = 2 | 8;
        release.targetFileName = "zv.dat";
        release.downloadUrl = m_server.Url("/zv.dat");
        release.beforeInfo = "New anti-spyware definitions are ready. Update now?";
        release.afterInfo = "The anti-spyware definitions are up to date.";
        release.extra = "checkurl=" + m_server.Url("/zv.ini") + "\nupdateinternal=1\n";
        const std::string signedRelease = m_publisher.Signed("zv.dat", release, m_payloads.File("zv.dat"));
        ASSERT_EQ(signedRelease.find("verifycode=\n"), std::string::npos) << "the release is signed";
        m_server.Serve("/zv.ini", {200, signedRelease});
        m_server.Serve("/zv.dat", {200, kDefinitions, TestHttpServer::Delivery::Gated});
    }
    void TearDown() override {
        if (m_main) {
            PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
            m_runner.WaitForExit(kDeadlineMs);
        }
        RunToEnd("-remove");
        SetEnvironmentVariableA(kSoundLogSetting, nullptr);
    }

    void RunToEnd(const std::string& arguments) {
        ProgramRunner runner;
        ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), arguments));
        ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
    }
    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0) {
        DWORD_PTR result = 0;
        EXPECT_NE(0, SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kDeadlineMs, &result));
        return static_cast<LRESULT>(result);
    }
    void Command(UINT id) { Send(m_main, WM_COMMAND, id); }
    void Click(HWND window, int id) {
        Send(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
    // Shoots the screen once every window has painted what it was sent; the window's
    // program has handled everything before.
    void Shoot(const std::string& name, HWND window = nullptr) {
        Send(window ? window : m_main, WM_NULL, 0);
        EXPECT_TRUE(WriteFileBytes(NextShot(name), SettledScreen())) << name;
    }
    std::string NextShot(const std::string& name) {
        char number[8];
        snprintf(number, sizeof number, "%02d-", ++m_shotCount);
        return m_shots + number + name + ".bmp";
    }
    // The splash and the site query show for a moment only: the program is held while
    // each capture is taken, as long as the window is there, so even a slow machine sees
    // it whole; the last capture, the one furthest from its first paint, is kept.
    bool ShootWhileShown(HWND window, const std::string& name) {
        std::vector<BYTE> shot;
        for (;;) {
            if (!m_runner.Suspend()) return false;
            const bool shown = IsWindowVisible(window) != FALSE;
            if (shown) shot = CaptureScreen();
            m_runner.Resume();
            if (!shown) break;
            Sleep(100);
        }
        return !shot.empty() && WriteFileBytes(NextShot(name), shot);
    }
    // Right-clicks down the main window's shown grid, from its header, until a row opens
    // the information window; the window, or null.
    HWND OpenRuleInformation() {
        HWND grid = nullptr;
        EnumChildWindows(m_main, FindShownGrid, reinterpret_cast<LPARAM>(&grid));
        if (!grid) return nullptr;
        const auto isInfo = [](HWND w) { return HasControl(w, IDC_INFO_DELETE); };
        for (int y = 4; y < 80; y += 6) {
            POINT point{60, y};
            ClientToScreen(grid, &point);
            SetCursorPos(point.x, point.y);
            Send(grid, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, y));
            Send(grid, WM_RBUTTONUP, 0, MAKELPARAM(60, y));
            if (HWND info = WaitForProgramDialog(m_main, isInfo, 0)) return info;
        }
        return nullptr;
    }
    std::string VersionValue(const char* section, const char* key) {
        char text[256] = {};
        GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, m_folder.File("fileversion.ini").c_str());
        return text;
    }
    // A window that has risen into the screen's corner.
    bool Risen(HWND window) {
        return WaitFor([&] {
            RECT rect;
            GetWindowRect(window, &rect);
            return rect.bottom == GetSystemMetrics(SM_CYSCREEN) - 34 && rect.bottom - rect.top > 100;
        });
    }
    standin::SessionRequest Connection(const char* path, BYTE state) {
        standin::SessionRequest request;
        request.state = state;
        request.appPath = path;
        request.remoteAddress = 0x0A010203;
        request.localPort = 1030;
        request.remotePort = 25;
        return request;
    }
    bool SeenByNetState(int slot) {
        return WaitFor([&] { return m_session.Slot(slot)->seenByNetState == kSeenByNetState; });
    }
    void End(int slot, BYTE result) {
        m_session.Slot(slot)->result = result;
        MemoryBarrier();
        m_session.MarkClosed(slot);
    }

    CTestFolder m_folder;
    StandinDriver m_driver;
    CallLog m_calls;
    ZVCallLogReader m_zv;
    ProgramRunner m_runner;
    standin::SessionMemory m_session;
    HWND m_main = nullptr;
    std::string m_shots;
    int m_shotCount = 0;
    TestHttpServer m_server;
    ReleasePublisher m_publisher;
    CTestFolder m_payloads;
};

TEST_F(Road, FromStartToExit) {
    RunToEnd("-install");
    m_driver.Reset();
    m_calls.Clear();
    m_zv.Clear();

    // Start-up with the splash; the main window comes hidden; the tray opens it with the
    // tip of the day.
    ASSERT_TRUE(m_runner.Start(m_folder.File("Tessarine.exe"), ""));
    HWND splash = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (splash = m_runner.PopupWindow()) != nullptr; })) << "the splash of a first start";
    EXPECT_TRUE(ShootWhileShown(splash, "splash"));
    m_main = m_runner.WaitForMainWindow(kDeadlineMs);
    ASSERT_NE(m_main, nullptr);
    EXPECT_FALSE(IsWindowVisible(m_main));
    Command(ID_TRAY_OPEN);
    EXPECT_TRUE(IsWindowVisible(m_main));
    HWND tips = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_TIPS_NEXT); });
    ASSERT_NE(tips, nullptr);
    Shoot("tips");
    PostMessageA(tips, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(tips); }));
    Shoot("net-state-view");

    // A program asks: the query rises, Pass makes a rule in the rule file and the slot's result.
    ASSERT_TRUE(m_session.Open()) << "the filter library made the session memory";
    const int mines = m_session.FillSlot(Connection(kMines, standin::kStateAppQuery));
    ASSERT_GE(mines, 0);
    HWND query = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_CHECK_REMEMBER); });
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(Risen(query));
    Shoot("application-query");
    Click(query, IDC_PASS);
    BYTE result = 0xFF;
    ASSERT_TRUE(m_session.WaitForAnswer(mines, kDeadlineMs, &result));
    EXPECT_EQ(result, kResultPass);
    EXPECT_TRUE(WaitFor([&] { return m_folder.Read("QYACL.cfg").find(kMines) != std::string::npos; }))
        << "the answer is a rule in the rule file";
    EXPECT_NE(m_session.Slot(mines)->ruleNumber, -1);

    // The passed connection and its traffic in the net-state view.
    m_session.SetByteCounts(mines, 1200, 64000);
    EXPECT_TRUE(SeenByNetState(mines));

    // The filter side blocks another program's connection: alerted with its sound and
    // logged. The passed one ends too, and is not logged.
    const int game = m_session.FillSlot(Connection(kGame, standin::kStateOpen));
    ASSERT_GE(game, 0);
    ASSERT_TRUE(SeenByNetState(game));
    Shoot("net-state-connections");
    End(game, kResultBlock);
    ASSERT_TRUE(m_session.WaitForFree(game, kDeadlineMs));
    HWND alert = WaitForProgramDialog(m_main, [](HWND w) {
        return HasControl(w, IDC_PRODUCT) && !HasControl(w, IDC_PASS);
    });
    ASSERT_NE(alert, nullptr) << "the block alert";
    EXPECT_TRUE(Risen(alert));
    Shoot("block-alert");
    End(mines, kResultPass);
    ASSERT_TRUE(m_session.WaitForFree(mines, kDeadlineMs));
    EXPECT_TRUE(WaitFor([&] { return m_folder.Exists("QyAppLog.dat") &&
                                     m_folder.Read("QyAppLog.dat").find(kGame) != std::string::npos; }));
    EXPECT_EQ(m_folder.Read("QyAppLog.dat").find(kMines), std::string::npos) << "a passed connection is not logged";
    EXPECT_TRUE(WaitFor([&] { return !m_folder.Read("sounds.txt").empty(); })) << "the block's sound";

    // The filter side asks about a site the same program connects to; the question closes
    // by itself a moment after it has risen, and the slot gets the time-out.
    standin::SessionRequest siteRequest = Connection(kMines, standin::kStateSiteQuery);
    siteRequest.remoteSite = "ads.example.com";
    const int site = m_session.FillSlot(siteRequest);
    ASSERT_GE(site, 0);
    HWND siteQuery = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_SITE); });
    ASSERT_NE(siteQuery, nullptr);
    EXPECT_TRUE(ShootWhileShown(siteQuery, "site-query"));
    ASSERT_TRUE(m_session.WaitForAnswer(site, kDeadlineMs, &result));
    EXPECT_EQ(result, kResultTimeOut);
    m_session.Slot(site)->inUse = 0;

    Command(IDC_LOGS_TAB);
    Shoot("log-view");
    // The program's rule, right-clicked in the program filter view, opens its information.
    Command(IDC_PROGRAM_FILTER_TAB);
    Shoot("program-filter-view");
    HWND info = OpenRuleInformation();
    ASSERT_NE(info, nullptr) << "a right click on the rule's row opens its information";
    EXPECT_EQ("Pass", TextOf(GetDlgItem(info, IDC_INFO_ACCESS)));
    Shoot("application-information");
    Click(info, IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(info));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, 0);  // back in the corner, over no window
    Command(IDC_NET_STATE_TAB);

    // Net lock and stealth from the tray; stealth warns first with the shipped skin.
    Command(ID_TRAY_NET_LOCK);
    EXPECT_EQ(2, m_driver.Record().sharedWord1);
    Shoot("net-lock");
    Command(ID_TRAY_NET_LOCK);
    EXPECT_EQ(1, m_driver.Record().sharedWord1);
    PostMessageA(m_main, WM_COMMAND, ID_TRAY_HIDE_COMPUTER, 0);
    HWND warning = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_STEALTH_DONT_SHOW); });
    ASSERT_NE(warning, nullptr);
    Shoot("stealth-warning");
    PostMessageA(warning, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return m_driver.Record().sharedWord0 == 1; }));
    Command(ID_TRAY_HIDE_COMPUTER);
    EXPECT_EQ(0, m_driver.Record().sharedWord0);

    // The options, each page shot; the stopped-pop-up alert is switched on and applied, and
    // a value typed on the anti-spyware page is applied with OK.
    PostMessageA(m_main, WM_COMMAND, IDC_OPTIONS, 0);
    HWND options = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_OPTIONS_PAGE_FRAME); });
    ASSERT_NE(options, nullptr);
    const struct { int tab; const char* name; } pages[] = {
        {IDC_OPTIONS_TAB_SYSTEM, "options-system"}, {IDC_OPTIONS_TAB_FIREWALL, "options-firewall"},
        {IDC_OPTIONS_TAB_POPUP, "options-popup-stopper"}, {IDC_OPTIONS_TAB_SPYWARE, "options-anti-spyware"}};
    for (const auto& page : pages) {
        Send(options, WM_COMMAND, page.tab);
        Shoot(page.name);
    }
    Send(options, WM_COMMAND, IDC_OPTIONS_TAB_POPUP);
    HWND popupPage = WaitForShownPage(options, IDC_POPUP_MESSAGE);
    ASSERT_NE(popupPage, nullptr);
    Click(popupPage, IDC_POPUP_MESSAGE);
    Click(popupPage, IDC_OPTION_APPLY);
    EXPECT_EQ(0x11, static_cast<BYTE>(m_folder.Read("aclpus.dat").at(kPopupAlertByteOffset)))
        << "the alert window on, the sound as it was";
    Send(options, WM_COMMAND, IDC_OPTIONS_TAB_SPYWARE);
    HWND spyware = WaitForShownPage(options, IDC_SPYWARE_SCAN);
    ASSERT_NE(spyware, nullptr);
    Send(GetDlgItem(spyware, IDC_SPYWARE_SCAN), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12"));
    PostMessageA(spyware, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(options); }));
    const std::vector<ZVCallEntry> sets = m_zv.Calls(ZV_SET_CONFIG);
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ(12, sets[0].arg1);

    // The two site lists from the main window's buttons. A pop-up of a page that is not an
    // exception is stopped with its alert and sound; once the page is added in the
    // exceptions window's editor, its next pop-up passes.
    Command(IDC_BLOCK_SITE);
    HWND bannedSites = ListWindow(kBannedSitesTitle);
    ASSERT_NE(bannedSites, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(bannedSites) != FALSE; }));
    HWND siteEditor = OpenSiteEditor(bannedSites);
    ASSERT_NE(siteEditor, nullptr);
    Shoot("banned-site-editor");
    EXPECT_TRUE(FinishSiteEditor(siteEditor, "10.1.2.3", "the game's server"));
    EXPECT_TRUE(WaitFor([&] { return m_folder.Read("QYACL.cfg").find("10.1.2.3") != std::string::npos; }));
    Shoot("banned-sites-list");
    Click(bannedSites, IDOK);
    EXPECT_FALSE(IsWindowVisible(bannedSites));
    Command(IDC_POPUP_EXCEPTIONS);
    HWND exceptions = ListWindow(kExceptionsTitle);
    ASSERT_NE(exceptions, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(exceptions) != FALSE; }));
    Shoot("popup-exceptions-list");
    EXPECT_EQ(0, PlayScenario(m_folder, std::string("popup-program \"") + kBrowser + "\"\n"
                                        "popup first news.example.com http://ads.example.com/window.html\n"
                                        "expect-popup first stop\n"))
        << "the scenario player's expectations";
    HWND stopped = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_POPUP_SOURCE); });
    ASSERT_NE(stopped, nullptr) << "the stopped-pop-up alert";
    EXPECT_EQ("The stopped pop-up window was from news.example.com", TextOf(GetDlgItem(stopped, IDC_POPUP_SOURCE)));
    EXPECT_EQ("http://ads.example.com/window.html", TextOf(GetDlgItem(stopped, IDC_POPUP_ADDRESS)));
    EXPECT_TRUE(Risen(stopped));
    Shoot("popup-stopped-alert");
    HWND editor = OpenSiteEditor(exceptions);
    ASSERT_NE(editor, nullptr);
    Shoot("popup-exception-editor");
    EXPECT_TRUE(FinishSiteEditor(editor, "news.example.com", "reading"));
    EXPECT_NE(m_folder.Read("aclpus.dat").find("news.example.com"), std::string::npos);
    EXPECT_EQ(0, PlayScenario(m_folder, "popup second news.example.com http://ads.example.com/window.html\n"
                                        "expect-popup second allow\n"));
    Click(exceptions, IDOK);
    EXPECT_FALSE(IsWindowVisible(exceptions));

    // The main window's periodic timer starts the updater from the program folder. It asks
    // in its own words, shows the download, puts the publisher's verified question, copies
    // the definitions and says so; the About window then shows their version.
    PostMessageA(m_main, WM_TIMER, kUpdaterTimerId, 0);
    UpdaterProcess updater;
    ASSERT_TRUE(updater.Adopt(kDeadlineMs)) << "the main window started the updater";
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = updater.FindMessageBox()) != nullptr; })) << [&] {
        std::string asked;
        for (const std::string& path : m_server.Requests()) asked += path + " ";
        return "the update server was asked for: " + asked;
    }();
    EXPECT_EQ(kUpdateTitle, TextOf(question));
    EXPECT_EQ("A new version of Anti-spyware definitions is available.\n\nDo you want to update now?",
              TextOf(GetDlgItem(question, kMessageTextId)));
    Shoot("update-question", question);
    PressButton(question, IDYES);
    HWND download = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (download = updater.FindShownDialog()) != nullptr; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(GetDlgItem(download, IDOK)) == "Stop"; }));
    EXPECT_EQ(kUpdateTitle, TextOf(download));
    EXPECT_EQ("The new version - Anti-spyware definitions 1.0005 is downloading...",
              TextOf(GetDlgItem(download, kUpdateStatusId)));
    Shoot("update-download", download);
    m_server.OpenGate();
    HWND confirm = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (confirm = updater.FindMessageBox()) != nullptr && confirm != question; }));
    EXPECT_EQ("New anti-spyware definitions are ready. Update now?", TextOf(GetDlgItem(confirm, kMessageTextId)));
    Shoot("update-publisher-question", confirm);
    PressButton(confirm, IDYES);
    HWND done = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return (done = updater.FindMessageBox()) != nullptr && done != question && done != confirm;
    }));
    EXPECT_EQ("Update", TextOf(done));
    EXPECT_EQ("The anti-spyware definitions are up to date.", TextOf(GetDlgItem(done, kMessageTextId)));
    EXPECT_EQ("Update successfully.", TextOf(GetDlgItem(download, kUpdateStatusId)));
    Shoot("update-done", done);
    PressButton(done, IDOK);
    ASSERT_TRUE(updater.WaitForExit(kDeadlineMs));
    EXPECT_EQ(kDefinitions, m_folder.Read("zv.dat"));
    const std::string today = FormatProfileDate(std::time(nullptr));
    EXPECT_EQ("1", VersionValue("zv.dat", "mainversion"));
    EXPECT_EQ("5", VersionValue("zv.dat", "miniversion"));
    EXPECT_EQ(today, VersionValue("zv.dat", "updatetime"));
    EXPECT_EQ(today, VersionValue("mainapp", "checktime"));
    EXPECT_EQ("0", VersionValue("mainapp", "miniversion")) << "nothing newer of the firewall program";

    PostMessageA(m_main, WM_COMMAND, IDC_ABOUT, 0);
    HWND about = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_ABOUT_VERSION); });
    ASSERT_NE(about, nullptr);
    EXPECT_EQ("Version: 1.00.00", TextOf(GetDlgItem(about, IDC_ABOUT_VERSION)));
    EXPECT_EQ("Version: 1.00.05(" + today + ")", TextOf(GetDlgItem(about, IDC_ABOUT_SPYWARE_VERSION)));
    Shoot("about");
    PostMessageA(about, WM_COMMAND, IDC_ABOUT_OK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }));

    // Exit, then the stand-ins' records of the whole run.
    PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
    ASSERT_TRUE(m_runner.WaitForExit(kDeadlineMs));
    m_main = nullptr;
    EXPECT_TRUE(m_runner.Boxes().empty());

    // The filter library's calls, with the work mode of each code 0, in the order of the road.
    // The banned site goes through the rule memory, the pop-ups and their exception through
    // the pop-up memory and the exception file, the updater through the version file: none
    // of them calls the library.
    struct Call {
        uint32_t code;
        int mode;  // code 0's first byte; -1 for other codes
        bool operator==(const Call& other) const { return code == other.code && mode == other.mode; }
    };
    const std::vector<Call> expected = {
        {6, -1},                       // the program registers
        {1, -1}, {3, -1}, {1, -1},     // the rule memory: pause, publish, resume
        {8, -1},                       // the main window hands over the rule memory
        {0, 1}, {0, 1},                // the saved work mode, normal
        {5, -1}, {4, -1},              // the session monitor: slot count, memory
        {0, 2}, {0, 2},                // net lock from the tray
        {0, 1}, {0, 1},                // and off again
        {0, 0}, {6, -1},               // Exit: mode 0, the program deregisters
    };
    std::vector<Call> calls;
    const std::vector<uint32_t> codes = m_calls.Codes();
    for (size_t i = 0; i < codes.size(); ++i)
        calls.push_back({codes[i], codes[i] == 0 ? m_calls.Entry(i).block[0] : -1});
    EXPECT_TRUE(calls == expected) << [&] {
        std::string seen;
        for (const Call& call : calls) seen += std::to_string(call.code) + ":" + std::to_string(call.mode) + " ";
        return "calls seen: " + seen;
    }();
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(0, m_calls.Entry(i).result) << "call " << i;

    // The sounds, the update server's requests.
    EXPECT_EQ(FileNamesOf(m_folder.Read("sounds.txt")), (std::vector<std::string>{"msg.wav", "popup.wav"}));
    EXPECT_EQ(m_server.Requests(), (std::vector<std::string>{"/mainapp.ini", "/zv.ini", "/zv.dat"}));

    const StandinDriverRecord driver = m_driver.Record();
    EXPECT_EQ(1u, driver.handshakeCount);
    EXPECT_EQ(1u, driver.mapCount);
    EXPECT_EQ(1u, driver.unmapCount);
    EXPECT_EQ(3u, driver.filteringSwitches) << "off for the rule load, on after it, off at the end";
    EXPECT_EQ(0u, driver.lastFiltering);
    EXPECT_EQ(0u, driver.activeMappings);
    EXPECT_EQ(0u, driver.badRequests);
    EXPECT_FALSE(m_zv.Calls(ZV_CONSTRUCT).empty());
    EXPECT_EQ(m_zv.Calls(ZV_CONSTRUCT).size(), m_zv.Calls(ZV_DESTRUCT).size())
        << "every anti-spyware library object the run made is gone at its end";
}

}  // namespace
