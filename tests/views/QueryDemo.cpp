// Opens the query windows over a session memory of its own, or the information window,
// for a look at them under a display: QueryDemo.exe [app|site|repeat|info]. Not a test;
// it runs until its window closes.
#include "DefaultSkin.h"
#include "standins/FilterSide.h"
#include "views/AclAppQuery.h"
#include "views/AclWebQuery.h"
#include "views/AppInfoDlg.h"

#include <cstring>

int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "app";
    SetSkinStore(&DefaultSkin());

    if (strcmp(kind, "info") == 0) {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, sizeof self);
        AppRuleRecord rule{};
        rule.number = 1;
        lstrcpynA(rule.path, self, sizeof rule.path);
        rule.access = ACCESS_BLOCK;
        SetCursorPos(400, 300);
        CAppInfoDlg* info = CAppInfoDlg::OpenForRule(nullptr, rule);
        MSG msg;
        while (info && IsWindowVisible(info->m_hWnd) && GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return 0;
    }

    standin::SessionMemory memory;
    if (!memory.Create()) return 3;
    standin::SessionRequest request;
    request.appPath = "C:\\Program Files\\Mail\\Mail Client.exe";
    request.remoteSite = "mail.example.com";
    request.remoteAddress = 0x0A010203;
    request.localPort = 1030;
    request.remotePort = 25;
    if (strcmp(kind, "repeat") == 0) request.ruleNumber = 1;
    if (strcmp(kind, "site") == 0) request.state = standin::kStateSiteQuery;
    const int index = memory.FillSlot(request);
    auto* slot = const_cast<AclEventRecord*>(reinterpret_cast<volatile AclEventRecord*>(memory.Slot(index)));
    slot->state -= 50;
    const bool opened = strcmp(kind, "site") == 0 ? CAclWebQuery::Open(nullptr, nullptr, nullptr, slot)
                                                  : CAclAppQuery::Open(nullptr, nullptr, nullptr, slot);
    if (!opened) return 1;
    MSG msg;
    while (slot->state != 0 && GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
