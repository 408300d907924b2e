// Opens the query windows over a session memory of its own, or the information window,
// for a look at them under a display: QueryDemo.exe [app|listen|site|repeat|info|view]. Not a test;
// it runs until its window closes.
#include "DefaultSkin.h"
#include "engine/WindowMessages.h"
#include "standins/FilterSide.h"
#include "views/AclAppQuery.h"
#include "views/AclWebQuery.h"
#include "views/AclAppSub.h"
#include "views/AppInfoDlg.h"

#include <cstring>

namespace {

// The program filter view over a rule base of a few programs in a folder of its own,
// bound to the stand-in filter library beside the program.
int ShowProgramFilterView() {
    // If the library or its export is missing, entry stays null. It points into the library, which
    // must therefore stay loaded for as long as rules may call it.
    HMODULE library = LoadLibraryA("Vantok.dll");
    auto entry = reinterpret_cast<QyIoControlProc>(
        reinterpret_cast<void*>(library ? GetProcAddress(library, "QyIoControl") : nullptr));
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const CString folder = CString(temp) + "QueryDemo\\";
    CreateDirectoryA(folder, nullptr);
    // Removes the file a former run may have left, so that each run begins without it.
    DeleteFileA(folder + "QYACL.cfg");
    CAclFile rules;
    rules.SetQyIoControl(entry);
    if (rules.LoadFrom(folder) != ACL_OK) return 3;
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    struct Rule {
        const char* path;
        BYTE access;
        BYTE passLock;
    } demo[] = {{self, ACCESS_PASS, PASSLOCK_PASS},
                {"C:\\Apps\\Mail Client.exe", ACCESS_BLOCK, PASSLOCK_BLOCK},
                {"*", ACCESS_ASK, PASSLOCK_BLOCK}};
    // The record starts zeroed, so the fields not set here are zero. lstrcpynA cuts a long path to
    // the field and still ends it with a null.
    for (const Rule& r : demo) {
        AppRuleRecord rule{};
        lstrcpynA(rule.path, r.path, sizeof rule.path);
        rule.access = r.access;
        rule.passLock = r.passLock;
        rules.AddRecord(&rule, ACL_LIST_APP);
    }
    CWnd host;
    host.CreateEx(0, nullptr, "Program filter", WS_POPUP | WS_VISIBLE, 40, 40, 520, 360, nullptr, nullptr);
    // rules and host are declared before view and so outlive it, which matters because view is
    // given pointers to both.
    CAclAppSub view(&host, &rules);
    if (!view.Create(&host)) return 1;
    view.ShowWindow(SW_SHOW);
    view.SendMessage(WM_RULE_ACTIVE, 1, 1);
    MSG msg;
    // The window is tested before each wait because destroying it need not post WM_QUIT, and
    // GetMessageA would then block with nothing left to show.
    while (IsWindow(host.m_hWnd) && GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace

// Exit code 3 means that the rule base or the session memory could not be set up, and 1 that a
// view or query window did not open. The skin store is set first because every branch below opens
// windows. A word that matches no branch opens the application query.
int main(int argc, char** argv) {
    const char* kind = argc > 1 ? argv[1] : "app";
    SetSkinStore(&DefaultSkin());
    if (strcmp(kind, "view") == 0) return ShowProgramFilterView();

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
    // Each of these words changes one field of the same request, while "app" leaves it as filled
    // above.
    if (strcmp(kind, "repeat") == 0) request.ruleNumber = 1;
    if (strcmp(kind, "listen") == 0) request.direction = 4;
    if (strcmp(kind, "site") == 0) request.state = standin::kStateSiteQuery;
    const int index = memory.FillSlot(request);
    auto* slot = const_cast<AclEventRecord*>(reinterpret_cast<volatile AclEventRecord*>(memory.Slot(index)));
    // No program filter view runs here to take the slot, so the demo lowers the state by 50 itself
    // before handing the slot to a query.
    slot->state -= 50;
    const bool opened = strcmp(kind, "site") == 0 ? CAclWebQuery::Open(nullptr, nullptr, nullptr, slot)
                                                  : CAclAppQuery::Open(nullptr, nullptr, nullptr, slot);
    if (!opened) return 1;
    MSG msg;
    // The loop watches the slot and not a window: it ends once the state has become 0. The state
    // is looked at again only after a message has been dispatched, since GetMessageA blocks in
    // between.
    while (slot->state != 0 && GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
