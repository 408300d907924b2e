// The program filter view with the real session monitor over a session memory filled the
// filter side's way: the rows of the rule base, the queries it opens, the lamps, rule
// deletion and the clicks on its cells.
#include "views/AclAppSub.h"

#include "views/AclAppQuery.h"
#include "views/CornerWindow.h"

#include "FailingRowInserts.h"
#include "QueryTestSupport.h"
#include "grid/GridCheckCell.h"
#include "grid/GridRadioCell.h"
#include "grid/GridStatueCell.h"
#include "views/AppInfoDlg.h"
#include "views/ListHelpers.h"
#include "views/LogRecord.h"
#include "resources/TessarineRes.h"
#include "engine/WindowMessages.h"
#include "tests/stores/StoreTestSupport.h"

#include <algorithm>
#include <cstring>

namespace {

const char kMail[] = "C:\\Apps\\Mail Client.exe";

// Passed through the enumeration's LPARAM: id goes in, count comes out, and the caller starts it
// at 0.
struct WindowCount {
    int id;
    int count;
};

BOOL CALLBACK CountWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowCount*>(param);
    // The condition adds 0 or 1. GetDlgItem looks at direct children, so a window counts when it
    // is visible and itself holds the control.
    search->count += GetDlgItem(window, search->id) != nullptr && IsWindowVisible(window);
    return TRUE;
}

// The path of a file sure to exist. Its row is named Views Test Program, where a path such as
// C:\a.exe gives the bare file name a.
std::string ThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// Tests take one of two ways. With OpenView() the monitor finds filled slots and posts them to the
// view, so the test pumps messages and waits. With OpenView(false) the test sends the view's
// messages itself, and each has been handled when SendMessage returns. Either way rules added
// before OpenView become rows, as the view reads the rule base when it is created.
class AclAppSubTest : public QueryFixture {
protected:
    void SetUp() override {
        QueryFixture::SetUp();
        // The monitor runs once per process and is never started again.
        static const bool monitorStarted = StartMonitor(FakeQyIoControl);
        // The static keeps the outcome of the first start, so if the monitor did not start, each
        // test stops here and not just the first.
        ASSERT_TRUE(monitorStarted);
        SetMonitorTargets({nullptr, nullptr, nullptr});
    }
    void TearDown() override {
        // Cleared before the window goes, so that the monitor has no destroyed window to post to.
        SetMonitorTargets({nullptr, nullptr, nullptr});
        if (m_view) m_view->DestroyWindow();
        delete m_view;
        // The queries still open see their slots freed and go: the next test finds the
        // corner empty.
        for (int i = 0; i < standin::kSessionSlotCount; ++i) memory.Slot(i)->inUse = 0;
        PumpUntil([&] { return CountWindowsWith(IDC_CHECK_REMEMBER) + CountWindowsWith(IDC_SITE) == 0; },
                  kWindowDeadlineMs);
        CAclAppQuery::SetPollLimit(CAclAppQuery::DefaultPollLimit);
        QueryFixture::TearDown();
    }
    // Fills and hands the view a query for each path, as the monitor would; their slots.
    std::vector<int> AskAbout(CAclAppSub& view, int count) {
        std::vector<int> indexes;
        for (int i = 0; i < count; ++i) {
            indexes.push_back(memory.FillSlot(AppRequest("C:\\Apps\\query " + std::to_string(i) + ".exe")));
            // Sent, not posted, so when the loop ends the view has dealt with all the requests, in
            // the order of the returned slots. The view should be unmonitored, or the monitor
            // would hand it the same slots too.
            view.SendMessage(WM_ACCESS_QUERY, 0, indexes.back());
        }
        return indexes;
    }
    int QueryWindows() { return CountWindowsWith(IDC_CHECK_REMEMBER); }
    void AddRule(const std::string& path, BYTE access, BYTE passLock = PASSLOCK_BLOCK) {
        AppRuleRecord rule{};
        strcpy(rule.path, path.c_str());
        rule.access = access;
        rule.passLock = passLock;
        ASSERT_EQ(rules.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    }
    CAclAppSub& OpenView(bool monitored = true) {
        m_view = new CAclAppSub(TestHost(), &rules);
        m_view->SetSiteList(&list);
        EXPECT_TRUE(m_view->Create(TestHost()));
        // Set after Create, because the window handle does not exist before.
        if (monitored) SetMonitorTargets({m_view->m_hWnd, nullptr, nullptr});
        return *m_view;
    }
    CGridCtrl& Grid() { return m_view->Grid(); }
    LPARAM Data(int row, int col) { return Grid().GetItemData(row, col); }
    // The query windows of this thread now open.
    int CountWindowsWith(int controlId) {
        WindowCount search{controlId, 0};
        EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&search));
        return search.count;
    }

    CAclAppSub* m_view = nullptr;
};

TEST_F(AclAppSubTest, TheRowsFollowTheRuleBase) {
    AddRule(ThisProgram(), ACCESS_PASS, PASSLOCK_PASS);
    AddRule(kMail, ACCESS_BLOCK);
    AddRule("*", ACCESS_ASK);
    OpenView();
    ASSERT_EQ(Grid().GetRowCount(), 4);
    EXPECT_EQ(Grid().GetFixedRowCount(), 1);
    EXPECT_EQ(std::string(Grid().GetItemText(0, 1)), "Application");
    // The pass lock can be set for a passed program alone, so its cell is disabled in the rows
    // that block or ask.
    struct Row {
        const char* name;
        LPARAM access;
        LPARAM passLock;
        bool passLockDisabled;
    } expected[] = {{"Views Test Program", ACCESS_PASS, PASSLOCK_PASS, false},
                    {"Mail Client", ACCESS_BLOCK, PASSLOCK_BLOCK, true},
                    {"*", ACCESS_ASK, PASSLOCK_BLOCK, true}};
    for (int row = 1; row <= 3; ++row) {
        const Row& e = expected[row - 1];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Data(row, CAclAppSub::ColActive), 0);
        // This cell's data is the rule number, which equals the row here since rules 1 to 3 fill
        // rows 1 to 3. The image index runs one behind, from 0.
        EXPECT_EQ(Data(row, CAclAppSub::ColApplication), row);
        EXPECT_EQ(std::string(Grid().GetItemText(row, CAclAppSub::ColApplication)), e.name);
        EXPECT_EQ(Grid().GetCell(row, CAclAppSub::ColApplication)->GetImage(), row - 1);
        EXPECT_EQ(Data(row, CAclAppSub::ColAccess), e.access);
        EXPECT_EQ(Data(row, CAclAppSub::ColPassLock), e.passLock);
        for (int col = 0; col < 4; ++col) EXPECT_TRUE(Grid().GetItemState(row, col) & GVIS_READONLY) << col;
        EXPECT_TRUE(Grid().GetCell(row, CAclAppSub::ColActive)->IsKindOf(RUNTIME_CLASS(CGridStatueCell)));
        EXPECT_TRUE(Grid().GetCell(row, CAclAppSub::ColAccess)->IsKindOf(RUNTIME_CLASS(CGridRadioCell)));
        EXPECT_TRUE(Grid().GetCell(row, CAclAppSub::ColPassLock)->IsKindOf(RUNTIME_CLASS(CGridCheckCell)));
        EXPECT_EQ((Grid().GetItemState(row, CAclAppSub::ColPassLock) & CAclAppSub::PassLockDisabled) != 0,
                  e.passLockDisabled);
    }
    EXPECT_EQ(m_view->Images().GetImageCount(), 3);
    CRect grid;
    Grid().GetWindowRect(&grid);
    m_view->ScreenToClient(&grid);
    EXPECT_EQ(grid, CRect(DefaultSkin().Face.Acl_AppDlg.List_Min));
}

TEST_F(AclAppSubTest, AnApplicationQueryIsTakenOnceAndItsAnswerBecomesARow) {
    AddRule(ThisProgram(), ACCESS_PASS);
    OpenView();
    const int index = memory.FillSlot(AppRequest(kMail));
    ASSERT_GE(index, 0);
    // The monitor's message is handled while this wait pumps; the taken state shows that the view
    // got it.
    ASSERT_TRUE(PumpUntil([&] { return Slot(index)->state == SESSION_APP_TAKEN; }, kWindowDeadlineMs));
    HWND window = WaitForWindowWith(IDC_CHECK_REMEMBER);
    ASSERT_NE(window, nullptr);
    // The monitor posts the slot on every pass until the answer: still one window.
    PumpUntil([] { return false; }, 2000);
    // The wait above has no end condition and runs its full two seconds, giving repeated posts
    // time to open a second window.
    EXPECT_EQ(CountWindowsWith(IDC_CHECK_REMEMBER), 1);
    Click(window, IDC_PASS);
    ASSERT_TRUE(WaitForClosed(window));
    EXPECT_EQ(Slot(index)->result, RESULT_PASS);
    EXPECT_EQ(Slot(index)->ruleNumber, 2);
    ASSERT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Data(2, CAclAppSub::ColApplication), 2);
    EXPECT_EQ(std::string(Grid().GetItemText(2, CAclAppSub::ColApplication)), "Mail Client");
    EXPECT_EQ(Data(2, CAclAppSub::ColActive), 1) << "the query reports the passed rule active";
    EXPECT_EQ(m_view->Images().GetImageCount(), 2);
}

TEST_F(AclAppSubTest, SiteQueriesAndOtherRequestsAreServedByTheirState) {
    OpenView();
    standin::SessionRequest site = AppRequest(kMail);
    // The state picks the window: a site query opens the one with IDC_SITE, while a state that is
    // neither query, 153 below, is passed at once without asking.
    site.state = standin::kStateSiteQuery;
    site.remoteSite = "ads.example.com";
    const int siteIndex = memory.FillSlot(site);
    ASSERT_TRUE(PumpUntil([&] { return Slot(siteIndex)->state == SESSION_SITE_TAKEN; }, kWindowDeadlineMs));
    HWND window = WaitForWindowWith(IDC_SITE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, IDC_GROUP_INFO), "New Site Found");
    Click(window, IDC_BLOCK);
    // Read straight after the click, without waiting for the window to close as the application
    // tests do.
    EXPECT_EQ(Slot(siteIndex)->result, RESULT_BLOCK);
    ASSERT_EQ(list.sites.size(), 1u);
    EXPECT_STREQ(list.sites[0].text, "ads.example.com");

    standin::SessionRequest other = AppRequest(kMail);
    other.state = 153;
    const int otherIndex = memory.FillSlot(other);
    ASSERT_TRUE(PumpUntil([&] { return Slot(otherIndex)->state == SESSION_OPEN; }, kWindowDeadlineMs));
    EXPECT_EQ(Slot(otherIndex)->result, RESULT_PASS);
    EXPECT_EQ(CountWindowsWith(IDC_CHECK_REMEMBER) + CountWindowsWith(IDC_SITE), 0);
}

TEST_F(AclAppSubTest, AQueryMessageIsTakenOnlyWithItsTagAndOnlyOnce) {
    CAclAppSub& view = OpenView(false);
    const int index = memory.FillSlot(AppRequest(kMail));
    // A wParam of 1 leaves the slot untaken; the view acts on 0.
    view.SendMessage(WM_ACCESS_QUERY, 1, index);
    EXPECT_EQ(Slot(index)->state, SESSION_APP_QUERY);
    // The first message moves the slot to the taken state; the second finds it no longer asking
    // and opens nothing.
    view.SendMessage(WM_ACCESS_QUERY, 0, index);
    view.SendMessage(WM_ACCESS_QUERY, 0, index);
    EXPECT_EQ(Slot(index)->state, SESSION_APP_TAKEN);
    HWND window = WaitForWindowWith(IDC_CHECK_REMEMBER);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CountWindowsWith(IDC_CHECK_REMEMBER), 1);
    // A number that belongs to none of the filled slots must be ignored and leave the open query
    // answerable.
    view.SendMessage(WM_ACCESS_QUERY, 0, 5000);
    Click(window, IDC_BLOCK);
    ASSERT_TRUE(WaitForClosed(window));
}

// The filter side waits on a taken slot: a query whose window cannot be made answers it
// as an unanswered query does.
TEST_F(AclAppSubTest, AQueryWhoseWindowCannotOpenIsAnsweredAsTimedOut) {
    CAclAppSub& view = OpenView(false);
    for (BYTE request : {SESSION_APP_QUERY, SESSION_SITE_QUERY}) {
        SCOPED_TRACE(int(request));
        standin::SessionRequest query = AppRequest(kMail);
        query.state = request;
        query.remoteSite = "ads.example.com";
        const int index = memory.FillSlot(query);
        ASSERT_GE(index, 0);
        {
            // Refuses dialog windows while in scope, so the braces end the refusal before the slot
            // is checked and the next request is made. One refusal means that opening was tried
            // once and not repeated.
            CRefusedWindowClass noDialogs("#32770");
            view.SendMessage(WM_ACCESS_QUERY, 0, index);
            EXPECT_EQ(noDialogs.Refused(), 1);
        }
        EXPECT_EQ(Slot(index)->result, RESULT_TIMEOUT);
        EXPECT_EQ(Slot(index)->state, SESSION_OPEN);
    }
    EXPECT_EQ(CountWindowsWith(IDC_CHECK_REMEMBER) + CountWindowsWith(IDC_SITE), 0);
}

// A burst of requests fills the corner: the queries beyond its places wait, taken, and
// open one by one as the user answers those on screen.
TEST_F(AclAppSubTest, QueriesBeyondTheCornersPlacesWaitAndOpenAsPlacesFree) {
    CAclAppSub& view = OpenView(false);
    const int waiting = 3;
    const std::vector<int> slots = AskAbout(view, CCornerWindow::MostOnScreen + waiting);
    for (int index : slots) EXPECT_EQ(Slot(index)->state, SESSION_APP_TAKEN) << "slot " << index;
    EXPECT_EQ(QueryWindows(), CCornerWindow::MostOnScreen);
    for (size_t answered = 0; answered < slots.size(); ++answered) {
        HWND window = WaitForWindowWith(IDC_CHECK_REMEMBER);
        ASSERT_NE(window, nullptr) << answered << " answered";
        Click(window, IDC_BLOCK);
        ASSERT_TRUE(WaitForClosed(window));
        // With three waiting, the first three answers each let a waiting query in, so the corner
        // stays full; the fourth leaves MostOnScreen - 1, and the last leaves 0.
        const int expected = std::min<int>(CCornerWindow::MostOnScreen, int(slots.size() - answered - 1));
        EXPECT_TRUE(PumpUntil([&] { return QueryWindows() == expected; }, kWindowDeadlineMs))
            << "a waiting query takes the place";
        EXPECT_LE(QueryWindows(), CCornerWindow::MostOnScreen);
    }
    for (int index : slots) EXPECT_EQ(Slot(index)->result, RESULT_BLOCK) << "slot " << index;
}

// A waiting query whose slot the filter side gives to another request is forgotten, and
// one that waits as long as a shown query would is answered as timed out.
TEST_F(AclAppSubTest, AWaitingQueryIsForgottenWhenItsSlotMovesOnAndAnsweredWhenItWaitsTooLong) {
    CAclAppSub& view = OpenView(false);
    // These fill the corner, so the two asked next have to wait.
    AskAbout(view, CCornerWindow::MostOnScreen);
    const std::vector<int> waiting = AskAbout(view, 2);
    ASSERT_EQ(QueryWindows(), CCornerWindow::MostOnScreen);
    volatile standin::SessionSlot* moved = GiveToAnotherRequest(waiting[0], standin::kStateAppQuery);
    // Lowered once the shown queries are open, which keep the time they started with; the new
    // limit reaches the waiting ones. Set earlier, it would make the shown queries time out as
    // well.
    CAclAppQuery::SetPollLimit(1);
    ASSERT_TRUE(PumpUntil([&] { return Slot(waiting[1])->state == SESSION_OPEN; }, kWindowDeadlineMs));
    EXPECT_EQ(Slot(waiting[1])->result, RESULT_TIMEOUT);
    // By now the other waiting query has timed out, so a write meant for the moved one would have
    // shown.
    EXPECT_EQ(moved->state, standin::kStateAppQuery) << "the other request is the filter side's";
    EXPECT_EQ(moved->result, 0xEE);
    EXPECT_EQ(QueryWindows(), CCornerWindow::MostOnScreen) << "the shown queries keep their own time";
}

TEST_F(AclAppSubTest, TheLampFollowsRuleActive) {
    AddRule(kMail, ACCESS_PASS);
    AddRule(ThisProgram(), ACCESS_PASS);
    CAclAppSub& view = OpenView(false);
    // wParam is the rule number and lParam the lamp: rule 2 lights row 2 and leaves row 1 dark.
    view.SendMessage(WM_RULE_ACTIVE, 2, 1);
    EXPECT_EQ(Data(1, CAclAppSub::ColActive), 0);
    EXPECT_EQ(Data(2, CAclAppSub::ColActive), 1);
    // No row has rule 9, so this changes nothing.
    view.SendMessage(WM_RULE_ACTIVE, 9, 1);
    view.SendMessage(WM_RULE_ACTIVE, 2, 0);
    EXPECT_EQ(Data(1, CAclAppSub::ColActive), 0);
    EXPECT_EQ(Data(2, CAclAppSub::ColActive), 0);
}

TEST_F(AclAppSubTest, DeletingARuleRemovesItsRowAndIconAndKeepsTheOthersIcons) {
    for (const char* path : {"C:\\a.exe", "C:\\b.exe", "C:\\c.exe", "C:\\d.exe"}) AddRule(path, ACCESS_PASS);
    CAclAppSub& view = OpenView(false);
    // lParam is the rule number. Row 2 goes and c and d move up one, so c's image index has to
    // fall from 2 to 1 along with the removed icon, or it would show d's.
    view.SendMessage(WM_RULE_DELETE, 0, 2);
    ASSERT_EQ(Grid().GetRowCount(), 4);
    const char* names[] = {"a", "c", "d"};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(std::string(Grid().GetItemText(row, CAclAppSub::ColApplication)), names[row - 1]);
        EXPECT_EQ(Grid().GetCell(row, CAclAppSub::ColApplication)->GetImage(), row - 1);
    }
    EXPECT_EQ(view.Images().GetImageCount(), 3);
    EXPECT_EQ(rules.FindRecord(2, ACL_LIST_APP), nullptr);
    EXPECT_EQ(folder.Read("QYACL.cfg").find("C:\\b.exe"), std::string::npos);

    // A rule without a row still leaves the rule base.
    AddRule("C:\\e.exe", ACCESS_PASS);
    // The store does not reuse the freed 2: the next rule after four gets 5. The view, already
    // open, has no row for it.
    const DWORD unlisted = 5;
    ASSERT_NE(rules.FindRecord(unlisted, ACL_LIST_APP), nullptr);
    view.SendMessage(WM_RULE_DELETE, 0, unlisted);
    EXPECT_EQ(rules.FindRecord(unlisted, ACL_LIST_APP), nullptr);
    EXPECT_EQ(Grid().GetRowCount(), 4);
}

// Row r shows image r - 1: a rule whose row cannot be made takes no icon.
TEST_F(AclAppSubTest, ARowThatCannotBeAddedTakesNoIcon) {
    AddRule("C:\\a.exe", ACCESS_PASS);
    CAclAppSub& view = OpenView(false);
    AppRuleRecord rule{};
    // Rows are added straight to the view here, so the numbers are the test's own and the store
    // holds just rule 1.
    rule.number = 2;
    strcpy(rule.path, kMail);
    {
        CFailingRowInserts failing(Grid());
        view.AddRuleRow(rule);
    }
    EXPECT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(view.Images().GetImageCount(), 1);
    rule.number = 3;
    view.AddRuleRow(rule);
    ASSERT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(view.Images().GetImageCount(), 2);
    // Row 2 shows image 1. Had the failed row left its icon behind, the list would hold three
    // images and this row would show the wrong one.
    EXPECT_EQ(Grid().GetCell(2, CAclAppSub::ColApplication)->GetImage(), 1);
}

TEST_F(AclAppSubTest, TheAccessAndPassLockCellsWriteTheRule) {
    AddRule(kMail, ACCESS_PASS, PASSLOCK_BLOCK);
    CAclAppSub& view = OpenView(false);
    // Points into the store, so the checks below read the rule the click changed without looking
    // it up again.
    auto* rule = reinterpret_cast<AppRuleRecord*>(rules.FindRecord(1, ACL_LIST_APP));
    // The steps build on each other. Blocking disables the pass lock cell, passing enables it, and
    // asking disables it again but keeps the pass lock chosen in the third step.
    struct Step {
        int col;
        LPARAM value;
        BYTE access;
        BYTE passLock;
        bool passLockDisabled;
    } steps[] = {
        {CAclAppSub::ColAccess, ACCESS_BLOCK, ACCESS_BLOCK, PASSLOCK_BLOCK, true},
        {CAclAppSub::ColAccess, ACCESS_PASS, ACCESS_PASS, PASSLOCK_BLOCK, false},
        {CAclAppSub::ColPassLock, PASSLOCK_PASS, ACCESS_PASS, PASSLOCK_PASS, false},
        {CAclAppSub::ColAccess, ACCESS_ASK, ACCESS_ASK, PASSLOCK_PASS, true},
    };
    for (const Step& s : steps) {
        // The cell has taken the clicked value before the grid tells the view.
        Grid().SetItemData(1, s.col, s.value);
        view.OnGridClick(1, s.col);
        EXPECT_EQ(rule->access, s.access);
        EXPECT_EQ(rule->passLock, s.passLock);
        EXPECT_EQ((Grid().GetItemState(1, CAclAppSub::ColPassLock) & CAclAppSub::PassLockDisabled) != 0,
                  s.passLockDisabled);
    }
    const std::string file = folder.Read("QYACL.cfg");
    const size_t at = file.find(kMail);
    ASSERT_NE(at, std::string::npos);
    // In the saved record the access byte stands 262 bytes after the start of the path and the
    // pass lock byte follows it. The cast to BYTE keeps a sign-extended char out of the
    // comparison.
    EXPECT_EQ(static_cast<BYTE>(file[at + 262]), ACCESS_ASK) << "saved";
    EXPECT_EQ(static_cast<BYTE>(file[at + 263]), PASSLOCK_PASS);
}

TEST_F(AclAppSubTest, ARightClickOpensTheInformationWindowWhoseDeleteRemovesTheRow) {
    AddRule(ThisProgram(), ACCESS_PASS);
    AddRule(kMail, ACCESS_BLOCK);
    CAclAppSub& view = OpenView(false);
    SetCursorPos(850, 100);
    view.OnGridRClick(0, 1);
    EXPECT_EQ(view.InfoWindow(), nullptr) << "not for the header";
    view.OnGridRClick(1, 1);
    HWND first = view.InfoWindow();
    ASSERT_NE(first, nullptr);
    view.OnGridRClick(2, 1);
    HWND second = view.InfoWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(first); }, kWindowDeadlineMs)) << "one window at a time";
    EXPECT_EQ(Text(second, IDC_INFO_ACCESS), "");
    HWND button = GetDlgItem(second, IDC_INFO_DELETE);
    // A press needs both messages, button down and then up, at a point inside the button.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(second); }, kWindowDeadlineMs));
    EXPECT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(rules.FindRecord(2, ACL_LIST_APP), nullptr);
    // The view has to let go of the closed window, so that no stale handle remains.
    EXPECT_EQ(view.InfoWindow(), nullptr);
    SetCursorPos(1279, 0);
}

// Clicks through the grid itself: its cells react first, then the grid tells the view.
TEST_F(AclAppSubTest, ClicksOnTheGridReachTheRuleBase) {
    AddRule(kMail, ACCESS_PASS, PASSLOCK_BLOCK);
    AddRule(ThisProgram(), ACCESS_BLOCK, PASSLOCK_BLOCK);
    CAclAppSub& view = OpenView(false);
    view.ShowWindow(SW_SHOW);
    // Works without a real mouse: both messages go straight to the grid, and pumping then lets
    // anything that was posted be handled before the checks.
    auto pressAt = [&](int row, int col, UINT down, UINT up) {
        CRect cell;
        ASSERT_TRUE(Grid().GetCellRect(row, col, &cell));
        const LPARAM point = MAKELPARAM(cell.left + 8, cell.top + 8);
        Grid().SendMessage(down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, point);
        Grid().SendMessage(up, 0, point);
        PumpPending();
    };
    auto passLockOf = [&](DWORD number) {
        return reinterpret_cast<const AppRuleRecord*>(rules.FindRecord(number, ACL_LIST_APP))->passLock;
    };
    // Rule 1 passes, so its check toggles from block to pass; rule 2 blocks, so the same click
    // must leave its value alone.
    pressAt(1, CAclAppSub::ColPassLock, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(passLockOf(1), PASSLOCK_PASS) << "the check of a passed program";
    pressAt(2, CAclAppSub::ColPassLock, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(passLockOf(2), PASSLOCK_BLOCK) << "the check of a blocked program is disabled";

    pressAt(2, CAclAppSub::ColApplication, WM_RBUTTONDOWN, WM_RBUTTONUP);
    ASSERT_NE(view.InfoWindow(), nullptr);
    EXPECT_EQ(Text(view.InfoWindow(), IDC_INFO_ACCESS), "Block");
    EXPECT_TRUE(Grid().IsCellSelected(2, 0) && Grid().IsCellSelected(2, 3)) << "the whole row";
    // Kept because the view may no longer name this window once the click has closed it.
    HWND info = view.InfoWindow();
    pressAt(1, CAclAppSub::ColApplication, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(info); }, kWindowDeadlineMs)) << "a click closes it";
}

TEST_F(AclAppSubTest, ADoubleClickOnTheCornerRestoresTheColumnWidths) {
    CAclAppSub& view = OpenView(false);
    // A width set by hand, so that restoring the table's widths shows.
    Grid().SetColumnWidth(1, 300);
    // Row 1 is not the corner, where row and column are both 0, so the width stays.
    view.OnGridDblClick(1, 0);
    EXPECT_EQ(Grid().GetColumnWidth(1), 300);
    view.OnGridDblClick(0, 0);
    for (int col = 0; col < 4; ++col) EXPECT_EQ(Grid().GetColumnWidth(col), kProgramFilterColumns.widths[col]);
}

}  // namespace
