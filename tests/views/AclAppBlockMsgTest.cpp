// The blocked-connection alert: its texts for each kind of slot, and the real window
// rising, holding, sinking and freeing itself on the virtual display.
#include "views/AclAppBlockMsg.h"

#include "DefaultSkin.h"
#include "resources/TessarineRes.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const DWORD kDeadlineMs = 30000;

// Clearing the record first leaves the fields not set below at zero. The site name is copied even
// when the flag is 0, which lets the tests show that it is then ignored.
AclEventRecord BlockedSlot(BYTE direction, BYTE siteFlag, const char* site) {
    AclEventRecord slot;
    memset(&slot, 0, sizeof slot);
    slot.direction = direction;
    slot.siteFlag = siteFlag;
    slot.result = siteFlag ? 4 : 1;
    // The highest byte comes first: 0x0A, 0, 0, 1 is shown as 10.0.0.1.
    slot.remoteAddress = 0x0A000001;
    slot.localPort = 1042;
    slot.remotePort = 80;
    strcpy(slot.appPath, "C:\\no such folder\\browser.exe");
    strcpy(slot.siteName, site);
    return slot;
}

// Reads at most 255 characters; the cleared buffer makes a missing control read as empty text.
CString TextOf(HWND window, int id) {
    char text[256] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// The direction picks the message, and an unknown one such as 9 gets the general wording. The site
// flag picks the group title and the remote label. A site name is shown only when the flag is set
// and the name is not empty; otherwise the address stands in its place. The space at the end of
// "Blocked Connection " is part of the expected text.
TEST(BlockedAlertTexts, ByDirectionAndSiteFlag) {
    const struct {
        BYTE direction;
        BYTE siteFlag;
        const char* site;
        const char* group;
        const char* message;
        const char* remoteLabel;
        const char* remote;
    } cases[] = {
        {1, 0, "ads.example.com", "Blocked Connection ", "Browser was prevented from connecting to the below banned site.",
         "Remote Ip:", "10.0.0.1"},
        {1, 1, "ads.example.com", "Blocked Banned Site", "Browser was prevented from connecting to the below banned site.",
         "Remote Site:", "ads.example.com"},
        {1, 1, "", "Blocked Banned Site", "Browser was prevented from connecting to the below banned site.",
         "Remote Site:", "10.0.0.1"},
        {0, 0, "", "Blocked Connection ", "Browser was prevented from accepting a connection from the internet.",
         "Remote Ip:", "10.0.0.1"},
        {2, 0, "", "Blocked Connection ", "Block an new access_out", "Remote Ip:", "10.0.0.1"},
        {3, 0, "", "Blocked Connection ", "Block an new broadcast", "Remote Ip:", "10.0.0.1"},
        {4, 0, "", "Blocked Connection ", "Browser was prevented from initializing a listen port.", "Remote Ip:",
         "10.0.0.1"},
        {9, 0, "", "Blocked Connection ", "A connection of Browser was blocked.", "Remote Ip:", "10.0.0.1"},
    };
    for (const auto& c : cases) {
        const BlockedAlertTexts texts = MakeBlockedAlertTexts(BlockedSlot(c.direction, c.siteFlag, c.site), "Browser");
        EXPECT_EQ(texts.group, c.group) << int(c.direction);
        EXPECT_EQ(texts.message, c.message) << int(c.direction);
        EXPECT_EQ(texts.remoteLabel, c.remoteLabel) << int(c.direction);
        EXPECT_EQ(texts.remoteSite, c.remote) << int(c.direction);
        EXPECT_EQ(texts.localPort, "1042");
        EXPECT_EQ(texts.remotePort, "80");
    }
    // Port 0 means there is no port to show, so the text is N/A and not "0".
    AclEventRecord noPort = BlockedSlot(1, 0, "");
    noPort.localPort = 0;
    EXPECT_EQ(MakeBlockedAlertTexts(noPort, "Browser").localPort, "N/A");

    AclEventRecord percent = BlockedSlot(1, 0, "");
    EXPECT_EQ(MakeBlockedAlertTexts(percent, "%s%n").message,
              "%s%n was prevented from connecting to the below banned site.")
        << "a program's name is shown, never used as a format";
}

// The alert's window, found by its template's controls among this thread's windows.
BOOL CALLBACK FindAlertProc(HWND window, LPARAM found) {
    // Both controls must be present; returning TRUE moves on to the thread's next window.
    if (!GetDlgItem(window, IDC_GROUP_INFO) || !GetDlgItem(window, IDC_LABEL_REMOTE_PORT)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Searches only the calling thread's windows, so Show must have run on this same thread. The
// result stays null when no window matches.
HWND FindAlert() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindAlertProc, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(BlockedAlertWindow, RisesHoldsAboutFiveSecondsThenSinksAndFreesItself) {
    ASSERT_TRUE(CAclAppBlockMsg::Show(BlockedSlot(1, 0, ""), TestHost(), DefaultSkin()));
    const HWND alert = FindAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(GetWindowLongA(alert, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(TextOf(alert, IDC_GROUP_INFO), "Blocked Connection ");
    EXPECT_EQ(TextOf(alert, IDC_LABEL_REMOTE_SITE), "Remote Ip:");
    EXPECT_EQ(TextOf(alert, IDC_REMOTE_SITE), "10.0.0.1");
    EXPECT_EQ(TextOf(alert, IDC_LOCAL_PORT), "1042");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(alert, IDC_PROGRAM_ICON))) << "the window paints the icon itself";

    const RECT& dlg = DefaultSkin().Face.Block_Message_App.Dlg;
    // True only at the exact resting place: full skin height, 34 pixels above the bottom of the
    // screen and 1 short of its right edge. On a 1920 by 1080 screen that is right 1919 and bottom
    // 1046.
    auto risen = [&] {
        RECT r;
        GetWindowRect(alert, &r);
        return r.bottom == GetSystemMetrics(SM_CYSCREEN) - 34 && r.right == GetSystemMetrics(SM_CXSCREEN) - 1 &&
               r.bottom - r.top == dlg.bottom - dlg.top;
    };
    // The alert belongs to this thread, so its messages are handled only while the test pumps
    // them; a plain sleep would leave it standing still.
    ASSERT_TRUE(PumpUntil(risen, kDeadlineMs));
    const DWORD risenAt = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return !risen(); }, kDeadlineMs));
    // The start is noted only after the test has seen the full height, so the measured hold can be
    // a little short; 4500 leaves half a second for that.
    EXPECT_GE(GetTickCount() - risenAt, 4500u) << "held at full height for its five seconds";
    // Waits for the handle itself to become invalid, since a window that was merely hidden would
    // still exist.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(alert); }, kDeadlineMs));
}

TEST(BlockedAlertWindow, AClickWhileRisingSinksItAtOnce) {
    ASSERT_TRUE(CAclAppBlockMsg::Show(BlockedSlot(1, 1, "ads.example.com"), TestHost(), DefaultSkin()));
    const HWND alert = FindAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(TextOf(alert, IDC_GROUP_INFO), "Blocked Banned Site");
    EXPECT_EQ(TextOf(alert, IDC_REMOTE_SITE), "ads.example.com");
    SendMessageA(alert, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    // SendMessageA returns after the first click has been handled, so this second one reaches an
    // alert that is already sinking and must not disturb it.
    SendMessageA(alert, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    // Sinking from wherever it was takes 20 short ticks, far less than the hold.
    const DWORD clickedAt = GetTickCount();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(alert); }, kDeadlineMs));
    // The bound equals the shortest hold accepted in the test above, so an alert that ignored the
    // click and stayed its full time would fail here.
    EXPECT_LT(GetTickCount() - clickedAt, 4500u);
}

}  // namespace
