// Opens the banned-sites list, the pop-up exceptions list, the rule editor or the
// stopped-pop-up alert over stores in a folder of their own, for a look at them under a
// display: ListsDemo.exe [sites|popups|edit-app|edit-site|edit-popup|alert]. Not a test;
// it runs until it is ended.
#include "DefaultSkin.h"
#include "views/AclAddDlg.h"
#include "views/AclPopup.h"
#include "views/AclPopupBlockMsg.h"
#include "views/AclWeb.h"

#include <cstring>

namespace {

// Runs the message loop of the modes whose window is not modal, until a quit message ends it. The
// main function first fills a rules store and a pop-up exceptions store with sample records in a
// temporary folder, then opens the one window that the first argument names. The lists and the
// alert stay up by way of this loop, while the editors run their own inside DoModal. The stores
// are locals of main, declared before the windows that use them, so they outlive those windows.
void Pump() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (AfxPreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // No argument means the banned-sites list. A word that matches no mode ends up in the last
    // branch and opens the pop-up exception editor.
    const std::string mode = argc > 1 ? argv[1] : "sites";
    SetSkinStore(&DefaultSkin());
    HMODULE library = LoadLibraryA("Vantok.dll");
    // The entry is null when the library or its function is not found, and it is handed to the
    // rules store either way.
    auto entry = reinterpret_cast<QyIoControlProc>(
        reinterpret_cast<void*>(library ? GetProcAddress(library, "QyIoControl") : nullptr));
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const CString folder = CString(temp) + "ListsDemo\\";
    CreateDirectoryA(folder, nullptr);
    // The files of an earlier run are removed, so that every run starts with the same sample
    // records and does not add them to the old ones.
    DeleteFileA(folder + "QYACL.cfg");
    DeleteFileA(folder + "aclpus.dat");
    CAclFile rules;
    rules.SetQyIoControl(entry);
    // The exit codes tell the failures apart: 3 for the rules store, 4 for the pop-up store, 1 for
    // a list window that could not be made.
    if (rules.LoadFrom(folder) != ACL_OK) return 3;
    CAclPopupFile popups;
    if (popups.Open(folder + "aclpus.dat") != POPUPACL_DONE) return 4;
    const char* const sites[][2] = {{"ads.example.com", "C:\\Apps\\Web Browser.exe"},
                                    {"10.1.2.3", ""},
                                    {"tracker.example.net", "seen in the log"}};
    // One table feeds both stores. The bounded copy cuts a text that is too long for its field and
    // still ends it with a zero.
    for (const auto& s : sites) {
        BannedSiteRecord site{};
        lstrcpynA(site.text, s[0], sizeof site.text);
        lstrcpynA(site.memo, s[1], sizeof site.memo);
        rules.AddRecord(&site, ACL_LIST_SITE);
        PopupAclRecord exception{};
        lstrcpynA(exception.site, s[0], sizeof exception.site);
        lstrcpynA(exception.memo, s[1], sizeof exception.memo);
        popups.AddRecord(exception);
    }
    popups.SetFilterFlag(1);
    popups.Flush();
    for (const char* path : {"C:\\Apps\\Web Browser.exe", "C:\\Apps\\Mail.exe"}) {
        AppRuleRecord rule{};
        lstrcpynA(rule.path, path, sizeof rule.path);
        rules.AddRecord(&rule, ACL_LIST_APP);
    }

    ViewContext context;
    context.skin = &DefaultSkin();
    context.rules = &rules;
    PopupMemory memory{};
    if (mode == "sites") {
        CAclWeb list(nullptr, &rules);
        if (!list.Create()) return 1;
        list.ShowWindow(SW_SHOW);
        Pump();
    } else if (mode == "popups") {
        CAclPopup list(context, &popups);
        // The list receives the address of a local of main, which stays valid because Pump returns
        // before main does.
        list.popupMemory = [&] { return &memory; };
        if (!list.Create()) return 1;
        list.ShowWindow(SW_SHOW);
        Pump();
    } else if (mode == "alert") {
        PopupRequestSlot slot{};
        lstrcpynA(slot.site, "news.example.com", sizeof slot.site);
        lstrcpynA(slot.url, "http://ads.example.com/popup/window/opened/by/the/page.html", sizeof slot.url);
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, sizeof self);
        CWnd host;
        // The owner is created without the visible style, so only the alert appears on the screen.
        host.CreateEx(0, nullptr, "Alert owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
        CAclPopupBlockMsg::Show(slot, self, &host, DefaultSkin());
        Pump();
    } else if (mode == "edit-app") {
        CAclAddDlg editor;
        editor.SetUp("Tessarine -- Add Application Rule", "Please choose an application and its access right.",
                     CAclAddDlg::ModeApplication);
        // The store is given to the page after SetUp and before DoModal, which does not return
        // until the editor is closed.
        editor.AppPage().SetRules(&rules);
        editor.DoModal();
    } else {
        CAclAddDlg editor;
        // Both site editors share this branch, and the flag picks the title, the prompt and the
        // mode together.
        const bool site = mode == "edit-site";
        editor.SetUp(site ? "Tessarine -- Add Banned Site" : "Tessarine -- Add Site Allowing Pop-Up",
                     site ? "Please enter an URL or IP to block access to." : "Please enter an ULR or IP to allow popup.",
                     site ? CAclAddDlg::ModeBannedSite : CAclAddDlg::ModePopup);
        editor.PopupPage().SetStore(&popups);
        editor.DoModal();
    }
    return 0;
}
