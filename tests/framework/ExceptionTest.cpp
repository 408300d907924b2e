/*
 * Throws from inside message handlers and checks where each failure ends up. A throw while a
 * window or dialog is being created, or while it paints, must stay silent, whereas one from a
 * command or a timer must reach the application object's ProcessWndProcException. ReportingApp
 * records those reports, so an empty list means that nothing was reported. The tests that create
 * windows construct their app first, so it is in place before a handler can throw. The last test
 * needs no window and looks at the thrown object itself.
 */
#include "framework/Framework.h"

#include "TestDialogs.h"
#include "TestPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Records what reaches the thread's exception report instead of showing it.
class ReportingApp : public CWinApp {
public:
    std::vector<UINT> reportedMessages;
    CString lastText;
    // The 77 comes back to the sender as the message's result, so a test can tell that the answer
    // came through this override.
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override {
        reportedMessages.push_back(msg->message);
        char text[128] = {};
        e->GetErrorMessage(text, sizeof(text));
        lastText = text;
        return 77;
    }
};

using Thrower = std::function<void()>;

// Both families of exception are covered: the framework's own, thrown as a CException pointer, and
// standard C++ ones. Each lambda throws anew whenever it is called, so one entry serves several
// windows.
const struct {
    const char* name;
    Thrower raise;
} kThrows[] = {
    {"resource", [] { AfxThrowResourceException(); }},
    {"memory", [] { throw std::bad_alloc(); }},
    {"other", [] { throw std::runtime_error("x"); }},
};

TEST(HandlerExceptions, FailedOnCreateFailsCreationSilently) {
    class Throwing : public CWnd {
    public:
        explicit Throwing(Thrower raise) : m_raise(std::move(raise)) {}
        // The throw leaves before the 0 that would accept the window, so creation has to treat it
        // as a refusal.
        int OnCreate(LPCREATESTRUCTA) override {
            m_raise();
            return 0;
        }

    private:
        Thrower m_raise;
    };
    ReportingApp app;
    for (const auto& c : kThrows) {
        Throwing wnd(c.raise);
        EXPECT_FALSE(wnd.CreateEx(0, nullptr, "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) << c.name;
        // A handle left here would refer to a window whose creation failed.
        EXPECT_EQ(nullptr, wnd.m_hWnd) << c.name;
        // Create (a child) takes the same road.
        Throwing inner(c.raise);
        // The parent is a plain CWnd and creates normally, so a failure below can only come from
        // the child.
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        EXPECT_FALSE(inner.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 5, 5), &parent, 3)) << c.name;
    }
    EXPECT_TRUE(app.reportedMessages.empty());  // the creator reports: it got FALSE
}

class ThrowingDialog : public CDialog {
public:
    explicit ThrowingDialog(CWnd* parent = nullptr) : CDialog(IDD_TEST_MODAL, parent) {}
    BOOL OnInitDialog() override {
        // The base class has finished its own setup before the throw. The function needs no return
        // because control never gets past the next call.
        CDialog::OnInitDialog();
        AfxThrowResourceException();
    }
};

TEST(HandlerExceptions, FailedOnInitDialogFailsModelessAndModalCreation) {
    ReportingApp app;
    ThrowingDialog modeless;
    EXPECT_FALSE(modeless.Create(IDD_TEST_MODAL));
    EXPECT_EQ(nullptr, modeless.m_hWnd);
    // "#32770" is the system's dialog class. Searching by class and title finds a window left
    // behind even when the object no longer holds its handle.
    EXPECT_EQ(nullptr, FindWindowA("#32770", "Modal"));

    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    ThrowingDialog modal(&owner);
    // A modal dialog disables its owner while it runs. A failed start must return -1 and leave the
    // owner enabled, or the user would be stuck with a window that takes no input.
    EXPECT_EQ(-1, modal.DoModal());
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(app.reportedMessages.empty());
}

// BeginPaint normally validates the update region. When the handler throws before it, the region
// would stay invalid and Windows would keep producing WM_PAINT.
TEST(HandlerExceptions, FailedPaintValidatesInsteadOfRepaintingForEver) {
    class ThrowingPaint : public CWnd {
    public:
        int paints = 0;
        void OnPaint() override {
            ++paints;
            AfxThrowResourceException();  // before BeginPaint
        }
    } wnd;
    ReportingApp app;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    wnd.Invalidate();
    wnd.UpdateWindow();
    // Showing the window may already paint it, so the exact count is open. It is kept to show that
    // no further paint follows.
    const int afterFirst = wnd.paints;
    EXPECT_GE(afterFirst, 1);
    EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, nullptr, FALSE));
    // A queue with nothing to paint stays empty of WM_PAINT.
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, wnd.m_hWnd, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(afterFirst, wnd.paints);
    EXPECT_TRUE(app.reportedMessages.empty());
}

TEST(HandlerExceptions, OtherMessagesGoToTheThreadsReport) {
    class ThrowingCommand : public CWnd {
    public:
        BOOL OnCmdMsg(UINT, int) override { AfxThrowResourceException(); }
        void OnTimer(UINT_PTR) override { throw std::bad_alloc(); }
    } wnd;
    ReportingApp app;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cmd", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(77, wnd.SendMessage(WM_COMMAND, 5));
    ASSERT_EQ(1u, app.reportedMessages.size());
    EXPECT_EQ(static_cast<UINT>(WM_COMMAND), app.reportedMessages[0]);
    EXPECT_STREQ("A required resource was unavailable.", app.lastText);

    // This throw is a plain std::bad_alloc, yet the report receives a CException with a text, so
    // it is translated on the way.
    EXPECT_EQ(77, wnd.SendMessage(WM_TIMER, 1));
    EXPECT_STREQ("Out of memory.", app.lastText);
}

TEST(HandlerExceptions, ThrownResourceExceptionIsCaughtAsCException) {
    bool caught = false;
    try {
        AfxThrowResourceException();
    } catch (CException* e) {
        caught = e->IsKindOf(RUNTIME_CLASS(CResourceException));
        // Eight bytes hold seven characters and the terminator, which gives "A requi".
        char text[8];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof(text)));
        EXPECT_STREQ("A requi", text);  // cut to the buffer
        e->Delete();                    // a static object: nothing is freed
    }
    EXPECT_TRUE(caught);
}

}  // namespace
