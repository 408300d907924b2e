#include "framework/Framework.h"

#include "DeletionWatch.h"
#include "TestDialogs.h"
#include "TestPump.h"
#include "framework/ThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// WM_USER and the two numbers after it are used by Windows for its own dialog messages, so the
// test's message keeps clear of them.
const UINT WM_TEST_STEP = WM_USER + 10;

// A modal dialog whose first queued message runs the test's step inside the modal loop.
class StepDialog : public CDialog {
public:
    explicit StepDialog(std::function<void(StepDialog&)> step, CWnd* parent = nullptr)
        : CDialog(IDD_TEST_MODAL, parent), m_step(std::move(step)) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Calling the step directly here would run it before the modal loop has started, and
        // EndDialog would then not be tested from inside the loop.
        PostMessage(WM_TEST_STEP);
        return TRUE;
    }
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
        if (message != WM_TEST_STEP) return false;
        m_step(*this);
        return true;
    }

private:
    std::function<void(StepDialog&)> m_step;
};

TEST(DialogModal, ReturnsEndDialogResultAndDisablesOwnerMeanwhile) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // Starts with the opposite of the expected value, so the test also fails if the step never
    // runs.
    bool ownerEnabledInside = true;
    StepDialog dialog([&](StepDialog& self) {
        ownerEnabledInside = owner.IsWindowEnabled() != FALSE;
        self.EndDialog(42);
    }, &owner);
    EXPECT_EQ(42, dialog.DoModal());
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

// A modal dialog on the heap that deletes itself when its window goes.
class SelfDeletingModal : public StepDialog, public DeletionWatch {
public:
    SelfDeletingModal(std::function<void(StepDialog&)> step, bool* deleted)
        : StepDialog(std::move(step)), DeletionWatch(deleted) {}

protected:
    // This is the last call a window object gets for its window, so deleting here leaves DoModal
    // running with an object that no longer exists.
    void PostNcDestroy() override { delete this; }
};

TEST(DialogModal, DialogDeletingItselfIsNeverReadAfterwards) {
    struct Case {
        const char* name;
        std::function<void(StepDialog&)> step;
        // Ending with 5 must return 5 although the object that was told so is already deleted; a
        // window destroyed without EndDialog gives -1.
        INT_PTR result;
    } cases[] = {
        {"ended", [](StepDialog& self) { self.EndDialog(5); }, 5},
        {"destroyed inside the loop", [](StepDialog& self) { self.DestroyWindow(); }, -1},
    };
    for (const Case& c : cases) {
        bool deleted = false;
        // There is no delete in the test, because the dialog frees itself while DoModal is still
        // on the stack.
        auto* dialog = new SelfDeletingModal(c.step, &deleted);
        EXPECT_EQ(c.result, dialog->DoModal()) << c.name;
        EXPECT_TRUE(deleted) << c.name;
    }
}

TEST(DialogModal, WithoutParentTheMainWindowsActivePopupIsTheOwner) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    app.m_pMainWnd = &main;
    CDialog list;  // a modeless list window the user works in
    ASSERT_TRUE(list.Create(IDD_TEST_MODELESS, &main));
    list.ShowWindow(SW_SHOW);
    ::SetActiveWindow(list.m_hWnd);
    // Makes sure of the starting point: if the list were not the last active popup, the test would
    // say nothing about how the owner is chosen.
    ASSERT_EQ(list.m_hWnd, GetLastActivePopup(main.m_hWnd));
    bool listEnabledInside = true;
    StepDialog editor([&](StepDialog& self) {
        listEnabledInside = list.IsWindowEnabled() != FALSE;
        self.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, editor.DoModal());
    EXPECT_FALSE(listEnabledInside);  // it cannot be entered again while the editor runs
    EXPECT_TRUE(list.IsWindowEnabled());
    // The application object was declared first and so outlives the window; the pointer is cleared
    // while the window still exists.
    app.m_pMainWnd = nullptr;
}

// A main window for the tests of modal owners; the application object makes it the main one.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        app.m_pMainWnd = &main;
    }
    void TearDown() override { app.m_pMainWnd = nullptr; }

    CWinApp app;
    CWnd main;
};

TEST_F(MainWindowTest, ParentWhoseWindowHasGoneGivesWayToTheMainWindow) {
    CWnd view;  // closed while the dialog it asked for was on its way
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    view.DestroyWindow();
    bool mainEnabledInside = true;
    HWND ownerInside = nullptr;
    StepDialog dialog([&](StepDialog& self) {
        mainEnabledInside = main.IsWindowEnabled() != FALSE;
        ownerInside = GetWindow(self.m_hWnd, GW_OWNER);
        self.EndDialog(IDOK);
    }, &view);
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(main.m_hWnd, ownerInside);
    EXPECT_FALSE(mainEnabledInside);
    EXPECT_TRUE(main.IsWindowEnabled());
}

// A dialog opened from a modal dialog blocks that dialog, whatever parent it was given; the
// outer dialog may be ended while the inner one runs, and each run then ends in its turn.
TEST_F(MainWindowTest, NestedRunsBlockTheOuterDialogAndEndInTurn) {
    enum Parent { kMain, kNone, kOuter };
    const struct {
        const char* name;
        Parent parent;
    } cases[] = {{"parent: the main window", kMain}, {"no parent", kNone}, {"parent: the outer dialog", kOuter}};
    for (const auto& c : cases) {
        const Parent parent = c.parent;
        struct {
            HWND outer = nullptr, innerOwner = nullptr, activeAfterInner = nullptr;
            bool outerEnabledInside = true, mainEnabledInside = true;
            bool outerEnabledAfterInner = false, mainEnabledAfterInner = true;
            INT_PTR innerResult = 0;
        } seen;
        StepDialog outer([&](StepDialog& outerSelf) {
            seen.outer = outerSelf.m_hWnd;
            CWnd* innerParent = parent == kMain ? &main : parent == kOuter ? &outerSelf : nullptr;
            StepDialog inner([&](StepDialog& innerSelf) {
                seen.innerOwner = GetWindow(innerSelf.m_hWnd, GW_OWNER);
                seen.outerEnabledInside = outerSelf.IsWindowEnabled() != FALSE;
                seen.mainEnabledInside = main.IsWindowEnabled() != FALSE;
                outerSelf.EndDialog(7);
                innerSelf.EndDialog(8);
            }, innerParent);
            seen.innerResult = inner.DoModal();
            seen.outerEnabledAfterInner = outerSelf.IsWindowEnabled() != FALSE;
            seen.mainEnabledAfterInner = main.IsWindowEnabled() != FALSE;
            seen.activeAfterInner = GetActiveWindow();
        }, &main);
        EXPECT_EQ(7, outer.DoModal()) << c.name;
        EXPECT_EQ(8, seen.innerResult) << c.name;
        EXPECT_EQ(seen.outer, seen.innerOwner) << c.name;
        EXPECT_FALSE(seen.outerEnabledInside) << c.name;
        EXPECT_FALSE(seen.mainEnabledInside) << c.name;
        EXPECT_TRUE(seen.outerEnabledAfterInner) << c.name;
        EXPECT_FALSE(seen.mainEnabledAfterInner) << c.name << ": the outer run still holds it";
        EXPECT_EQ(seen.outer, seen.activeAfterInner) << c.name;
        EXPECT_TRUE(main.IsWindowEnabled()) << c.name;
    }
}

// The outer temporary is made before the dialog runs and the inner one from inside it. An idle
// moment of the modal loop may free only the inner one, as the code that opened the dialog may
// still hold the outer pointer.
TEST(DialogModal, IdleMomentsFreeTheTemporariesMadeWhileItRuns) {
    HWND outer = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    HWND inner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    CWnd* outerTemporary = CWnd::FromHandle(outer);  // held by whoever opens the dialog
    const CTempMap<CWnd, HWND>& temporaries = AfxThreadTempMaps().windows;
    bool innerMade = false, innerFreed = false, outerKept = false;
    const DWORD start = GetTickCount();
    // The timer checks on each tick whether an idle moment has freed the inner temporary.
    class CheckingDialog : public StepDialog {
    public:
        using StepDialog::StepDialog;
        std::function<bool()> done;
        void OnTimer(UINT_PTR) override {
            if (done()) EndDialog(IDOK);
        }
    } checking([&](StepDialog& self) {
        CWnd::FromHandle(inner);
        innerMade = temporaries.Holds(inner);
        // The ticks keep messages coming, so the loop goes idle again and again and the check is
        // repeated.
        self.SetTimer(1, 10);
    });
    // Must be set before DoModal, as OnTimer calls it without testing whether it is empty, and
    // calling an empty std::function throws.
    checking.done = [&] {
        innerFreed = !temporaries.Holds(inner);
        outerKept = temporaries.Holds(outer);
        // Gives up after five seconds so that a failure ends the test instead of hanging it. The
        // unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        return innerFreed || GetTickCount() - start > 5000;
    };
    EXPECT_EQ(IDOK, checking.DoModal());
    EXPECT_TRUE(innerMade);
    EXPECT_TRUE(innerFreed);
    EXPECT_TRUE(outerKept);
    EXPECT_EQ(outerTemporary, CWnd::FromHandle(outer));
    DestroyWindow(outer);
    DestroyWindow(inner);
}

TEST(DialogModal, OkAndCancelCommandsEndTheDialog) {
    struct Case {
        WORD command;
        WORD code;  // 0 a menu or button, 1 an accelerator
        INT_PTR result;
    };
    for (const Case& c : {Case{IDOK, 0, IDOK}, Case{IDCANCEL, 0, IDCANCEL}, Case{IDOK, 1, IDOK},
                          Case{IDCANCEL, 1, IDCANCEL}}) {
        // The command goes through the queue, so it is handled by the modal loop after the step
        // has returned. MAKEWPARAM puts the command in the low word and the code in the high word.
        StepDialog dialog([&](StepDialog& self) { self.PostMessage(WM_COMMAND, MAKEWPARAM(c.command, c.code)); });
        EXPECT_EQ(c.result, dialog.DoModal()) << c.command << " code " << c.code;
    }
}

// The modal loop takes the quit message out of the queue, so it must post it again with the same
// code, 7, or an outer message loop would never end.
TEST(DialogModal, QuitMessageEndsLoopAndIsPostedAgain) {
    StepDialog dialog([](StepDialog&) { PostQuitMessage(7); });
    EXPECT_EQ(-1, dialog.DoModal());
    WPARAM code = 0;
    ASSERT_TRUE(TakeQuit(&code));
    EXPECT_EQ(7u, code);
}

TEST(DialogModal, HelpCommandAsksForTheDialogTopic) {
    class HelpApp : public CWinApp {
    public:
        DWORD asked = 0;
        void WinHelp(DWORD data, UINT) override { asked = data; }
    } app;
    for (const WORD code : {0, 1}) {  // a button or menu, and the F1 accelerator
        // Cleared in each round, so the accelerator case cannot pass on the value left by the
        // button case.
        app.asked = 0;
        StepDialog dialog([&](StepDialog& self) {
            // Sent and not posted, so the help request has been handled before the next line ends
            // the dialog.
            self.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, code));
            self.EndDialog(IDOK);
        });
        dialog.DoModal();
        EXPECT_EQ(0x20000u + IDD_TEST_MODAL, app.asked) << code;
    }
}

// Counts the two creation callbacks and can make the first of them fail: a negative result is
// returned at once, without calling the base class.
class CreateCounting : public CDialog {
public:
    explicit CreateCounting(int createResult) : m_createResult(createResult) {}
    int creates = 0;
    int inits = 0;
    int OnCreate(LPCREATESTRUCTA cs) override {
        ++creates;
        return m_createResult < 0 ? m_createResult : CDialog::OnCreate(cs);
    }
    BOOL OnInitDialog() override {
        ++inits;
        return CDialog::OnInitDialog();
    }

private:
    int m_createResult;
};

TEST(DialogModeless, CreateRunsOnCreateThenOnInitDialog) {
    CreateCounting dialog(0);
    ASSERT_TRUE(dialog.Create(IDD_TEST_MODELESS));
    EXPECT_EQ(1, dialog.creates);
    EXPECT_EQ(1, dialog.inits);
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
}

TEST(DialogModeless, OnCreateFailureFailsCreate) {
    CreateCounting dialog(-1);
    EXPECT_FALSE(dialog.Create(IDD_TEST_MODELESS));
    EXPECT_EQ(1, dialog.creates);
    // A dialog whose OnCreate refused must not be initialised, and its object must not keep a
    // handle.
    EXPECT_EQ(0, dialog.inits);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(DialogModeless, EndingHidesAndLeavesTheOwnerAlone) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // Both states are tried because code that always enabled the owner, or always disabled it,
    // would pass one of them.
    for (const BOOL ownerEnabled : {FALSE, TRUE}) {
        // A modal frame elsewhere keeps the owner disabled while a modeless window ends.
        owner.EnableWindow(ownerEnabled);
        CDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_TEST_MODELESS, &owner));
        dialog.ShowWindow(SW_SHOWNA);
        HWND handle = dialog.m_hWnd;
        // For a modeless dialog ending means hiding: the window is not destroyed, so the handle
        // saved above stays valid and can be shown again.
        dialog.EndDialog(IDCANCEL);
        EXPECT_FALSE(IsWindowVisible(handle)) << ownerEnabled;
        EXPECT_EQ(ownerEnabled, owner.IsWindowEnabled()) << ownerEnabled;
        dialog.ShowWindow(SW_SHOWNA);  // a tips window is shown again later
        EXPECT_TRUE(IsWindowVisible(handle)) << ownerEnabled;
    }
}

TEST(DialogModeless, MissingTemplateFails) {
    CDialog dialog;
    EXPECT_FALSE(dialog.Create(999));
    EXPECT_EQ(-1, CDialog(999).DoModal());
}

class ExchangeDialog : public CDialog {
public:
    ExchangeDialog() : CDialog(IDD_TEST_MODAL) {}
    int number = 5;
    int checked = 1;
    CString text = "start";
    CEdit edit;

    // The order matters. The edit control is attached first, and the number is exchanged before
    // the text, so a number that is refused stops the exchange before text is touched.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_TEST_EDIT, edit);
        DDX_Text(dx, IDC_TEST_EDIT, number);
        DDX_Check(dx, IDC_TEST_CHECK, checked);
        DDX_Text(dx, IDC_TEST_TEXT, text);
    }
};

// Watches for a message box of this program and presses its OK; records its texts.
class MessageBoxWatcher {
public:
    MessageBoxWatcher() : m_thread([this] { Watch(); }) {}
    ~MessageBoxWatcher() {
        // The thread uses this object's members, so it is told to stop and joined before they are
        // destroyed.
        m_stop = true;
        m_thread.join();
    }
    CString title, text;
    std::atomic<bool> found{false};

private:
    // EnumChildWindows takes a plain function, so the object travels in the LPARAM. Returning TRUE
    // continues with the next child.
    static BOOL CALLBACK ReadStatic(HWND child, LPARAM self) {
        char name[16];
        GetClassNameA(child, name, sizeof(name));
        if (lstrcmpiA(name, "Static") == 0) {
            char text[256] = {};
            GetWindowTextA(child, text, sizeof(text));
            // A static control without text, such as one that shows only an icon, must not replace
            // the message already recorded.
            if (*text) reinterpret_cast<MessageBoxWatcher*>(self)->text = text;
        }
        return TRUE;
    }
    void Watch() {
        const DWORD start = GetTickCount();
        // Ends when the object is destroyed or after five seconds, so a box that never appears
        // cannot hang the test.
        while (!m_stop && GetTickCount() - start < 5000) {
            HWND box = FindWindowA("#32770", AfxGetAppName());
            if (box && IsWindowVisible(box)) {
                char caption[128] = {};
                GetWindowTextA(box, caption, sizeof(caption));
                title = caption;
                EnumChildWindows(box, ReadStatic, reinterpret_cast<LPARAM>(this));
                // Set after both texts are written and before OK is pressed, because pressing it
                // lets the test thread go on and read all three.
                found = true;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    }
    std::atomic<bool> m_stop{false};
    // Declared last so that it starts last: members are initialised in order of declaration, and
    // the thread uses the others at once.
    std::thread m_thread;
};

TEST(DialogExchange, ValuesGoBothWaysAndNonIntegerIsRefused) {
    ExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_MODAL));  // OnInitDialog fills the controls
    EXPECT_STREQ("5", dialog.edit.GetWindowText());
    EXPECT_EQ(BST_CHECKED, dialog.SendDlgItemMessage(IDC_TEST_CHECK, BM_GETCHECK));
    EXPECT_STREQ("start", dialog.GetDlgItem(IDC_TEST_TEXT)->GetWindowText());

    // The spaces around the number are accepted and -15 is read.
    dialog.edit.SetWindowText("  -15 ");
    dialog.SendDlgItemMessage(IDC_TEST_CHECK, BM_SETCHECK, BST_UNCHECKED);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(-15, dialog.number);
    EXPECT_EQ(0, dialog.checked);

    // Covers letters after the digits, no digits at all, and a number too large for a 32-bit int.
    for (const char* bad : {"12x", "", "99999999999"}) {
        dialog.edit.SetWindowText(bad);
        // The control still holds "start", so this different text shows whether the exchange went
        // on after the failure.
        dialog.text = "unchanged";
        BOOL saved;
        {
            // Must be running before UpdateData, which does not return until someone closes its
            // message box.
            MessageBoxWatcher watcher;
            saved = dialog.UpdateData(TRUE);
            ASSERT_TRUE(watcher.found) << bad;
            EXPECT_STREQ("Please enter an integer.", watcher.text) << bad;
            EXPECT_STREQ(AfxGetAppName(), watcher.title) << bad;
        }
        EXPECT_FALSE(saved) << bad;
        EXPECT_EQ(-15, dialog.number) << bad;
        EXPECT_STREQ("unchanged", dialog.text) << bad;  // fields after the failure are left alone
        EXPECT_EQ(dialog.edit.m_hWnd, GetFocus()) << bad;
    }
}

TEST(DialogNavigation, DefaultButtonAndFocusMoves) {
    CDialog dialog(IDD_TEST_MODAL);
    ASSERT_TRUE(dialog.Create(IDD_TEST_MODAL));
    // The answer packs the button's id into the low word and DC_HASDEFID into the high word.
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)), dialog.GetDefID());
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_TEST_CHECK));
    EXPECT_EQ(dialog.GetDlgItem(IDC_TEST_CHECK)->m_hWnd, GetFocus());
    dialog.NextDlgCtrl();
    // Checks only that the focus has left the check box, not which control received it.
    EXPECT_NE(dialog.GetDlgItem(IDC_TEST_CHECK)->m_hWnd, GetFocus());
}

}  // namespace
