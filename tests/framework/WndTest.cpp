/*
 * Drives the window classes with real windows and checks how messages reach the objects, how
 * objects and handles are bound, and who destroys what. Small derived classes record what their
 * handlers receive, or close and delete themselves in the middle of a message, and the tests read
 * the records afterwards. Most messages are sent rather than posted, so their effects are complete
 * when the call returns; only the timer check needs a message pump. Where an object may delete
 * itself, the test copies the window handle first and learns of the deletion through a flag on its
 * own stack. Several tests run a table of cases through one set of checks, with the case's name in
 * the failure text.
 */
#include "framework/Framework.h"

#include "DeletionWatch.h"
#include "TestDialogs.h"
#include "TestPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const UINT WM_TEST_PRIVATE = WM_USER + 5;
const UINT kButtonId = 77;

// Records what the typed handlers received.
class RecordingWnd : public CWnd {
public:
    // -1 differs from the 5 that Make passes as x, so a missed WM_CREATE is visible.
    int createdWithX = -1;
    CSize size;
    CPoint pressed;
    UINT pressFlags = 0;
    std::vector<UINT_PTR> timers;
    std::vector<std::pair<UINT, int>> commands;
    WPARAM privateParam = 0;
    bool destroyed = false;

    // With a parent the window becomes its visible child, without one a hidden popup.
    BOOL Make(CWnd* parent = nullptr) {
        const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP;
        return CreateEx(0, nullptr, "recording", style, 5, 0, 200, 100, parent ? parent->m_hWnd : nullptr, nullptr);
    }

protected:
    int OnCreate(LPCREATESTRUCTA cs) override {
        createdWithX = cs->x;
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT, int cx, int cy) override { size = CSize(cx, cy); }
    void OnLButtonDown(UINT flags, CPoint point) override {
        pressFlags = flags;
        pressed = point;
    }
    void OnTimer(UINT_PTR id) override {
        // Keeps the id before stopping the timer, so one SetTimer call normally gives one entry.
        timers.push_back(id);
        KillTimer(id);
    }
    // Reports every command as handled, so a command that gets here goes no further.
    BOOL OnCmdMsg(UINT id, int code) override {
        commands.emplace_back(id, code);
        return TRUE;
    }
    // Returning true ends the dispatch and makes result the answer of SendMessage. Returning false
    // lets the message go on to the typed handlers.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_TEST_PRIVATE) return false;
        privateParam = wParam;
        result = 1234;
        return true;
    }
    void OnDestroy() override {
        destroyed = true;
        CWnd::OnDestroy();
    }
};

TEST(WndDispatch, TypedHandlersGetUnpackedParameters) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Make());
    EXPECT_EQ(5, wnd.createdWithX);  // bound before WM_CREATE arrived
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));

    // WM_SIZE is sent from inside this call, so size is already up to date in the next lines. It
    // carries the client size, not the window's 150 by 80, hence the comparison with
    // GetClientRect.
    wnd.SetWindowPos(nullptr, 0, 0, 150, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.Size(), wnd.size);

    // The -3 travels as the 16-bit value 0xFFFD; unpacked without its sign it would arrive as
    // 65533.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, -3));
    EXPECT_EQ(CPoint(12, -3), wnd.pressed);  // coordinates are signed
    EXPECT_EQ(static_cast<UINT>(MK_LBUTTON | MK_SHIFT), wnd.pressFlags);

    EXPECT_EQ(1234, wnd.SendMessage(WM_TEST_PRIVATE, 42));
    EXPECT_EQ(42u, wnd.privateParam);

    wnd.SetTimer(9, 1);
    // Timer messages are delivered only through the queue, so this check has to pump.
    EXPECT_TRUE(PumpUntil([&] { return !wnd.timers.empty(); }));
    EXPECT_EQ(9u, wnd.timers.front());
}

// A button that answers its own clicks and draws and colours itself.
class SelfDrawnButton : public CButton {
public:
    bool handlesClicks = false;
    int clicks = 0;
    int drawn = 0;
    UINT drawnId = 0;
    // A member, because the handle given out by CtlColor must stay valid after the call returns.
    CBrush brush{RGB(1, 2, 3)};

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override {
        ++drawn;
        drawnId = drawItem->CtlID;
    }
    HBRUSH CtlColor(CDC*, UINT) override { return brush; }
    // Returning TRUE takes the command before the parent's OnCmdMsg sees it; with handlesClicks
    // off the base class decides.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_COMMAND && handlesClicks) {
            ++clicks;
            return TRUE;
        }
        return CButton::OnChildNotify(message, wParam, lParam, result);
    }
};

class ParentWithButton : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 80, 30), &parent, kButtonId));
    }
    // Sends the message the button itself would send, with its handle in lParam, so the parent can
    // find the control without real mouse input.
    void Click() {
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
    }

    // Declared before the button, so the button object is destroyed first, while its parent window
    // still exists.
    RecordingWnd parent;
    SelfDrawnButton button;
};

TEST_F(ParentWithButton, CommandGoesToParentUnlessTheControlTakesIt) {
    Click();
    ASSERT_EQ(1u, parent.commands.size());
    EXPECT_EQ(kButtonId, parent.commands[0].first);
    EXPECT_EQ(BN_CLICKED, parent.commands[0].second);

    button.handlesClicks = true;
    Click();
    EXPECT_EQ(1, button.clicks);
    // Still 1: the second click was answered by the button and did not reach the parent.
    EXPECT_EQ(1u, parent.commands.size());
}

TEST_F(ParentWithButton, OwnerDrawAndColourAreReflectedToTheControl) {
    parent.ShowWindow(SW_SHOWNA);  // only visible windows paint
    // Showing the parent may already have drawn the button, so the count starts again for the
    // forced repaint.
    button.drawn = 0;
    button.Invalidate();
    // Sends the paint message at once, so no message loop is needed before the check.
    button.UpdateWindow();
    EXPECT_GE(button.drawn, 1);
    EXPECT_EQ(kButtonId, button.drawnId);

    CClientDC dc(&button);
    const LRESULT brush = parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.m_hDC),
                                             reinterpret_cast<LPARAM>(button.m_hWnd));
    // The message went to the parent, yet the answer is the button's own brush.
    EXPECT_EQ(reinterpret_cast<LRESULT>(static_cast<HBRUSH>(button.brush)), brush);
}

TEST_F(ParentWithButton, ColourCalledDirectlyReflectsItsOwnArguments) {
    CClientDC dc(&button);
    // Outside any WM_CTLCOLOR message: the arguments alone say what to reflect.
    EXPECT_EQ(static_cast<HBRUSH>(button.brush), parent.OnCtlColor(&dc, &button, CTLCOLOR_BTN));
}

// Turns every key into the character 'k', as an editor forwarding a key to a handler does.
class ForwardingEdit : public CEdit {
public:
    // Calls the character handler while WM_KEYDOWN is still being processed. The base OnChar has
    // to pass WM_CHAR to the edit control; passing on the current message instead would insert no
    // 'k'.
    void OnKeyDown(UINT, UINT repeat, UINT flags) override { OnChar('k', repeat, flags); }
};

TEST(WndDispatch, BaseHandlerCalledForAnotherMessageRunsItsOwnDefault) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    ForwardingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 20), &parent, 3));
    // Sent directly, so no TranslateMessage turns the key into an 'a'; the only character comes
    // from the handler.
    edit.SendMessage(WM_KEYDOWN, 'A', 1);  // inside WM_KEYDOWN, the character's default runs
    EXPECT_STREQ("k", edit.GetWindowText());
    edit.OnChar('z', 1, 0);  // and outside any message
    EXPECT_STREQ("kz", edit.GetWindowText());
}

class PreSubclassedButton : public CButton {
public:
    HWND seenInPreSubclass = nullptr;
    WNDPROC procInPreSubclass = nullptr;
    int privateMessages = 0;

protected:
    // Records the state at the moment of the hook: the object already has its handle, but the
    // window still has its former procedure.
    void PreSubclassWindow() override {
        seenInPreSubclass = m_hWnd;
        procInPreSubclass = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    }
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message != WM_TEST_PRIVATE) return false;
        ++privateMessages;
        result = 1;
        return true;
    }
};

TEST(WndSubclass, SubclassDlgItemRunsHookThenRoutesAndRestores) {
    RecordingWnd parent;
    ASSERT_TRUE(parent.Make());
    // For a child window the menu argument carries the control id, by which SubclassDlgItem finds
    // it.
    HWND raw = CreateWindowExA(0, "BUTTON", "raw", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
    ASSERT_TRUE(raw);
    const WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(raw, GWLP_WNDPROC));

    PreSubclassedButton button;
    // Finds the child by its id in the parent, then takes over its window procedure.
    ASSERT_TRUE(button.SubclassDlgItem(kButtonId, &parent));
    EXPECT_EQ(raw, button.seenInPreSubclass);
    EXPECT_EQ(original, button.procInPreSubclass);  // before the window's procedure changes
    EXPECT_EQ(&button, CWnd::FromHandlePermanent(raw));
    // Sent through the API rather than the object, so the answer 1 shows that the window's own
    // procedure now leads to the object.
    EXPECT_EQ(1, SendMessageA(raw, WM_TEST_PRIVATE, 0, 0));
    EXPECT_EQ(1, button.privateMessages);

    PreSubclassedButton second;
    // The refusal must leave the first binding in place, as the calls that follow still rely on
    // it.
    EXPECT_FALSE(second.SubclassWindow(raw));  // one object per window

    // Gives the handle back, restores the former procedure and removes the map entry, but leaves
    // the window alive.
    EXPECT_EQ(raw, button.UnsubclassWindow());
    EXPECT_EQ(original, reinterpret_cast<WNDPROC>(GetWindowLongPtrA(raw, GWLP_WNDPROC)));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(raw));
    EXPECT_TRUE(IsWindow(raw));
}

// Makes a popup without a parent, or a child with the given id. The object returned is a bare
// handle that the caller has to destroy or leave to its parent window.
HWND MakeStatic(HWND parent = nullptr, UINT id = 0) {
    return CreateWindowExA(0, "STATIC", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

// Remembers the handle it had while its creation was refused.
class RefusingCreate : public CWnd {
public:
    HWND seen = nullptr;
    int OnCreate(LPCREATESTRUCTA) override {
        // Kept separately, because m_hWnd is null again by the time the creating call returns.
        seen = m_hWnd;
        // Answering WM_CREATE with -1 makes Windows destroy the window and fail the creation.
        return -1;
    }
};

class RefusingInitDialog : public CDialog {
public:
    HWND seen = nullptr;
    BOOL OnInitDialog() override {
        seen = m_hWnd;
        // No try block surrounds the Create call in the test, so the framework has to deal with
        // the exception itself and remove the half-made dialog.
        AfxThrowResourceException();
    }
};

// An object bound to a window that has since gone.
struct Bound {
    std::unique_ptr<CWnd> object;
    // Only a number once the window is gone, used to ask whether anything still answers to it.
    HWND handle;
};

// Every way of binding: the object lets go when the window goes, so the map never hands out an
// object for a dead handle (nor, later, for a new window that is given the same value).
TEST(WndBinding, EveryWayOfBindingLetsGoWhenTheWindowDies) {
    struct Case {
        const char* name;
        std::function<Bound()> bindAndEnd;
    } cases[] = {
        {"CreateEx",
         [] {
             // On the heap, so the object keeps its address when it is handed back to the checks.
             auto wnd = std::make_unique<CWnd>();
             wnd->CreateEx(0, nullptr, "created", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
             HWND handle = wnd->m_hWnd;
             ::DestroyWindow(handle);
             return Bound{std::move(wnd), handle};
         }},
        {"SubclassWindow",
         [] {
             auto wnd = std::make_unique<CStatic>();
             HWND handle = MakeStatic();
             wnd->SubclassWindow(handle);
             ::DestroyWindow(handle);
             return Bound{std::move(wnd), handle};
         }},
        {"SubclassDlgItem, gone with its parent",
         [] {
             CWnd parent;
             parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr);
             HWND handle = MakeStatic(parent.m_hWnd, 7);
             auto wnd = std::make_unique<CStatic>();
             wnd->SubclassDlgItem(7, &parent);
             // Destroying the parent also destroys its children, so the control's object hears of
             // the end without any call on itself.
             parent.DestroyWindow();
             return Bound{std::move(wnd), handle};
         }},
        {"Attach",
         [] {
             auto wnd = std::make_unique<CWnd>();
             HWND handle = MakeStatic();
             // Attach does not route messages to the object, yet it must still let go when the
             // window is destroyed.
             wnd->Attach(handle);
             ::DestroyWindow(handle);
             return Bound{std::move(wnd), handle};
         }},
        {"a failed WM_CREATE",
         [] {
             auto wnd = std::make_unique<RefusingCreate>();
             // The result is not needed here; the common checks below look at the state it leaves.
             wnd->CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
             HWND handle = wnd->seen;
             return Bound{std::move(wnd), handle};
         }},
        {"a failed WM_INITDIALOG",
         [] {
             auto dialog = std::make_unique<RefusingInitDialog>();
             dialog->Create(IDD_TEST_MODELESS);
             HWND handle = dialog->seen;
             return Bound{std::move(dialog), handle};
         }},
    };
    for (const Case& c : cases) {
        const Bound bound = c.bindAndEnd();
        // Shows that a window really existed; with a null handle the checks after it would prove
        // nothing.
        ASSERT_NE(nullptr, bound.handle) << c.name;
        EXPECT_FALSE(IsWindow(bound.handle)) << c.name;
        EXPECT_EQ(nullptr, bound.object->m_hWnd) << c.name;
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bound.handle)) << c.name;
        // FromHandle may answer with a new temporary even for a dead handle, so only the old
        // object is ruled out.
        EXPECT_NE(bound.object.get(), CWnd::FromHandle(bound.handle)) << c.name;
        // Removes such a temporary before the next case, whose window might be given the same
        // handle value.
        AfxDeleteTempObjects();
    }
}

TEST(WndBinding, AttachedObjectSeesNoMessagesAndGivesTheWindowBack) {
    HWND raw = MakeStatic();
    const LONG_PTR procedure = GetWindowLongPtrA(raw, GWLP_WNDPROC);
    {
        RecordingWnd attached;
        ASSERT_TRUE(attached.Attach(raw));
        // A subclassed RecordingWnd would have answered 1234 and kept the 42, so 0 shows that the
        // object is outside the window's message path.
        EXPECT_EQ(0, SendMessageA(raw, WM_TEST_PRIVATE, 42, 0));  // the static's own answer
        EXPECT_EQ(0u, attached.privateParam);
        // The object's methods still work, because they need only the handle.
        attached.SetWindowText("own text");
        EXPECT_STREQ("own text", attached.GetWindowText());
        // Ends the binding before the object leaves its scope, so the checks afterwards concern a
        // window with no object.
        EXPECT_EQ(raw, attached.Detach());
    }
    EXPECT_EQ(procedure, GetWindowLongPtrA(raw, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(raw));
    EXPECT_TRUE(IsWindow(raw));
    ::DestroyWindow(raw);
}

// A window of another process cannot be watched for its end: binding it is refused.
TEST(WndBinding, WindowOfAnotherProcessIsNotBound) {
    HWND desktop = GetDesktopWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(desktop, &process);
    // The test needs a window of a foreign process; where the desktop is not one, there is nothing
    // to check.
    if (process == GetCurrentProcessId()) GTEST_SKIP() << "the desktop window is this process's own";
    CWnd subclassed;
    EXPECT_FALSE(subclassed.SubclassWindow(desktop));
    CWnd attached;
    EXPECT_FALSE(attached.Attach(desktop));
    EXPECT_EQ(nullptr, attached.m_hWnd);
    EXPECT_EQ(nullptr, subclassed.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(desktop));
}

class SelfDeletingWnd : public CWnd, public DeletionWatch {
public:
    explicit SelfDeletingWnd(bool* deleted) : DeletionWatch(deleted) {}

protected:
    // The object must have been made with new, and nobody may use it once its window has been
    // destroyed.
    void PostNcDestroy() override { delete this; }
};

TEST(WndLifetime, PostNcDestroyMayDeleteTheObject) {
    bool deleted = false;
    SelfDeletingWnd* wnd = new SelfDeletingWnd(&deleted);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "self", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Copied now, because the next call deletes the object it is read from.
    HWND handle = wnd->m_hWnd;
    ::DestroyWindow(handle);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(handle));
}

const UINT kCloseCommand = 901;
const UINT kCloseNotification = 902;
const UINT kClosingButtonId = 903;

// Closes its own window inside a handler and then declines the message, leaving the rest to
// the default processing; or closes it as soon as it is shown. It deletes itself when its
// window goes.
class SelfClosingWnd : public CWnd, public DeletionWatch {
public:
    explicit SelfClosingWnd(bool* deleted) : DeletionWatch(deleted) {}

    void OnShowWindow(BOOL show, UINT status) override {
        // DestroyWindow deletes this object before it returns, so nothing after it may touch a
        // member.
        if (show) DestroyWindow();
        else CWnd::OnShowWindow(show, status);
    }
    BOOL OnCmdMsg(UINT id, int code) override {
        if (id != kCloseCommand) return CWnd::OnCmdMsg(id, code);
        DestroyWindow();
        // FALSE says that the command was not handled, so the dispatch carries on although the
        // object is gone. It must do so without reading the object.
        return FALSE;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // The code decides, not the sender; other notifications go to the base class as usual.
        if (reinterpret_cast<const NMHDR*>(lParam)->code != kCloseNotification) {
            return CWnd::OnNotify(wParam, lParam, result);
        }
        DestroyWindow();
        return FALSE;
    }

protected:
    void PostNcDestroy() override { delete this; }
};

// A control whose own object answers what it reports by closing the window it sits in.
class ParentClosingButton : public CButton {
public:
    // Destroys the parent, and with it the button's own window, while the parent is still
    // dispatching to the button. The parent object deletes itself; the button object belongs to
    // the test and stays.
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override {
        ::DestroyWindow(::GetParent(m_hWnd));
        return FALSE;
    }
};

TEST(WndLifetime, HandlerThatClosesItsSelfDeletingWindowAndDeclinesIsNotReadAfterwards) {
    struct Case {
        const char* name;
        UINT message;
        UINT idOrCode;
        bool fromButton;
    } cases[] = {
        {"a command", WM_COMMAND, kCloseCommand, false},
        {"a notification", WM_NOTIFY, kCloseNotification, false},
        {"a control's command, answered by the control", WM_COMMAND, BN_CLICKED, true},
        {"a control's notification, answered by the control", WM_NOTIFY, NM_CLICK, true},
    };
    for (const Case& c : cases) {
        bool deleted = false;
        // Not deleted by the test, since the object does that itself when its window goes.
        auto* wnd = new SelfClosingWnd(&deleted);
        ASSERT_TRUE(wnd->CreateEx(0, nullptr, "closing", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr)) << c.name;
        HWND handle = wnd->m_hWnd;
        ParentClosingButton button;
        ASSERT_TRUE(button.Create("b", WS_CHILD, CRect(0, 0, 20, 20), wnd, kClosingButtonId)) << c.name;
        // Null for the plain command, as when it comes from a menu and no control sent it.
        HWND from = c.fromButton ? button.m_hWnd : nullptr;
        if (c.message == WM_COMMAND) {
            // From a control, the low word is the id and the high word the code. Otherwise
            // idOrCode is the id itself, 901, and the high word is 0.
            SendMessageA(handle, WM_COMMAND, c.fromButton ? MAKEWPARAM(kClosingButtonId, c.idOrCode) : c.idOrCode,
                         reinterpret_cast<LPARAM>(from));
        } else {
            // May live on the stack, because SendMessageA returns only after the notification has
            // been processed.
            NMHDR header = {from ? from : handle, kClosingButtonId, c.idOrCode};
            SendMessageA(handle, WM_NOTIFY, kClosingButtonId, reinterpret_cast<LPARAM>(&header));
        }
        EXPECT_TRUE(deleted) << c.name;
        EXPECT_FALSE(IsWindow(handle)) << c.name;
        // The button outlived its window, so it must have been told of its end.
        EXPECT_EQ(nullptr, button.m_hWnd) << c.name;
    }
}

class SelfClosingDialog : public CDialog, public DeletionWatch {
public:
    explicit SelfClosingDialog(bool* deleted) : DeletionWatch(deleted) {}
    BOOL OnInitDialog() override {
        // The object is deleted inside this call; the return after it uses no member.
        DestroyWindow();
        return TRUE;
    }

protected:
    void PostNcDestroy() override { delete this; }
};

// A window that finds nothing to show may close itself while it is made: its creation fails,
// and the object, gone with its window, is never touched again.
TEST(WndLifetime, SelfDeletingWindowClosedWhileMadeFailsItsCreation) {
    struct Case {
        const char* name;
        std::function<BOOL(bool* deleted)> make;
    } cases[] = {
        {"shown by its creation",
         [](bool* deleted) {
             // The pointer is not kept, because the object may be gone before CreateEx returns.
             // WS_VISIBLE makes the window be shown during creation, which triggers the closing in
             // OnShowWindow.
             return (new SelfClosingWnd(deleted))
                 ->CreateEx(0, nullptr, "shown", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr);
         }},
        {"a dialog in OnInitDialog",
         [](bool* deleted) { return (new SelfClosingDialog(deleted))->Create(IDD_TEST_MODELESS); }},
    };
    for (const Case& c : cases) {
        bool deleted = false;
        // Creation must report failure, since a caller told of success would go on to use the
        // deleted object.
        EXPECT_FALSE(c.make(&deleted)) << c.name;
        EXPECT_TRUE(deleted) << c.name;
    }
}

// Deletes itself at the end of its own OnNcDestroy, where PostNcDestroy would be the place.
class DeletedInOnNcDestroy : public CWnd, public DeletionWatch {
public:
    explicit DeletedInOnNcDestroy(bool* deleted) : DeletionWatch(deleted) {}
    void OnNcDestroy() override {
        // Must come first, because the base handler still works on the live object. After the
        // delete nothing may use it, neither here nor in the code that called the handler.
        CWnd::OnNcDestroy();
        delete this;
    }
};

TEST(WndLifetime, ObjectDeletedByItsLastHandlerIsNotTouchedAgain) {
    bool deleted = false;
    auto* wnd = new DeletedInOnNcDestroy(&deleted);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "last", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND handle = wnd->m_hWnd;
    ::DestroyWindow(handle);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(handle));
}

// Lives in the test and outlasts the objects that point to it, so the counts can be read after the
// view is deleted.
struct DestroyLog {
    int viewDestroyWindow = 0, viewOnDestroy = 0, childOnDestroy = 0;
};

class LoggedChild : public CWnd {
public:
    explicit LoggedChild(DestroyLog* log) : m_log(log) {}

protected:
    void OnDestroy() override {
        ++m_log->childOnDestroy;
        CWnd::OnDestroy();
    }

private:
    DestroyLog* m_log;
};

// A view that stops work of its own when its window goes, destroyed as the header's rule says.
class RuleFollowingView : public CWnd {
public:
    explicit RuleFollowingView(DestroyLog* log) : m_log(log), m_child(log) {}
    // Destroys the window while the object is still a whole RuleFollowingView, so its own
    // OnDestroy runs and m_child still exists. If this were left to the CWnd destructor, the
    // derived overrides could no longer be reached and the child object would already be gone.
    ~RuleFollowingView() override { DestroyWindow(); }
    BOOL Make() {
        // The child is made only if the view's own window exists, since it needs that window as
        // its parent.
        return CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr) &&
               m_child.Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 10, 10), this, 1);
    }
    BOOL DestroyWindow() override {
        // Counts only calls that find a window, so a repeated call after the window has gone adds
        // nothing.
        if (m_hWnd) ++m_log->viewDestroyWindow;
        return CWnd::DestroyWindow();
    }

protected:
    void OnDestroy() override {
        ++m_log->viewOnDestroy;
        CWnd::OnDestroy();
    }

private:
    DestroyLog* m_log;
    LoggedChild m_child;
};

TEST(WndLifetime, DerivedDestructionRunsEveryDerivedHandlerOnce) {
    DestroyLog log;
    auto* view = new RuleFollowingView(&log);
    ASSERT_TRUE(view->Make());
    HWND handle = view->m_hWnd;
    // The view was made with new and does not delete itself, so the test does it here.
    delete view;
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(1, log.viewDestroyWindow);
    EXPECT_EQ(1, log.viewOnDestroy);
    EXPECT_EQ(1, log.childOnDestroy);  // the child went while its object was whole
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(handle));
}

TEST(WndLifetime, DestructorDestroysOnlyWindowsItCreated) {
    HWND created;
    {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.Make());
        created = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(created));

    HWND foreign = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    {
        CWnd attached;
        // Left attached on purpose until the scope ends: the destructor must drop the binding and
        // leave the foreign window alone.
        ASSERT_TRUE(attached.Attach(foreign));
        CStatic subclassed;
        HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The object is bound but did not create the window, so it is the explicit DestroyWindow
        // call below that ends it.
        ASSERT_TRUE(subclassed.SubclassWindow(other));
        ::DestroyWindow(other);  // the object learns of it and lets go
        EXPECT_EQ(nullptr, subclassed.m_hWnd);
    }
    EXPECT_TRUE(IsWindow(foreign));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    ::DestroyWindow(foreign);
}

TEST(WndLifetime, TemporaryWrappersNeverOwnTheirWindow) {
    HWND foreign = CreateWindowExA(0, "STATIC", "shown", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd* temporary = CWnd::FromHandle(foreign);
    ASSERT_NE(nullptr, temporary);
    // Asking again for the same handle gives the same wrapper until the temporaries are deleted.
    EXPECT_EQ(temporary, CWnd::FromHandle(foreign));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    EXPECT_STREQ("shown", temporary->GetWindowText());
    // The wrapper is gone after this and the pointer must not be used; the window itself stays.
    AfxDeleteTempObjects();
    EXPECT_TRUE(IsWindow(foreign));
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));
    ::DestroyWindow(foreign);
}

TEST(WndCreate, FailedOnCreateLeavesObjectUnbound) {
    class Refusing : public CWnd {
        int OnCreate(LPCREATESTRUCTA) override { return -1; }
    } wnd;
    // The object sits on the stack, so m_hWnd can still be read after the failed creation.
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "no", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

TEST(WndStyle, ModifyStyleReportsChange) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Make());
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    // The return value tells whether the style changed; adding a bit that is already set changes
    // nothing.
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
}

TEST(RuntimeClassInfo, KindAndDynamicCreation) {
    // Builds the object by its run-time class alone. It comes from the heap and belongs to the
    // caller, hence the delete below.
    CObject* created = RUNTIME_CLASS(CWnd)->CreateObject();
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(created->IsKindOf(RUNTIME_CLASS(CDialog)));
    delete created;

    CDialog dialog;
    // A class answers to its bases as well: a CDialog is also a CWnd, while the CWnd above was no
    // CDialog.
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_STREQ("CDialog", dialog.GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CDialog)->CreateObject());  // not dynamically creatable
}

}  // namespace

namespace {

TEST(Controls, ComboTextsToolsAndMenuItems) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 10));
    // The list has no CBS_SORT style, so the index follows the order of adding; sorted, "Block"
    // would come before "Pass".
    EXPECT_EQ(0, combo.AddString("Pass"));
    EXPECT_EQ(1, combo.AddString("Block"));
    // -1 searches from the start of the list, and the beginning of an entry is enough: "Bl"
    // selects "Block".
    EXPECT_EQ(1, combo.SelectString(-1, "Bl"));
    EXPECT_EQ(1, combo.GetCurSel());
    combo.SetItemData(1, 77);
    EXPECT_EQ(77u, combo.GetItemData(1));
    CString text("old");
    combo.GetLBText(1, text);
    EXPECT_STREQ("Block", text);
    // There is no entry 5, so the text must be emptied rather than still hold "Block".
    combo.GetLBText(5, text);
    EXPECT_TRUE(text.IsEmpty());
    combo.ResetContent();
    EXPECT_EQ(0, combo.GetCount());

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    EXPECT_TRUE(tips.AddTool(&combo, "whole control"));
    CRect area(0, 0, 20, 20);
    // A tool may also be a rectangle of a window, told apart by an id; here it is 3.
    EXPECT_TRUE(tips.AddTool(&parent, "area", &area, 3));
    EXPECT_EQ(2, tips.GetToolCount());

    // A rectangle of a child, with id 0, is the child's own tool.
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(50, 50, 150, 150), &parent, 11));
    CRect corner(0, 0, 20, 20);
    EXPECT_TRUE(tips.AddTool(&child, "corner", &corner, 0));
    char tipText[32] = {};
    TOOLINFOA info = {};
    // This size leaves out the structure's last member, so older common controls accept it too.
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.lpszText = tipText;
    // Counts from zero, so 2 is the third tool, the corner just added. The call fills in the
    // window and id that later identify the tool.
    ASSERT_TRUE(tips.SendMessage(TTM_ENUMTOOLSA, 2, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(child.m_hWnd, info.hwnd);
    EXPECT_EQ(0u, info.uId);
    EXPECT_EQ(corner, CRect(info.rect));
    EXPECT_FALSE(info.uFlags & TTF_IDISHWND);
    tips.UpdateTipText("renamed", &child);
    // Set again before reading the text, so the control writes into this buffer whatever the
    // earlier call left in the pointer.
    info.lpszText = tipText;
    tips.SendMessage(TTM_GETTEXTA, sizeof(tipText), reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ("renamed", tipText);
    tips.DelTool(&child);
    // Back to the two tools added first, so only the child's was removed.
    EXPECT_EQ(2, tips.GetToolCount());

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 100, "Item"));
    // CheckMenuItem returns the state before the change, hence unchecked here and checked in the
    // line after.
    EXPECT_EQ(static_cast<UINT>(MF_UNCHECKED), menu.CheckMenuItem(100, MF_CHECKED));
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), menu.GetMenuState(100, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu.CreatePopupMenu());  // one menu per object
    // Item 0 is a plain text item, so it has no submenu to return.
    EXPECT_EQ(nullptr, menu.GetSubMenu(0));
}

}  // namespace

namespace {

TEST(WndRelations, OwnerParentAndSystemMenu) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_SYSMENU | WS_CAPTION, 0, 0, 200, 200, nullptr, nullptr));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 20, 20), &top, 4));
    EXPECT_EQ(&top, child.GetOwner());  // no owner of its own: the parent
    // An owner that was set takes precedence over the parent until it is cleared again.
    child.SetOwner(&other);
    EXPECT_EQ(&other, child.GetOwner());
    child.SetOwner(nullptr);

    CWnd popup;
    // For a popup, the window passed as parent becomes its owner.
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "owned", WS_POPUP, 0, 0, 20, 20, top.m_hWnd, nullptr));
    EXPECT_EQ(&top, popup.GetOwner());

    // SetParent returns the former parent, as the permanent object already bound to it.
    EXPECT_EQ(&top, child.SetParent(&other));
    EXPECT_EQ(&other, child.GetParent());

    // FALSE asks for the window's own copy of the system menu, which may be changed.
    CMenu* menu = top.GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->AppendMenu(MF_STRING, 0x80F0, "Always on Top"));
    // Fetching the menu again must give the same changed copy: in a fresh one the item would not
    // exist and the call would return -1.
    EXPECT_EQ(static_cast<UINT>(MF_UNCHECKED),
              top.GetSystemMenu(FALSE)->CheckMenuItem(0x80F0, MF_BYCOMMAND | MF_CHECKED));
    EXPECT_EQ(nullptr, top.GetSystemMenu(TRUE));  // back to the system's own menu
}

TEST(WndRelations, OwnScrollBars) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "s", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 200, nullptr, nullptr));
    // cbSize stays zero here, so the wrapper has to fill it in before the API accepts the
    // structure.
    SCROLLINFO set = {};
    set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    set.nMin = 0;
    set.nMax = 99;
    set.nPage = 10;
    // With a page of 10 in the range 0 to 99 the highest position is 90, so neither 30 nor the
    // later 40 is clipped.
    set.nPos = 30;
    EXPECT_TRUE(wnd.SetScrollInfo(SB_VERT, &set));
    SCROLLINFO got = {};
    // Passed with neither size nor mask set; the values below show that the wrapper asks for
    // range, page and position.
    ASSERT_TRUE(wnd.GetScrollInfo(SB_VERT, &got));
    EXPECT_EQ(99, got.nMax);
    EXPECT_EQ(10u, got.nPage);
    EXPECT_EQ(30, got.nPos);
    EXPECT_EQ(30, wnd.GetScrollPos(SB_VERT));
    // Returns the position before the change, so 30 although 40 is now set.
    EXPECT_EQ(30, wnd.SetScrollPos(SB_VERT, 40));
    int low = -1, high = -1;
    wnd.GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(99, high);

    // Showing or hiding a bar also changes the window's style bit, which is what the checks read.
    wnd.ShowScrollBar(SB_HORZ, FALSE);
    EXPECT_FALSE(wnd.GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(wnd.GetStyle() & WS_VSCROLL);
    wnd.ShowScrollBar(SB_BOTH, TRUE);
    EXPECT_TRUE(wnd.GetStyle() & WS_HSCROLL);
}

// Records the typed handlers of the keyboard, font and colour messages.
class KeyFontWnd : public CWnd {
public:
    UINT sysKey = 0, sysRepeat = 0, imeChar = 0, imeRepeat = 0;
    HFONT setFont = nullptr;
    BOOL setRedraw = -1;
    int colourChanges = 0;
    // A stock object belongs to the system and need not be deleted.
    HFONT ownFont = reinterpret_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));

protected:
    void OnSysKeyDown(UINT key, UINT repeat, UINT) override {
        sysKey = key;
        sysRepeat = repeat;
    }
    void OnImeChar(UINT ch, UINT repeat, UINT) override {
        imeChar = ch;
        imeRepeat = repeat;
    }
    void OnSetFont(HFONT font, BOOL redraw) override {
        setFont = font;
        setRedraw = redraw;
    }
    // The handle returned here becomes the answer to WM_GETFONT.
    HFONT OnGetFont() override { return ownFont; }
    void OnSysColorChange() override { ++colourChanges; }
};

TEST(WndDispatch, KeyboardFontAndColourHandlers) {
    KeyFontWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "k", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The low word of lParam is the repeat count, 2; the high word holds the flags.
    wnd.SendMessage(WM_SYSKEYDOWN, VK_F10, MAKELPARAM(2, 0x2000));
    EXPECT_EQ(static_cast<UINT>(VK_F10), wnd.sysKey);
    EXPECT_EQ(2u, wnd.sysRepeat);
    // The character takes two bytes in one message, so cutting it to one byte would leave 0xA0.
    wnd.SendMessage(WM_IME_CHAR, 0x82A0, MAKELPARAM(1, 0));
    EXPECT_EQ(0x82A0u, wnd.imeChar);
    EXPECT_EQ(1u, wnd.imeRepeat);
    HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    wnd.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(font, wnd.setFont);
    EXPECT_TRUE(wnd.setRedraw);
    EXPECT_EQ(reinterpret_cast<LRESULT>(wnd.ownFont), wnd.SendMessage(WM_GETFONT));
    wnd.SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(1, wnd.colourChanges);
}

TEST(WndDispatch, BaseFontHandlersReachTheControl) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CEdit edit;  // the typed handlers' base versions pass the message to the edit control
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 9));
    CFont font;
    // The size is in tenths of a point, so 90 means 9 points.
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    edit.SetFont(&font);
    ASSERT_NE(nullptr, edit.GetFont());
    // The handles are compared, not the objects, because the control knows only the handle and
    // GetFont may wrap it in another object.
    EXPECT_EQ(font.m_hObject, edit.GetFont()->m_hObject);
}

}  // namespace
