// The net-state view and the log view together, driven as the session monitor drives
// them: slots of a memory of the test's own, posted updates, the options of a rule
// header of the test's own, and windows that record what the views send.
#include "views/LogSub.h"
#include "views/ListHelpers.h"
#include "views/MonitorSub.h"
#include "views/TrafficAnim.h"
#include "views/CornerWindow.h"

#include "DefaultSkin.h"
#include "FailingRowInserts.h"
#include "engine/WindowMessages.h"
#include "framework/Sound.h"
#include "grid/GridCell.h"
#include "resources/TessarineRes.h"
#include "tests/skin/SkinTestWindows.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const DWORD kDeadlineMs = 20000;
const int kSlots = 8;

// A window that keeps what the views send it.
class CCapture {
public:
    // The window class is registered once, by the initializer of the static local, and later
    // captures reuse its name. The pointer to the object is stored after creation, so messages
    // sent during CreateWindowA find null and take the default path.
    CCapture() {
        static const char* className = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = Procedure;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "NetStateTestCapture";
            RegisterClassA(&wc);
            return "NetStateTestCapture";
        }();
        m_window.Attach(CreateWindowA(className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Detaching first leaves m_window without a handle when its own destructor runs. The messages
    // of the destruction lie below WM_USER, so they are not recorded.
    ~CCapture() { ::DestroyWindow(m_window.Detach()); }
    CWnd* Window() { return &m_window; }

    // In order of arrival, so back() is the latest. A pointer in lParam may be dead by the time a
    // test looks at it, which is why the banned hosts are copied out during the call.
    std::vector<MSG> messages;
    bool isSitesList = false;
    std::vector<std::string> bannedHosts;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<CCapture*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // System messages lie below WM_USER and go to DefWindowProcA. What the views send lies
        // above it and is answered with 0.
        if (self && message >= WM_USER) {
            self->messages.push_back(MSG{window, message, wParam, lParam, 0, {}});
            // WM_ADD_BANNED_SITE shares its value with the main window's WM_ALERT_BLINK.
            if (message == WM_ADD_BANNED_SITE && self->isSitesList && lParam)
                self->bannedHosts.push_back(reinterpret_cast<const CString*>(lParam)->GetString());
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    CWnd m_window;
};

// A global, since the sound hook is a plain function without an object. SetUp empties it for each
// test.
std::vector<std::string> g_sounds;
BOOL RecordSound(LPCSTR path) {
    g_sounds.push_back(path);
    return TRUE;
}

// The top-level windows of this thread that hold a control with the id.
struct WindowSearch {
    int controlId;
    bool visibleOnly;
    std::vector<HWND> found;
};
BOOL CALLBACK CollectWindow(HWND window, LPARAM search) {
    WindowSearch& s = *reinterpret_cast<WindowSearch*>(search);
    // Returning TRUE below keeps the enumeration going, so all matching windows are gathered, not
    // just the first.
    if (GetDlgItem(window, s.controlId) && (!s.visibleOnly || IsWindowVisible(window))) s.found.push_back(window);
    return TRUE;
}
std::vector<HWND> WindowsWith(int controlId, bool visibleOnly) {
    WindowSearch search{controlId, visibleOnly, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
// The block alerts on screen; they free themselves a few seconds after they rose.
std::vector<HWND> Alerts() {
    return WindowsWith(IDC_LABEL_REMOTE_PORT, false);
}
int AlertCount() {
    return static_cast<int>(Alerts().size());
}

class NetStateViewTest : public ::testing::Test {
protected:
    // The log view is built before the net-state view because the context handed to the second one
    // carries a pointer to the first.
    void SetUp() override {
        memset(slots, 0, sizeof slots);
        memset(&header, 0, sizeof header);
        header.workMode = 1;
        header.windowAlert = 1;
        header.soundAlert = 1;
        header.logConnections = 1;
        header.logSizeLimit = 5;
        g_sounds.clear();
        AfxSetSoundHook(RecordSound);
        banned.isSitesList = true;
        // The information window reads the program's skin store.
        SetSkinStore(&DefaultSkin());

        ViewContext context;
        context.skin = &DefaultSkin();
        // The flag is read at each call, so a test can take the rule base away after the views
        // have been built.
        context.ruleHeader = [this]() -> const AclFileHeader* { return ruleBaseLoaded ? &header : nullptr; };
        context.soundFolder = "C:\\Program\\Sound\\";
        context.mainWindow = main.Window();
        context.programFilterView = programs.Window();
        context.bannedSites = banned.Window();
        context.logFilePath = folder.File("QyAppLog.dat").c_str();
        // An index outside 0 to 7 gives null, so a stray lParam cannot reach past the array.
        context.sessionSlot = [this](LPARAM i) { return i >= 0 && i < kSlots ? &slots[i] : nullptr; };

        log = std::make_unique<CLogSub>(context);
        ASSERT_TRUE(log->Create(TestHost()));
        context.logView = log.get();
        view = std::make_unique<CMonitorSub>(context);
        ASSERT_TRUE(view->Create(TestHost()));
    }
    void TearDown() override {
        // The net-state view goes first because it holds the pointer to the log view. The sound
        // hook stays until both are gone.
        view->DestroyWindow();
        log->DestroyWindow();
        AfxSetSoundHook(nullptr);
        // The next test finds the corner empty; an alert frees itself when destroyed.
        for (HWND alert : Alerts()) ::DestroyWindow(alert);
    }

    // Fills a slot as a live TCP connection under rule 7. The local port tells the slots apart:
    // slot 2 gets 1042 + 2 = 1044. siteName, siteFlag, result and seenMark keep what an earlier
    // use left. The folder in appPath does not exist, so the program is named by its file name,
    // "browser".
    AclEventRecord& Open(int index, DWORD sessionId, BYTE direction = DIRECTION_OUT) {
        AclEventRecord& slot = slots[index];
        slot.sessionId = sessionId;
        slot.inUse = 0x100 + index;
        slot.ruleNumber = 7;
        slot.direction = direction;
        slot.protocol = PROTOCOL_TCP;
        slot.remoteAddress = 0x0A000005;
        slot.localPort = static_cast<WORD>(1042 + index);
        slot.remotePort = 80;
        slot.bytesReceived = 500;
        slot.bytesSent = 40;
        strcpy(slot.appPath, "C:\\no such folder\\browser.exe");
        slot.state = SESSION_OPEN;
        return slot;
    }
    // The update is sent, so the view has handled it on return. The pump then delivers what the
    // view posted meanwhile.
    void Update(int index) {
        view->SendMessage(WM_SESSION_UPDATE, 0, index);
        PumpPending();
    }
    // The result is in place before the state says closed, because the view reads both during the
    // Update that follows. Afterwards the slot is free again, with inUse at 0.
    void End(int index, BYTE result) {
        slots[index].result = result;
        slots[index].state = SESSION_CLOSED;
        Update(index);
    }
    CString Cell(CGridCtrl& grid, int row, int column) { return grid.GetItemText(row, column); }
    // The header is row 0 and is not counted, so the first connection is row 1.
    int Rows(CGridCtrl& grid) { return grid.GetRowCount() - 1; }
    int Count(CCapture& capture, UINT message) {
        int n = 0;
        // The comparison adds 1 for each match and 0 otherwise.
        for (const MSG& m : capture.messages) n += m.message == message;
        return n;
    }
    // The user presses the Shut button of a row.
    void PressShut(int row) {
        view->GetGrid().GetCell(row, NET_ACTION)->SetData(1);
        Notify(NM_CLICK, row, NET_ACTION);
    }
    // Builds the notification the grid would send to its parent. It can live on the stack because
    // SendMessage returns after the view has handled it.
    void Notify(int code, int row, int column) {
        GridCellNotify notify{};
        notify.hdr.hwndFrom = view->GetGrid().m_hWnd;
        notify.hdr.idFrom = IDC_GRID;
        notify.hdr.code = static_cast<UINT>(code);
        notify.iRow = row;
        notify.iColumn = column;
        view->SendMessage(WM_NOTIFY, IDC_GRID, reinterpret_cast<LPARAM>(&notify));
    }

    // Members are destroyed in reverse order, so the views go before the captures, the header and
    // the slots they point into, and the folder with the log file goes last. Keep the views at the
    // end.
    CTestFolder folder;
    AclEventRecord slots[kSlots];
    AclFileHeader header;
    bool ruleBaseLoaded = true;
    CCapture main, programs, banned;
    std::unique_ptr<CLogSub> log;
    std::unique_ptr<CMonitorSub> view;
};

TEST_F(NetStateViewTest, LiveConnectionGetsARowAndMovesTheMeter) {
    Open(2, 77);
    Update(2);
    CGridCtrl& grid = view->GetGrid();
    ASSERT_EQ(Rows(grid), 1);
    EXPECT_EQ(Cell(grid, 1, NET_REMOTE), "10.0.0.5 : 80");
    EXPECT_EQ(Cell(grid, 1, NET_PROGRAM), "browser : 1044");
    EXPECT_EQ(Cell(grid, 1, NET_PROTOCOL), "TCP");
    EXPECT_EQ(Cell(grid, 1, NET_STATUS), "Out");
    // The view writes its mark into the slot itself, so the slots are not read-only to it.
    EXPECT_EQ(slots[2].seenMark, 6);
    EXPECT_EQ(view->GetImages().GetImageCount(), 1);
    // The meter takes up new bytes some time after the update, so the test pumps messages until
    // the total arrives.
    EXPECT_TRUE(PumpUntil([&] { return view->GetMeter().GetReceivedTotal() == 500; }, kDeadlineMs));
    EXPECT_EQ(view->GetMeter().GetSentTotal(), 40u);

    // This total belongs to the whole process and may hold bytes of earlier tests, so the
    // difference is compared: 700 - 500 = 200.
    const DWORD processReceived = GetProcessReceived();
    slots[2].bytesReceived = 700;
    strcpy(slots[2].siteName, "www.example.com");
    Update(2);
    EXPECT_TRUE(PumpUntil([&] { return view->GetMeter().GetReceivedTotal() == 700; }, kDeadlineMs));
    EXPECT_EQ(view->GetMeter().GetSentTotal(), 40u) << "no sent delta for an unchanged count";
    EXPECT_EQ(GetProcessReceived() - processReceived, 200u);
    EXPECT_EQ(Rows(grid), 1);
    EXPECT_EQ(Cell(grid, 1, NET_REMOTE), "www.example.com : 80");
    EXPECT_EQ(programs.messages.back().message, static_cast<UINT>(WM_RULE_ACTIVE));
    // In WM_RULE_ACTIVE, wParam is the rule number and lParam is 1 while the rule has a live
    // connection, 0 once it has none.
    EXPECT_EQ(programs.messages.back().lParam, 1);
}

TEST_F(NetStateViewTest, EndedBlockIsLoggedAndTheSlotFreed) {
    Open(1, 5);
    Update(1);
    End(1, 1);
    EXPECT_EQ(Rows(view->GetGrid()), 0);
    EXPECT_EQ(view->GetImages().GetImageCount(), 0);
    // A free slot is back at SESSION_OPEN, the same state a live connection has. It is inUse, here
    // 0, that tells the two apart.
    EXPECT_EQ(slots[1].state, SESSION_OPEN);
    EXPECT_EQ(slots[1].inUse, 0u);
    EXPECT_EQ(view->GetTraffic().GetCount(), 0u);
    EXPECT_EQ(programs.messages.back().lParam, 0) << "a freed slot's rule is no longer active";

    ASSERT_EQ(Rows(log->GetGrid()), 1);
    EXPECT_EQ(Cell(log->GetGrid(), 1, LOG_ACTION), "Block");
    const std::string file = ReadFileText(folder.File("QyAppLog.dat"));
    // The first record starts at offset 40, after the header, which leaves 724 - 40 = 684 bytes
    // for it. The header keeps the record count at offset 32 and the end of the data at 36.
    ASSERT_EQ(file.size(), 724u);
    DWORD count, end;
    memcpy(&count, &file[32], 4);
    memcpy(&end, &file[36], 4);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(end, 724u);
    LogRecord record;
    memcpy(&record, &file[40], sizeof record);
    // The logged status is 6, the same value the view put in seenMark, while the block itself
    // shows in result.
    EXPECT_EQ(record.status, 6);
    EXPECT_EQ(record.result, 1);
    EXPECT_EQ(record.remoteAddress, 0x0A000005u);
    EXPECT_EQ(record.localPort, 1043);
    EXPECT_EQ(record.remotePort, 80);
    EXPECT_EQ(record.bytesSent, 40u);
    EXPECT_EQ(record.bytesReceived, 500u);
    EXPECT_STREQ(record.appPath, "C:\\no such folder\\browser.exe");
    EXPECT_NEAR(record.endTime, CurrentLogTime(), 60);
}

// Each case blocks one connection in a slot of its own. Alerts, blinks and log rows of earlier
// cases remain, so the counts are compared as differences. The blink is expected in all four
// cases, whatever the options say.
TEST_F(NetStateViewTest, OptionsDecideWindowBlinkSoundAndLog) {
    const struct {
        BYTE workMode, windowAlert, soundAlert, logConnections;
        bool window, sound, logged;
    } cases[] = {
        {1, 1, 1, 1, true, true, true},
        {2, 1, 1, 1, false, true, true},  // net lock: no window
        {1, 0, 0, 1, false, false, true},
        {1, 1, 1, 0, true, true, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        header.workMode = c.workMode;
        header.windowAlert = c.windowAlert;
        header.soundAlert = c.soundAlert;
        header.logConnections = c.logConnections;
        g_sounds.clear();
        const int alerts = AlertCount();
        const int blinks = Count(main, WM_ALERT_BLINK);
        const int rows = Rows(log->GetGrid());
        Open(index, 100 + index);
        Update(index);
        End(index, 1);
        const std::string which = "case " + std::to_string(index);
        EXPECT_EQ(AlertCount() - alerts, c.window ? 1 : 0) << which;
        EXPECT_EQ(Count(main, WM_ALERT_BLINK) - blinks, 1) << which;
        EXPECT_EQ(main.messages.back().wParam, kAlertBlinkTag);
        EXPECT_EQ(main.messages.back().lParam, ALERT_APP_BLOCKED);
        EXPECT_EQ(g_sounds.size(), c.sound ? 1u : 0u) << which;
        if (c.sound) {
            EXPECT_EQ(g_sounds[0], "C:\\Program\\Sound\\msg.wav");
        }
        EXPECT_EQ(Rows(log->GetGrid()) - rows, c.logged ? 1 : 0) << which;
        ++index;
    }
}

// A burst of blocks fills the corner: the alerts beyond its few places are not shown,
// but every block still blinks the tray, sounds and is logged.
TEST_F(NetStateViewTest, AlertsBeyondTheCornersPlacesAreNotShownButEveryBlockIsLogged) {
    const int burst = kSlots;
    // All eight connections are live before the first one ends, so the blocks follow each other
    // with nothing but their own updates between them.
    for (int i = 0; i < burst; ++i) {
        Open(i, 100 + i);
        Update(i);
    }
    for (int i = 0; i < burst; ++i) End(i, 1);
    EXPECT_EQ(AlertCount(), CCornerWindow::MostAlertsOnScreen);
    EXPECT_EQ(Count(main, WM_ALERT_BLINK), burst);
    EXPECT_EQ(g_sounds.size(), size_t(burst));
    EXPECT_EQ(Rows(log->GetGrid()), burst);
    int count = 0;
    // Reads the records back from the file, so the limit on alerts is shown to touch neither the
    // log's grid nor its file.
    ASSERT_TRUE(log->GetLogFile().ReadAll(count));
    EXPECT_EQ(count, burst);
}

TEST_F(NetStateViewTest, ResultsAndDirectionsAsTheyEnd) {
    Open(0, 1).siteFlag = 1;
    Update(0);
    // An alert is recognised as new by its handle: whatever is on screen after the end and was not
    // there before was raised by it.
    const std::vector<HWND> before = Alerts();
    End(0, 4);
    std::vector<HWND> raised;
    for (HWND alert : Alerts()) {
        if (std::find(before.begin(), before.end(), alert) == before.end()) raised.push_back(alert);
    }
    ASSERT_EQ(raised.size(), 1u);
    char group[64] = {};
    GetDlgItemTextA(raised[0], IDC_GROUP_INFO, group, sizeof group);
    EXPECT_STREQ(group, "Blocked Banned Site");
    EXPECT_EQ(main.messages.back().lParam, ALERT_SITE_BLOCKED);

    // Result 200 has no name of its own, yet it is logged, under the text for unknown codes.
    // Results 0 and 3 count as passes and leave no record.
    const struct {
        BYTE result;
        const char* action;  // null: not logged
    } cases[] = {{10, "QueryTimeOut"}, {9, "Shut"}, {0, nullptr}, {3, nullptr}, {200, kUnknownCodeText}};
    // Slot 0 was used above, so the five cases take slots 1 to 5, and slot 7 is left for the odd
    // direction below.
    int index = 1;
    for (const auto& c : cases) {
        const int rows = Rows(log->GetGrid());
        const int blinks = Count(main, WM_ALERT_BLINK);
        Open(index, 10 + index);
        Update(index);
        End(index, c.result);
        EXPECT_EQ(Count(main, WM_ALERT_BLINK), blinks) << "result " << int(c.result) << " raises no alert";
        if (c.action) {
            ASSERT_EQ(Rows(log->GetGrid()), rows + 1) << int(c.result);
            EXPECT_EQ(Cell(log->GetGrid(), rows + 1, LOG_ACTION), c.action);
        } else {
            EXPECT_EQ(Rows(log->GetGrid()), rows) << "a pass result is not logged";
        }
        ++index;
    }

    const int rows = Rows(log->GetGrid());
    Open(7, 99, 5);
    Update(7);
    EXPECT_EQ(Rows(view->GetGrid()), 0) << "direction 5 gets no row";
    // Result 1 would be logged as a block for a known direction, so the missing record comes from
    // the direction alone.
    End(7, 1);
    EXPECT_EQ(slots[7].inUse, 0u) << "and is freed when it ends";
    EXPECT_EQ(Rows(log->GetGrid()), rows) << "without a log record";
}

TEST_F(NetStateViewTest, NothingIsRaisedWithoutARuleBase) {
    // From here the context hands out null for the header. The slot must still be freed when its
    // connection ends, or it would stay taken.
    ruleBaseLoaded = false;
    Open(0, 1);
    Update(0);
    const int alerts = AlertCount();
    End(0, 1);
    EXPECT_EQ(AlertCount(), alerts);
    EXPECT_EQ(Count(main, WM_ALERT_BLINK), 0);
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_EQ(slots[0].inUse, 0u);
}

TEST_F(NetStateViewTest, ShutWritesTwentyOnlyOnAnOpenConnection) {
    Open(3, 33);
    Update(3);
    CGridCtrl& grid = view->GetGrid();
    ASSERT_EQ(Rows(grid), 1);
    grid.GetCell(1, NET_ACTION)->SetData(1);  // the button reports a press
    Notify(NM_CLICK, 1, NET_ACTION);
    EXPECT_EQ(slots[3].state, SESSION_SHUT);
    EXPECT_EQ(Rows(grid), 0);
    EXPECT_EQ(view->GetImages().GetImageCount(), 0);
    // 7 is the rule number that Open gives to every slot.
    EXPECT_EQ(programs.messages.back().wParam, 7u);
    EXPECT_EQ(programs.messages.back().lParam, 0);

    // The filter side ended the connection just before the click: its end is kept.
    Open(4, 44);
    Update(4);
    // Set straight in the slot without an Update, so the view still shows the row and its button.
    // The press must leave SESSION_CLOSED alone: overwritten with SESSION_SHUT, the end would be
    // lost to the log.
    slots[4].result = 1;
    slots[4].state = SESSION_CLOSED;
    grid.GetCell(1, NET_ACTION)->SetData(1);
    Notify(NM_CLICK, 1, NET_ACTION);
    EXPECT_EQ(slots[4].state, SESSION_CLOSED);
    // Counted after the click, so the one new row has to come from the update below.
    const int logged = Rows(log->GetGrid());
    Update(4);
    EXPECT_EQ(Rows(log->GetGrid()), logged + 1) << "the end is logged";
    EXPECT_EQ(slots[4].inUse, 0u) << "and the slot freed";
    EXPECT_EQ(Rows(grid), 0);
}

// The monitor posts a slot on every pass, so an update can wait in the queue behind the
// one that ends its connection and frees the slot.
TEST_F(NetStateViewTest, AnUpdateQueuedBehindTheEndOfItsConnectionChangesNothing) {
    Open(2, 77);
    Update(2);
    // The meter must have settled before the connection ends, or the totals checked at the end
    // could still be moving for a good reason.
    ASSERT_TRUE(PumpUntil([&] { return view->GetMeter().GetReceivedTotal() == 500; }, kDeadlineMs));
    End(2, 0);
    ASSERT_EQ(slots[2].inUse, 0u);
    // Cleared so that a new mark from the late update would show.
    slots[2].seenMark = 0;
    const size_t ruleMessages = programs.messages.size();

    Update(2);
    CGridCtrl& grid = view->GetGrid();
    EXPECT_EQ(Rows(grid), 0) << "a free slot gets no row";
    EXPECT_EQ(view->GetImages().GetImageCount(), 0);
    EXPECT_EQ(view->GetTraffic().GetCount(), 0u);
    EXPECT_EQ(slots[2].seenMark, 0) << "nor the view's mark";
    EXPECT_EQ(programs.messages.size(), ruleMessages);
    EXPECT_EQ(view->GetMeter().GetReceivedTotal(), 500u) << "the connection's bytes are counted once";
    EXPECT_EQ(view->GetMeter().GetSentTotal(), 40u);
    // Skipped when the test goes as expected. If a row did appear, pressing its button shows
    // whether the view would write into a slot it no longer owns.
    if (Rows(grid) > 0) PressShut(1);
    EXPECT_EQ(slots[2].state, SESSION_OPEN) << "a slot the program gave back is never shut";
}

// The row of a failed insert gets no icon: a later row shows its own program's icon.
TEST_F(NetStateViewTest, ARowThatCannotBeAddedTakesNoIcon) {
    CGridCtrl& grid = view->GetGrid();
    Open(1, 11);
    Update(1);
    Open(2, 12);
    {
        // Row inserts fail while this object lives. The braces end that before slot 3 is opened.
        CFailingRowInserts failing(grid);
        Update(2);
    }
    EXPECT_EQ(Rows(grid), 1);
    EXPECT_EQ(view->GetImages().GetImageCount(), 1);

    Open(3, 13);
    Update(3);
    ASSERT_EQ(Rows(grid), 2);
    EXPECT_EQ(view->GetImages().GetImageCount(), 2);
    // Row r carries image r - 1. An icon left behind by the failed insert would have pushed slot
    // 3, in row 2, to image 2.
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(grid.GetCell(r, NET_PROGRAM)->GetImage(), r - 1) << r;
    // Ending slot 1 takes away row 1 and image 0, so the remaining row moves up to row 1 and its
    // image number must drop from 1 to 0.
    End(1, 0);
    ASSERT_EQ(Rows(grid), 1);
    EXPECT_EQ(view->GetImages().GetImageCount(), 1);
    EXPECT_EQ(grid.GetCell(1, NET_PROGRAM)->GetImage(), 0);
}

TEST_F(NetStateViewTest, RowsAndIconsStayInStep) {
    for (int i = 1; i <= 4; ++i) {
        Open(i, 50 + i);
        Update(i);
    }
    CGridCtrl& grid = view->GetGrid();
    ASSERT_EQ(Rows(grid), 4);
    End(2, 0);
    ASSERT_EQ(Rows(grid), 3);
    EXPECT_EQ(view->GetImages().GetImageCount(), 3);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(grid.GetCell(r, NET_PROGRAM)->GetImage(), r - 1) << r;
    // Slots 1 to 4 filled rows 1 to 4. With slot 2 gone, row 2 belongs to slot 3, whose port is
    // 1042 + 3 = 1045.
    EXPECT_EQ(Cell(grid, 2, NET_PROGRAM), "browser : 1045");
}

TEST_F(NetStateViewTest, EachUpdateReachesItsOwnRowAfterRowsWentAway) {
    for (int i = 1; i <= 5; ++i) {
        Open(i, 60 + i);
        Update(i);
    }
    CGridCtrl& grid = view->GetGrid();
    End(2, 0);
    grid.GetCell(3, NET_ACTION)->SetData(1);  // slot 4's row, now the third
    Notify(NM_CLICK, 3, NET_ACTION);
    ASSERT_EQ(Rows(grid), 3);

    // Slots 1, 3 and 5 are left in rows 1 to 3. Updating them out of that order makes sure that a
    // row is found by its connection and not by the order of the updates.
    for (int i : {5, 1, 3}) {
        std::snprintf(slots[i].siteName, sizeof slots[i].siteName, "site%d", i);
        Update(i);
    }
    const char* const expected[] = {"site1 : 80", "site3 : 80", "site5 : 80"};
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(grid, r, NET_REMOTE), expected[r - 1]) << r;

    // A freed slot that holds a new connection gets a row of its own.
    Open(2, 99);
    Update(2);
    ASSERT_EQ(Rows(grid), 4);
    EXPECT_EQ(Cell(grid, 4, NET_PROGRAM), "browser : 1044");
    // The program cell holds the session id. The port is 1044 for both users of slot 2, so the id
    // 99 is what proves the row belongs to the new connection and not to 62.
    EXPECT_EQ(grid.GetItemData(4, NET_PROGRAM), 99);
}

// The keys queued before the right click choose the one item of the menu it opens.
void ChooseFromTheMenu(CWnd* owner) {
    // Posted, not sent, because Notify does not return until the menu has closed. Keys posted
    // after it would come too late.
    owner->PostMessage(WM_KEYDOWN, VK_DOWN, 0);
    owner->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(NetStateViewTest, AddToBannedSitesSendsTheHostPart) {
    Open(1, 1);
    Update(1);
    AclEventRecord& named = Open(2, 2);
    // The host is the text before the colon, which is empty here. Row 1 has no site name, so its
    // address is used without the port.
    strcpy(named.siteName, ":evil");
    Update(2);
    ChooseFromTheMenu(view.get());
    Notify(NM_RCLICK, 1, NET_REMOTE);
    PumpPending();
    ASSERT_EQ(banned.bannedHosts.size(), 1u);
    EXPECT_EQ(banned.bannedHosts[0], "10.0.0.5");

    ChooseFromTheMenu(view.get());
    Notify(NM_RCLICK, 2, NET_REMOTE);
    PumpPending();
    EXPECT_EQ(banned.bannedHosts.size(), 1u) << "a site that starts with \":\" has no host to add";
}

// The connections go on while the menu is open: the host is the one right-clicked.
TEST_F(NetStateViewTest, AddToBannedSitesBansTheHostRightClickedWhenRowsGoMeanwhile) {
    strcpy(Open(1, 1).siteName, "ads.example.com");
    Update(1);
    strcpy(Open(2, 2).siteName, "mail.example.org");
    Update(2);
    // The end is posted ahead of the keys, so the menu's message loop handles it before the choice
    // is made. Row 1 then shows mail.example.org, and a host read from the row after the menu
    // closes would be the wrong one.
    slots[1].state = SESSION_CLOSED;
    view->PostMessage(WM_SESSION_UPDATE, 0, 1);
    ChooseFromTheMenu(view.get());
    Notify(NM_RCLICK, 1, NET_REMOTE);
    PumpPending();
    ASSERT_EQ(Rows(view->GetGrid()), 1) << "the first row went while the menu was open";
    ASSERT_EQ(banned.bannedHosts.size(), 1u);
    EXPECT_EQ(banned.bannedHosts[0], "ads.example.com");
}

// The views are pages of the main window, which answers Enter and Esc itself.
TEST_F(NetStateViewTest, NeitherViewEverEndsItself) {
    CWnd* views[] = {view.get(), log.get()};
    for (CWnd* page : views) {
        // Shown first, since a hidden page would fail the check below whatever the commands did.
        page->ShowWindow(SW_SHOWNA);
        for (WPARAM command : {IDOK, IDCANCEL}) {
            page->SendMessage(WM_COMMAND, command, 0);
            page->SendMessage(WM_CLOSE);
            EXPECT_TRUE(page->IsWindowVisible()) << command;
        }
    }
}

TEST_F(NetStateViewTest, HeaderDoubleClickRestoresTheWidths) {
    CGridCtrl& grid = view->GetGrid();
    // A width of 10 on each column, so that a column left out of the restore would show.
    for (int i = 0; i < NET_COLUMNS; ++i) grid.SetColumnWidth(i, 10);
    Notify(NM_DBLCLK, 0, 0);
    for (int i = 0; i < NET_COLUMNS; ++i) EXPECT_EQ(grid.GetColumnWidth(i), kNetStateColumns.widths[i]);
}

}  // namespace

namespace {

std::vector<HWND> InfoWindows() {
    // Hidden windows are left out, so one that has been closed but not yet destroyed does not
    // count.
    return WindowsWith(IDC_INFO_PRODUCT, true);
}

TEST_F(NetStateViewTest, RightClickOnTheProgramOpensOneInformationWindow) {
    Open(1, 1);
    Update(1);
    Notify(NM_RCLICK, 1, NET_STATUS);
    EXPECT_TRUE(InfoWindows().empty()) << "a right click elsewhere only selects the row";
    // The click was on the status column, so a selected remote cell shows that the whole row was
    // selected.
    EXPECT_TRUE(view->GetGrid().IsCellSelected(1, NET_REMOTE));

    Notify(NM_RCLICK, 1, NET_PROGRAM);
    ASSERT_EQ(InfoWindows().size(), 1u);
    const HWND first = InfoWindows()[0];
    Notify(NM_RCLICK, 1, NET_PROGRAM);
    PumpPending();
    ASSERT_EQ(InfoWindows().size(), 1u) << "one information window at a time";
    // The first window may be hidden or already destroyed at this point, and either will do. The
    // later click has to destroy the second one.
    EXPECT_FALSE(IsWindow(first) && IsWindowVisible(first));
    const HWND second = InfoWindows()[0];
    Notify(NM_CLICK, 1, NET_REMOTE);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(second); }, kDeadlineMs)) << "a click closes it";
}

}  // namespace
