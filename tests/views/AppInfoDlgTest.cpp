// The application information window in both modes: what it shows of a program file and
// its rule, where it opens, and its Delete, which the view answers by closing the window
// from inside the click.
#include "views/AppInfoDlg.h"

#include "QueryTestSupport.h"
#include "engine/AppFileInfo.h"
#include "engine/WindowMessages.h"
#include "resources/TessarineRes.h"

#include <cstring>

namespace {

// These tests open the real information window over one program file or one rule, then read its
// controls back through the dialog helpers. A case opens the window with a static function of the
// dialog class, keeps the window handle, and checks texts, visibility and rectangles against the
// default skin. It ends by closing the window and pumping messages until the handle is dead. The
// handle is kept because the window goes some time after the close and the object should not be
// asked about it. The fixture provides the view that receives the Delete message and puts the
// pointer where the window is to open.
std::string ThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

std::string Text(HWND window, int id) { return DialogItemText(window, id); }
bool Shown(HWND window, int id) { return IsDialogItemShown(window, id); }
CRect ControlRect(HWND window, int id) { return DialogItemRect(window, id); }

// The number 7 is what the Delete test expects back in the message's lParam. The path is copied
// without a length check, so a test must pass one that fits the record's path field.
AppRuleRecord Rule(const std::string& path, BYTE access, BYTE passLock) {
    AppRuleRecord rule{};
    rule.number = 7;
    strcpy(rule.path, path.c_str());
    rule.access = access;
    rule.passLock = passLock;
    return rule;
}

// A program filter view that closes the window when told to delete its rule, as the
// real view does, and notes whether the window was still there inside the send.
class CDeletingView : public CWnd {
public:
    // Must be set before a test clicks Delete, since the handler uses it without a null check.
    // Tests that press no button leave it null.
    CAppInfoDlg* info = nullptr;
    LPARAM deleted = 0;
    bool windowStillThere = false;

protected:
    // Returning false leaves the other messages to the usual handling. The handle is copied before
    // Close, so that the check after it needs nothing from the dialog object.
    bool OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
        if (message != WM_RULE_DELETE) return false;
        deleted = lParam;
        HWND window = info->m_hWnd;
        info->Close();
        windowStillThere = ::IsWindow(window) != FALSE;
        result = 0;
        return true;
    }
};

// The tests of a run share one display: the pointer stays clear of the other test
// programs' windows, which lie at the top left, so that it hovers over none of them.
const POINT kPointer = {850, 100};
const POINT kParked = {1279, 0};

class AppInfoDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSkinStore(&DefaultSkin());
        // The view is a 10 by 10 child of the test host. It has to be a real window, because
        // Delete reaches it as a window message.
        ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), TestHost(), 1));
        SetCursorPos(kPointer.x, kPointer.y);
    }
    void TearDown() override {
        view.DestroyWindow();
        SetCursorPos(kParked.x, kParked.y);
    }
    // The close finishes through queued messages, so waiting without pumping would never see the
    // window go. Returns false once the deadline passes.
    bool WaitForClosed(HWND window) { return PumpUntil([&] { return !IsWindow(window); }, kWindowDeadlineMs); }

    CDeletingView view;
};

TEST_F(AppInfoDlgTest, RuleModeShowsTheFileAndTheRulesRights) {
    // The last case holds codes outside the known set, 9 and 5. They must give empty texts and
    // still let the window open.
    struct Case {
        BYTE access;
        BYTE passLock;
        const char* accessText;
        const char* lockText;
    } cases[] = {{ACCESS_PASS, PASSLOCK_PASS, "Pass", "Yes"}, {ACCESS_BLOCK, PASSLOCK_BLOCK, "Block", "No"},
                 {ACCESS_ASK, PASSLOCK_BLOCK, "Ask", "No"},    {9, 5, "", ""}};
    CAppFileInfo file;
    // The expected creation time and size come from a separate load of the same file, so the test
    // holds whenever the program was built and however large it is.
    ASSERT_EQ(file.Load(ThisProgram().c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessText);
        CAppInfoDlg* info = CAppInfoDlg::OpenForRule(&view, Rule(ThisProgram(), c.access, c.passLock));
        ASSERT_NE(info, nullptr);
        HWND window = info->m_hWnd;
        EXPECT_EQ(Text(window, IDC_INFO_GROUP_FILE), "Application Information");
        EXPECT_EQ(Text(window, IDC_INFO_GROUP_RIGHTS), "Permissions  ");
        EXPECT_EQ(Text(window, IDC_PRODUCT), "Product Name:");
        EXPECT_EQ(Text(window, IDC_INFO_LOCK_LABEL), " When computer locked:");
        EXPECT_EQ(Text(window, IDC_INFO_PRODUCT), "Views Test Program");
        EXPECT_EQ(Text(window, IDC_INFO_VERSION), "1.2.3.4");
        EXPECT_EQ(Text(window, IDC_INFO_CREATED), std::string(file.GetCreationTimeText()));
        EXPECT_EQ(Text(window, IDC_INFO_SIZE), std::string(FormatGroupedBytes(file.GetSize())));
        EXPECT_EQ(Text(window, IDC_INFO_ACCESS), c.accessText);
        EXPECT_EQ(Text(window, IDC_INFO_LOCK), c.lockText);
        for (int id : {IDC_INFO_ACCESS, IDC_INFO_MEMO, IDC_INFO_DELETE, IDC_INFO_GROUP_RIGHTS})
            EXPECT_TRUE(Shown(window, id)) << id;
        EXPECT_FALSE(Shown(window, IDC_PROGRAM_ICON));
        // The Cancel button and the client size follow the skin's rule layout here. The
        // information mode uses another pair of rectangles from the same skin section.
        EXPECT_EQ(ControlRect(window, IDCANCEL), CRect(DefaultSkin().Face.MenuEdit_App.But_Cancel_AclApp));
        CRect client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.Size(), CRect(DefaultSkin().Face.MenuEdit_App.Dlg_AclApp).Size());
        info->Close();
        ASSERT_TRUE(WaitForClosed(window));
    }
}

TEST_F(AppInfoDlgTest, InformationModeShowsTheFileOnly) {
    CAppInfoDlg* info = CAppInfoDlg::OpenForProgram(&view, ThisProgram().c_str());
    ASSERT_NE(info, nullptr);
    HWND window = info->m_hWnd;
    EXPECT_EQ(Text(window, IDC_INFO_PRODUCT), "Views Test Program");
    // Everything that belongs to a rule is hidden, labels and frames included, since a bare
    // program file has no rule to show or delete.
    for (int id : {IDC_INFO_GROUP_RIGHTS, IDC_INFO_ACCESS_LABEL, IDC_INFO_ACCESS, IDC_INFO_LOCK_LABEL, IDC_INFO_LOCK,
                   IDC_INFO_GROUP_MEMO, IDC_INFO_MEMO, IDC_INFO_DELETE})
        EXPECT_FALSE(Shown(window, id)) << id;
    EXPECT_TRUE(Shown(window, IDCANCEL));
    EXPECT_EQ(ControlRect(window, IDCANCEL), CRect(DefaultSkin().Face.MenuEdit_App.But_Cancel_Monitor));
    CRect client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.Size(), CRect(DefaultSkin().Face.MenuEdit_App.Dlg_Monitor).Size());
    // Cancel hides the window; the view closes it later.
    SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindow(window));
    info->Close();
    ASSERT_TRUE(WaitForClosed(window));
}

TEST_F(AppInfoDlgTest, AFileThatCannotBeOpenedLeavesTheValuesEmpty) {
    const std::string path = "C:\\no such folder\\Mail Client.exe";
    CAppInfoDlg* info = CAppInfoDlg::OpenForRule(&view, Rule(path, ACCESS_BLOCK, PASSLOCK_BLOCK));
    ASSERT_NE(info, nullptr);
    HWND window = info->m_hWnd;
    // The access and lock texts stay empty too, although the rule holds valid Block codes: a
    // failed load leaves out the rule's values as well as the file's.
    for (int id : {IDC_INFO_PRODUCT, IDC_INFO_VERSION, IDC_INFO_CREATED, IDC_INFO_SIZE, IDC_INFO_ACCESS, IDC_INFO_LOCK})
        EXPECT_EQ(Text(window, id), "") << id;
    // The path is the one value still shown. It has 33 characters, more than fit on the first
    // line, so the two lines are joined for the comparison. A character lost or doubled at the
    // break would show.
    EXPECT_EQ(Text(window, IDC_INFO_FILE_LINE1) + Text(window, IDC_INFO_FILE_LINE2), path);
    info->Close();
    ASSERT_TRUE(WaitForClosed(window));
}

TEST_F(AppInfoDlgTest, ThePathTakesTwoLinesWhenItIsLong) {
    const std::string thirty = "C:\\Apps\\" + std::string(22, 'a');
    const std::string forty = "C:\\Apps\\Tools\\" + std::string(6, 'b') + "\\" + std::string(19, 'c');
    const std::string seventy = "C:\\Apps\\Tools\\" + std::string(6, 'b') + "\\" + std::string(49, 'c');
    const std::string drive = "C:\\" + std::string(40, 'd');
    // The expected breaks, with 30 characters as the most a line takes: 30 stay on one line; 40
    // break at the backslash at index 20, leaving 20 for the second line. For 70, that same break
    // would leave 50, so the cut is at 30. The drive path's only backslash is at index 2 and would
    // leave 41 of its 43, so it is cut at 30 too, as is a text with no backslash.
    struct Case {
        std::string path;
        size_t firstLength;
    } cases[] = {
        {thirty, 30},
        {forty, 20},
        {seventy, 30},
        {drive, 30},
        {std::string(45, 'x'), 30},
    };
    ASSERT_EQ(thirty.size(), 30u);
    ASSERT_EQ(forty.size(), 40u);
    // The backslash itself opens the second line, so the first line has exactly 20 characters.
    ASSERT_EQ(forty[20], '\\');
    ASSERT_EQ(seventy.size(), 70u);
    for (const Case& c : cases) {
        CString line1, line2;
        CAppInfoDlg::SplitPath(c.path.c_str(), line1, line2);
        EXPECT_EQ(std::string(line1), c.path.substr(0, c.firstLength)) << c.path;
        EXPECT_EQ(std::string(line2), c.path.substr(c.firstLength)) << c.path;
    }

    CAppInfoDlg* info = CAppInfoDlg::OpenForRule(&view, Rule(thirty, ACCESS_PASS, PASSLOCK_PASS));
    ASSERT_NE(info, nullptr);
    // The static control's type bits hold its alignment, and the mask removes the other style bits
    // before the comparison.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(info->m_hWnd, IDC_INFO_FILE_LINE1), GWL_STYLE) & SS_TYPEMASK,
              static_cast<LONG>(SS_RIGHT))
        << "a path on one line ends at the field's right edge";
    HWND window = info->m_hWnd;
    info->Close();
    ASSERT_TRUE(WaitForClosed(window));
}

TEST_F(AppInfoDlgTest, ItOpensAtThePointerAndStaysOnTheScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const CRect size(DefaultSkin().Face.MenuEdit_App.Dlg_AclApp);
    // In the second case the pointer is 5 pixels from the bottom-right corner, where the window
    // would not fit. It is moved back until its right edge meets the screen's and its bottom edge
    // lies 32 pixels above the screen's.
    struct Case {
        POINT pointer;
        POINT topLeft;
    } cases[] = {
        {kPointer, kPointer},
        {{width - 5, height - 5}, {width - size.Width(), height - size.Height() - 32}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetCursorPos(c.pointer.x, c.pointer.y));
        CAppInfoDlg* info = CAppInfoDlg::OpenForRule(&view, Rule(ThisProgram(), ACCESS_PASS, PASSLOCK_PASS));
        ASSERT_NE(info, nullptr);
        HWND window = info->m_hWnd;
        CRect rect;
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.TopLeft(), CPoint(c.topLeft));
        info->Close();
        ASSERT_TRUE(WaitForClosed(window));
    }
}

// Space presses the focused button: the window must not open with it on Delete.
TEST_F(AppInfoDlgTest, ItOpensWithTheFocusOnCancelSoSpaceDeletesNothing) {
    CAppInfoDlg* info = CAppInfoDlg::OpenForRule(&view, Rule(ThisProgram(), ACCESS_PASS, PASSLOCK_PASS));
    ASSERT_NE(info, nullptr);
    // Set although nothing should be deleted: if Space did reach Delete, the view would need the
    // pointer to answer, and the test would then fail on its checks.
    view.info = info;
    HWND window = info->m_hWnd;
    PumpPending();
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDCANCEL));
    if (HWND focus = GetFocus()) {
        SendMessageA(focus, WM_KEYDOWN, VK_SPACE, 1);
        // The lParam marks a key release: repeat count 1, with the two top bits set for a key that
        // was down and is now going up. A button acts on the release of Space, so both messages
        // are needed.
        SendMessageA(focus, WM_KEYUP, VK_SPACE, 0xC0000001);
    }
    EXPECT_EQ(view.deleted, 0);
    // Cancel or Delete may have acted on the key, and the window may already be gone, so it is
    // closed only if it still exists.
    if (IsWindow(window)) info->Close();
    ASSERT_TRUE(WaitForClosed(window));
}

TEST_F(AppInfoDlgTest, DeleteAsksTheViewWhichClosesTheWindowAfterTheClick) {
    CAppInfoDlg* info = CAppInfoDlg::OpenForRule(&view, Rule(ThisProgram(), ACCESS_PASS, PASSLOCK_PASS));
    ASSERT_NE(info, nullptr);
    view.info = info;
    HWND window = info->m_hWnd;
    HWND button = GetDlgItem(window, IDC_INFO_DELETE);
    // A real click: the button's own handling is still running when the view closes the
    // window, so the window may go only afterwards.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    // The message carries the rule's number, 7 from Rule(), and not a row or a pointer.
    EXPECT_EQ(view.deleted, 7);
    EXPECT_TRUE(view.windowStillThere);
    // The window is hidden as soon as the click returns, but its destruction is left to the
    // message loop that the next line pumps.
    EXPECT_FALSE(IsWindowVisible(window));
    ASSERT_TRUE(WaitForClosed(window));
}

}  // namespace
