// A look at the net-state pieces under a display: the traffic meter in its skinned and
// plain forms with made-up traffic, and a blocked-connection alert every ten seconds.
// ViewsDemo.exe; not a test, it runs until it is ended.
#include "views/AclAppBlockMsg.h"
#include "views/FluxMeter.h"

#include "DefaultSkin.h"
#include "tests/skin/SkinTestWindows.h"

#include <cstring>

namespace {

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

}  // namespace

int main() {
    CSkinData& skin = DefaultSkin();
    CSkinData plainSkin;
    plainSkin.Face.FluxFram.bOwnerDraw = 1;
    const RECT& frame = skin.Face.MonitorDlg.FluxFram;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;

    CFluxMeter skinned, plain;
    skinned.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height), TestHost(), 1126);
    plain.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 90, 10 + width, 90 + height), TestHost(), 1127);
    skinned.Start(&skin);
    plain.LoadSkinPieces();
    plain.Start(&plainSkin);

    DWORD turn = 0;
    for (;;) {
        if (turn % 40 == 0) CAclAppBlockMsg::Show(DemoSlot(), TestHost(), skin);
        const DWORD received = 700 + (turn * 2300) % 12000;
        const DWORD sent = 300 + (turn * 900) % 5000;
        skinned.AddReceived(received);
        skinned.AddSent(sent);
        plain.AddReceived(received / 12);
        plain.AddSent(sent / 6);
        ++turn;
        PumpUntil([] { return false; }, 250);
    }
}
