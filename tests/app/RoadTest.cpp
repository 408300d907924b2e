// The road a user walks, through the real Tessarine.exe under Wine with the stand-in
// driver, filter library and anti-spyware library: start-up, a program's query answered
// into a rule, its connection with traffic, another one blocked by the filter side and
// logged and alerted while the passed one is not, the three views, net lock and stealth
// from the tray, an option applied, About, Exit. Every window met is shot once into
// <build>\shots\road\; at the end the stand-ins' records of the whole run are compared
// with what the road makes them say.
#include "AppTestSupport.h"
#include "ProgramRunner.h"
#include "../support/ScreenShot.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "../support/ZVCallLog.h"

#include "../../engine/WindowMessages.h"
#include "../../resources/TessarineRes.h"
#include "../../standins/FilterSide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kMail[] = "C:\\Apps\\Mail Client.exe";
const char kGame[] = "C:\\Apps\\Game.exe";
const char kSoundLogSetting[] = "TESSARINE_SOUND_LOG";
const BYTE kSeenByNetState = 6;
const BYTE kResultPass = 0;
const BYTE kResultBlock = 1;

bool HasControl(HWND window, int id) { return GetDlgItem(window, id) != nullptr; }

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
    // Shoots the screen once every window has painted what it was sent.
    void Shoot(const std::string& name) {
        Send(m_main, WM_NULL, 0);
        char number[8];
        snprintf(number, sizeof number, "%02d-", ++m_shotCount);
        EXPECT_TRUE(SaveScreenShot(m_shots + number + name + ".bmp")) << name;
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
};

TEST_F(Road, FromStartToExit) {
    RunToEnd("-install");
    m_driver.Reset();
    m_calls.Clear();
    m_zv.Clear();

    // Start-up: the main window comes hidden; the tray opens it with the tip of the day.
    ASSERT_TRUE(m_runner.Start(m_folder.File("Tessarine.exe"), ""));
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
    const int mail = m_session.FillSlot(Connection(kMail, standin::kStateAppQuery));
    ASSERT_GE(mail, 0);
    HWND query = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_CHECK_REMEMBER); });
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(Risen(query));
    Shoot("application-query");
    Click(query, IDC_PASS);
    BYTE result = 0xFF;
    ASSERT_TRUE(m_session.WaitForAnswer(mail, kDeadlineMs, &result));
    EXPECT_EQ(result, kResultPass);
    EXPECT_TRUE(WaitFor([&] { return m_folder.Read("QYACL.cfg").find(kMail) != std::string::npos; }))
        << "the answer is a rule in the rule file";
    EXPECT_NE(m_session.Slot(mail)->ruleNumber, -1);

    // The passed connection and its traffic in the net-state view.
    m_session.SetByteCounts(mail, 1200, 64000);
    EXPECT_TRUE(SeenByNetState(mail));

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
    End(mail, kResultPass);
    ASSERT_TRUE(m_session.WaitForFree(mail, kDeadlineMs));
    EXPECT_TRUE(WaitFor([&] { return m_folder.Exists("QyAppLog.dat") &&
                                     m_folder.Read("QyAppLog.dat").find(kGame) != std::string::npos; }));
    EXPECT_EQ(m_folder.Read("QyAppLog.dat").find(kMail), std::string::npos) << "a passed connection is not logged";
    EXPECT_TRUE(WaitFor([&] { return m_folder.Read("sounds.txt").find("Sound\\") != std::string::npos; }))
        << "the block's sound";

    Command(IDC_LOGS_TAB);
    Shoot("log-view");
    Command(IDC_PROGRAM_FILTER_TAB);
    Shoot("program-filter-view");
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

    // The options, each page shot; a value typed on the anti-spyware page is applied.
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
    HWND spyware = WaitForShownPage(options, IDC_SPYWARE_SCAN);
    ASSERT_NE(spyware, nullptr);
    Send(GetDlgItem(spyware, IDC_SPYWARE_SCAN), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("12"));
    PostMessageA(spyware, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(options); }));
    const std::vector<ZVCallEntry> sets = m_zv.Calls(ZV_SET_CONFIG);
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ(12, sets[0].arg1);

    PostMessageA(m_main, WM_COMMAND, IDC_ABOUT, 0);
    HWND about = WaitForProgramDialog(m_main, [](HWND w) { return HasControl(w, IDC_ABOUT_VERSION); });
    ASSERT_NE(about, nullptr);
    Shoot("about");
    PostMessageA(about, WM_COMMAND, IDC_ABOUT_OK, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }));

    // Exit, then the stand-ins' records of the whole run.
    PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
    ASSERT_TRUE(m_runner.WaitForExit(kDeadlineMs));
    m_main = nullptr;
    EXPECT_TRUE(m_runner.Boxes().empty());

    // The filter library's calls, with the work mode of each code 0, in the order of the road.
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
