// The tray's alert blink: one blink at a time, decided on the caller's thread, ending on
// the alert frame and leaving the icon's lock free.
#include "shell/AlertBlink.h"
#include "shell/TaskbarIcon.h"

#include "../../engine/WindowMessages.h"
#include "../../resources/TessarineRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

const DWORD kDeadlineMs = 20000;

bool WaitFor(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > kDeadlineMs) return done();
        Sleep(10);
    }
    return true;
}

class AlertBlinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeCriticalSection(&m_lock);
        m_icon.SetLock(&m_lock);
        m_window.CreateEx(0, nullptr, "blink owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        ASSERT_TRUE(m_icon.Create(&m_window, WM_APP, "blink", nullptr, kTrayIconId));
        ASSERT_TRUE(m_icon.SetIcon(IDI_TRAY_NORMAL));
    }
    void TearDown() override {
        m_blink.Stop();
        m_icon.Remove();
        m_window.DestroyWindow();
        DeleteCriticalSection(&m_lock);
    }

    // True when another thread can change the icon within the deadline: no thread was
    // left holding the icon's lock.
    bool LockIsFree() {
        HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::thread changer([&] {
            m_icon.SetIcon(IDI_TRAY_NORMAL);
            SetEvent(done);
        });
        const bool free = WaitForSingleObject(done, kDeadlineMs) == WAIT_OBJECT_0;
        if (free) changer.join();
        else changer.detach();
        CloseHandle(done);
        return free;
    }

    CRITICAL_SECTION m_lock;
    CTaskbarIcon m_icon;
    CWnd m_window;
    CAlertBlink m_blink{m_icon};
};

// Two alerts in a row blink once: the second finds the blink running at once, whatever
// the blink thread has done by then, and the blink ends on its alert frame.
TEST_F(AlertBlinkTest, ASecondAlertDuringABlinkDoesNotBlinkAgain) {
    ASSERT_TRUE(m_blink.Start(m_window.m_hWnd, ALERT_SITE_BLOCKED));
    EXPECT_TRUE(m_blink.IsBlinking());
    EXPECT_FALSE(m_blink.Start(m_window.m_hWnd, ALERT_APP_BLOCKED));
    ASSERT_TRUE(WaitFor([&] { return !m_blink.IsBlinking(); }));
    EXPECT_EQ(static_cast<UINT>(IDI_TRAY_SITE_BLOCKED), m_icon.GetIconId()) << "the last alert frame stays";
    EXPECT_TRUE(LockIsFree());

    ASSERT_TRUE(m_blink.Start(m_window.m_hWnd, ALERT_POPUP_STOPPED)) << "a later alert blinks again";
    EXPECT_TRUE(WaitFor([&] { return m_icon.GetIconId() == IDI_TRAY_POPUP_STOPPED || !m_blink.IsBlinking(); }));
}

TEST_F(AlertBlinkTest, EachKindBlinksItsOwnFrame) {
    struct Case {
        LPARAM kind;
        UINT icon;
    } cases[] = {{ALERT_APP_BLOCKED, IDI_TRAY_APP_BLOCKED},
                 {ALERT_SITE_BLOCKED, IDI_TRAY_SITE_BLOCKED},
                 {ALERT_POPUP_STOPPED, IDI_TRAY_POPUP_STOPPED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(m_icon.SetIcon(IDI_TRAY_NORMAL));
        ASSERT_TRUE(m_blink.Start(m_window.m_hWnd, c.kind));
        EXPECT_TRUE(WaitFor([&] { return m_icon.GetIconId() != IDI_TRAY_NORMAL; }));
        EXPECT_EQ(c.icon, m_icon.GetIconId()) << "the first frame is the alert frame";
        m_blink.Stop();
        EXPECT_FALSE(m_blink.IsBlinking());
    }
}

// Stopping ends a blink within a frame, so the window's end never waits for a whole blink.
TEST_F(AlertBlinkTest, StopEndsARunningBlink) {
    ASSERT_TRUE(m_blink.Start(m_window.m_hWnd, ALERT_APP_BLOCKED));
    m_blink.Stop();
    EXPECT_FALSE(m_blink.IsBlinking());
    EXPECT_TRUE(LockIsFree());
}

}  // namespace
