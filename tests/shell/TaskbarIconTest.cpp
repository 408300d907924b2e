// The tray icon object: adding and changing the icon under the program's lock, the
// tray menu with its default item and check marks, and the double click's command.
#include "shell/TaskbarIcon.h"

#include "../../resources/TessarineRes.h"
#include "../skin/SkinTestWindows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exercises a tray icon object through a hidden popup window that owns it. Notifications go
// straight into OnNotify or arrive through the owner's callback message, and the owner collects
// commands and results for the tests to compare. The fixture lends the icon a critical section,
// which has to exist before changes are made and outlast the icon's removal. Two tests need helper
// threads: one holds that lock while the icon is changed, the other reads and closes the menu
// while OnNotify is still running on the test thread.
const UINT kCallback = WM_APP + 7;
const UINT kIconId = 300;
const UINT kMissingIcon = 999;
// Bounds the event waits and the search for the menu, so a failure ends after ten seconds instead
// of hanging the run.
const DWORD kDeadlineMs = 10000;

// The icon's owner: records the commands it gets and hands the tray callback to the icon.
class TrayOwner : public CWnd {
public:
    // Keeps only a reference, so the icon must outlive this window; the fixture declares m_icon
    // before m_owner for that reason.
    explicit TrayOwner(CTaskbarIcon& icon) : m_icon(icon) {
        CreateEx(0, nullptr, "tray owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    }
    // Destroys the window while this class's overrides still apply; in the base destructor they no
    // longer would.
    ~TrayOwner() override { DestroyWindow(); }

    // wParam carries the icon id and lParam the mouse message, the same layout WatchMenu uses when
    // it sends the callback.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message != kCallback) return false;
        result = m_icon.OnNotify(static_cast<UINT>(wParam), static_cast<UINT>(lParam), m_checks[0], m_checks[1],
                                 m_checks[2], FALSE);
        m_results.push_back(result);
        return true;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }

    CTaskbarIcon& m_icon;
    BOOL m_checks[3] = {TRUE, FALSE, TRUE};
    std::vector<UINT> m_commands;
    std::vector<LRESULT> m_results;
};

class TaskbarIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeCriticalSection(&m_lock);
        m_icon.SetLock(&m_lock);
    }
    void TearDown() override {
        // Removed while the lock still exists, since the icon keeps the pointer it got in SetUp.
        m_icon.Remove();
        DeleteCriticalSection(&m_lock);
    }
    BOOL CreateIcon() { return m_icon.Create(&m_owner, kCallback, "Tessarine Personal Firewall", nullptr, kIconId); }

    CRITICAL_SECTION m_lock;
    CTaskbarIcon m_icon;
    TrayOwner m_owner{m_icon};
};

// GetIconInfo fails for a destroyed handle, which makes it a test of life. On success it creates
// two bitmaps that the caller has to delete.
bool IsLiveIcon(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

TEST_F(TaskbarIconTest, ChangesNeedTheIconInTheTray) {
    EXPECT_FALSE(m_icon.SetIcon(IDI_TRAY_NORMAL)) << "no icon yet";
    ASSERT_TRUE(CreateIcon());
    EXPECT_TRUE(m_icon.IsCreated());
    EXPECT_TRUE(m_icon.SetIcon(IDI_TRAY_NORMAL));
    EXPECT_EQ(IDI_TRAY_NORMAL, m_icon.GetIconId());
    EXPECT_TRUE(IsLiveIcon(m_icon.GetIconHandle()));
    m_icon.Remove();
    EXPECT_FALSE(m_icon.IsCreated());
    // A new id is asked for, so the answer cannot come from the shortcut for an unchanged one.
    EXPECT_FALSE(m_icon.SetIcon(IDI_TRAY_NET_LOCK)) << "the icon was removed";
}

// The record holds 63 characters and the terminating zero.
TEST_F(TaskbarIconTest, TipIsCutToTheRecordsSize) {
    const struct {
        size_t length;
        size_t kept;
    } cases[] = {{0, 0}, {62, 62}, {63, 63}, {64, 63}, {100, 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string tip;
        for (size_t i = 0; i < c.length; ++i) tip += static_cast<char>('a' + i % 26);
        ASSERT_TRUE(m_icon.Create(&m_owner, kCallback, tip.c_str(), nullptr, kIconId));
        EXPECT_EQ(std::string(m_icon.GetTip()), tip.substr(0, c.kept));
        EXPECT_TRUE(m_icon.SetIcon(IDI_TRAY_NORMAL));
        m_icon.Remove();
    }
}

// A picture that cannot be loaded leaves the previous one, alive, in the record.
TEST_F(TaskbarIconTest, AMissingPictureKeepsThePreviousIcon) {
    ASSERT_TRUE(CreateIcon());
    ASSERT_TRUE(m_icon.SetIcon(IDI_TRAY_NORMAL));
    HICON before = m_icon.GetIconHandle();
    EXPECT_FALSE(m_icon.SetIcon(kMissingIcon));
    EXPECT_EQ(before, m_icon.GetIconHandle());
    EXPECT_TRUE(IsLiveIcon(m_icon.GetIconHandle()));
    // The id is recorded even though its picture failed to load, so id and handle now belong to
    // different pictures. That is why the repeated request below succeeds without loading.
    EXPECT_EQ(kMissingIcon, m_icon.GetIconId());
    EXPECT_TRUE(m_icon.SetIcon(kMissingIcon)) << "the same id again changes nothing";
    EXPECT_TRUE(m_icon.SetIcon(IDI_TRAY_APP_BLOCKED));
    EXPECT_TRUE(IsLiveIcon(m_icon.GetIconHandle()));
}

// Whether a thread waits for the lock besides its owner: the count is -1 while the lock
// is free, 0 while one thread holds it, and goes up by one for each thread that waits.
bool LockHasWaiter(const CRITICAL_SECTION& lock) {
    return static_cast<volatile const LONG&>(lock.LockCount) > 0;
}

// Polls until done() or the deadline; done() as it was at the end.
bool WaitUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < kDeadlineMs) Sleep(1);
    return done();
}

// The same icon again is answered before the lock, so it never waits on a thread that
// holds it; another icon waits for the lock.
TEST_F(TaskbarIconTest, TheSameIconAgainDoesNotWaitForTheLock) {
    ASSERT_TRUE(CreateIcon());
    ASSERT_TRUE(m_icon.SetIcon(IDI_TRAY_NORMAL));
    HANDLE locked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Holds the lock until the test lets it go, longer than the test's deadlines.
    std::thread holder([&] {
        EnterCriticalSection(&m_lock);
        SetEvent(locked);
        WaitForSingleObject(release, 3 * kDeadlineMs);
        LeaveCriticalSection(&m_lock);
    });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(locked, kDeadlineMs));

    std::atomic<bool> sameDone{false};
    BOOL sameResult = FALSE;
    std::thread same([&] {
        sameResult = m_icon.SetIcon(IDI_TRAY_NORMAL);
        sameDone = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return sameDone.load(); })) << "the same icon again waited for the lock";

    std::atomic<bool> changed{false};
    std::thread changer([&] {
        m_icon.SetIcon(IDI_TRAY_NET_LOCK);
        changed = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return LockHasWaiter(m_lock) || changed; }));
    EXPECT_TRUE(LockHasWaiter(m_lock)) << "another icon waits for the lock";
    EXPECT_FALSE(changed.load());

    SetEvent(release);
    holder.join();
    same.join();
    changer.join();
    EXPECT_TRUE(sameResult);
    EXPECT_EQ(IDI_TRAY_NET_LOCK, m_icon.GetIconId());
    CloseHandle(locked);
    CloseHandle(release);
}

// The open menu, as a helper thread sees it: the item checks and the default item.
struct MenuSnapshot {
    bool seen = false;
    UINT states[3] = {};
    // Starts at the value GetMenuDefaultItem returns for no default, so an unread snapshot never
    // looks like position 0.
    UINT defaultItem = static_cast<UINT>(-1);
};

HWND FindOpenMenu() {
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// Waits for the menu, reads it, then asks for a double click (which must do nothing while
// the menu is open) and closes the menu.
std::thread WatchMenu(HWND owner, MenuSnapshot& snapshot) {
    // The snapshot is captured by reference: the caller keeps it alive and reads it only after
    // joining the thread.
    return std::thread([owner, &snapshot] {
        const DWORD start = GetTickCount();
        HWND menu = nullptr;
        while (!(menu = FindOpenMenu()) && GetTickCount() - start < kDeadlineMs) Sleep(10);
        if (menu) {
            HMENU handle = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
            snapshot.seen = handle != nullptr;
            for (UINT position = 0; position < 3; ++position)
                snapshot.states[position] = GetMenuState(handle, position, MF_BYPOSITION);
            snapshot.defaultItem = GetMenuDefaultItem(handle, TRUE, 0);
            // Sent rather than posted, so the owner has recorded the result before the menu is
            // told to close.
            SendMessageA(owner, kCallback, kIconId, WM_LBUTTONDBLCLK);
        }
        // Posted even when no menu was found, so that one opening late is still cancelled and
        // OnNotify can return.
        PostMessageA(owner, WM_CANCELMODE, 0, 0);
        if (menu) PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    });
}

TEST_F(TaskbarIconTest, RightButtonUpShowsTheMenuWithItsChecksAndDefault) {
    ASSERT_TRUE(CreateIcon());
    MenuSnapshot snapshot;
    std::thread watcher = WatchMenu(m_owner.m_hWnd, snapshot);
    EXPECT_EQ(1, m_icon.OnNotify(kIconId, WM_RBUTTONUP, TRUE, FALSE, TRUE, FALSE));
    watcher.join();
    ASSERT_TRUE(snapshot.seen);
    EXPECT_TRUE(snapshot.states[0] & MF_CHECKED);
    EXPECT_FALSE(snapshot.states[1] & MF_CHECKED);
    EXPECT_TRUE(snapshot.states[2] & MF_CHECKED);
    EXPECT_EQ(CTaskbarIcon::OpenItemPosition, snapshot.defaultItem);
    EXPECT_FALSE(m_icon.IsMenuOpen());
    EXPECT_EQ(std::vector<LRESULT>{0}, m_owner.m_results) << "a double click while the menu is open does nothing";
    EXPECT_TRUE(m_owner.m_commands.empty());
}

TEST_F(TaskbarIconTest, DoubleClickSendsTheDefaultCommand) {
    ASSERT_TRUE(CreateIcon());
    EXPECT_EQ(1, m_icon.OnNotify(kIconId, WM_LBUTTONDBLCLK, FALSE, FALSE, FALSE, FALSE));
    EXPECT_EQ(std::vector<UINT>{ID_TRAY_OPEN}, m_owner.m_commands);

    ASSERT_TRUE(m_icon.SetDefaultItem(ID_APP_EXIT, FALSE));
    EXPECT_EQ(1, m_icon.OnNotify(kIconId, WM_LBUTTONDBLCLK, FALSE, FALSE, FALSE, FALSE));
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ((std::vector<UINT>{ID_TRAY_OPEN, ID_APP_EXIT}), m_owner.m_commands);
}

TEST_F(TaskbarIconTest, OtherMessagesAndOtherIconsAreLeftAlone) {
    ASSERT_TRUE(CreateIcon());
    // A message for this icon is answered with 1 even when it triggers nothing; 0 means the id was
    // not its own.
    EXPECT_EQ(1, m_icon.OnNotify(kIconId, WM_MOUSEMOVE, FALSE, FALSE, FALSE, FALSE));
    EXPECT_EQ(0, m_icon.OnNotify(kIconId + 1, WM_LBUTTONDBLCLK, FALSE, FALSE, FALSE, FALSE));
    EXPECT_TRUE(m_owner.m_commands.empty());
}

TEST_F(TaskbarIconTest, HideTakesTheIconAwayOnce) {
    ASSERT_TRUE(CreateIcon());
    m_icon.Hide();
    EXPECT_TRUE(m_icon.IsHidden());
    // Hiding differs from Remove: the icon still counts as created.
    EXPECT_TRUE(m_icon.IsCreated());
    m_icon.Hide();
    EXPECT_TRUE(m_icon.IsHidden());
}

}  // namespace
