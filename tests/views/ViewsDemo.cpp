// A look at the net-state pieces under a display: the net-state view with made-up
// connections and traffic, the log view, the plain form of the traffic meter, and a
// blocked-connection alert every ten seconds. ViewsDemo.exe; not a test, it runs until
// it is ended.
#include "views/AclAppBlockMsg.h"
#include "views/FluxMeter.h"
#include "views/LogSub.h"
#include "views/MonitorSub.h"
#include "engine/WindowMessages.h"

#include "DefaultSkin.h"
#include "tests/skin/SkinTestWindows.h"

#include <cstring>

namespace {

// Serves both as the alert's connection and as the template for the six session slots. Clearing it
// first leaves every field not named here at zero.
AclEventRecord DemoSlot() {
    AclEventRecord slot;
    memset(&slot, 0, sizeof slot);
    slot.direction = 1;
    slot.siteFlag = 1;
    slot.result = 4;
    slot.remoteAddress = 0xC0A80105;
    slot.localPort = 1042;
    slot.remotePort = 80;
    GetModuleFileNameA(nullptr, slot.appPath, sizeof slot.appPath);
    strcpy(slot.siteName, "ads.example.com");
    return slot;
}

AclEventRecord g_slots[6];

// The remainders spread the values over the rows: directions run 0 to 4 and then 0 again,
// protocols run 1, 2, 3 twice, and ports alternate between 80 and 443. Each row also gets its own
// session id, local port and remote address.
void FillSlots() {
    const char* sites[] = {"www.example.com", "", "mail.example.org", "", "news.example.net", ""};
    for (int i = 0; i < 6; ++i) {
        AclEventRecord& slot = g_slots[i];
        slot = DemoSlot();
        slot.siteFlag = 0;
        slot.sessionId = 10 + i;
        slot.inUse = 1;
        slot.ruleNumber = -1;
        slot.direction = static_cast<BYTE>(i % 5);
        slot.protocol = static_cast<BYTE>(1 + i % 3);
        slot.localPort = static_cast<WORD>(1042 + i);
        slot.remotePort = static_cast<WORD>(i % 2 ? 443 : 80);
        slot.remoteAddress += i;
        strcpy(slot.siteName, sites[i]);
        slot.state = SESSION_OPEN;
    }
}

}  // namespace

int main() {
    CSkinData& skin = DefaultSkin();
    // A second skin object, so that the changed flag reaches only the meter started with it and
    // the other views keep the default skin.
    CSkinData plainSkin;
    plainSkin.Face.FluxFram.bOwnerDraw = 1;
    // The plain meter takes its size from the default skin's own meter frame.
    const RECT& frame = skin.Face.MonitorDlg.FluxFram;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW), static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))),
                  "views demo", WS_POPUP | WS_VISIBLE, 0, 0, 940, 720, nullptr, nullptr);
    CWnd netFrame, logFrame;
    netFrame.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 10, 10, 452, 316, host, nullptr);
    logFrame.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 476, 10, 452, 316, host, nullptr);

    FillSlots();
    ViewContext context;
    context.skin = &skin;
    // An index outside 0 to 5 gives null instead of a pointer past the array.
    context.sessionSlot = [](LPARAM i) { return i >= 0 && i < 6 ? &g_slots[i] : nullptr; };
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    context.logFilePath = CString(temp) + "views_demo_log.dat";
    AclFileHeader header{};
    header.workMode = 1;
    header.logConnections = 1;
    header.logSizeLimit = 1;
    // Captures header by reference, which holds because main does not leave its loop and header
    // therefore stays alive.
    context.ruleHeader = [&header] { return &header; };
    CLogSub logView(context);
    logView.Create(&logFrame);
    logView.ShowWindow(SW_SHOW);
    // Set before netState is built from the context, so that the net-state view knows the log view
    // from the start.
    context.logView = &logView;
    CMonitorSub netState(context);
    netState.Create(&netFrame);
    netState.ShowWindow(SW_SHOW);

    CFluxMeter plain;
    plain.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 340, 10 + width, 340 + height), &host, 1127);
    plain.Start(&plainSkin);

    DWORD turn = 0;
    for (;;) {
        // 40 turns of 250 ms make ten seconds, and turn 0 shows the first alert at once.
        if (turn % 40 == 0) CAclAppBlockMsg::Show(DemoSlot(), &host, skin);
        for (int i = 0; i < 6; ++i) {
            // Adds 700 to 6699 bytes a turn, varying by row: on turn 1 the first row gains 700 +
            // 2300 = 3000, and the third gains 700 + 6900 % 6000 = 1600.
            g_slots[i].bytesReceived += 700 + (turn * 2300 * (i + 1)) % 6000;
            g_slots[i].bytesSent += 100 + (turn * 900 * (i + 1)) % 2000;
            netState.SendMessage(WM_SESSION_UPDATE, 0, i);
        }
        // Now and then a connection ends, is logged and comes back.
        if (turn % 8 == 7) {
            // The first such turns are 7, 15 and 23, which pick slots 1, 3 and 5. Of these, turn
            // 15 divides by 3 and gets result 1, while the others get 10.
            AclEventRecord& ending = g_slots[turn % 6];
            ending.result = static_cast<BYTE>(turn % 3 == 0 ? 1 : 10);
            ending.state = SESSION_CLOSED;
            // SendMessage returns after the view has handled the closed state, so only then may
            // the slot be reused. The id raised by 100 makes it a different session.
            netState.SendMessage(WM_SESSION_UPDATE, 0, turn % 6);
            ending.inUse = 1;
            ending.sessionId += 100;
            ending.state = SESSION_OPEN;
        }
        plain.AddReceived(300 + turn * 97 % 900);
        plain.AddSent(100 + turn * 53 % 700);
        ++turn;
        // The condition is never true, so this waits the full 250 ms while the windows go on
        // handling messages.
        PumpUntil([] { return false; }, 250);
    }
}
