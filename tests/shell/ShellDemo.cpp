// Shows one of the main window's dialogs over the shipped skin, for a look under a display:
// ShellDemo.exe options [page] | tips | about | warning. Not a test; it runs until closed.
#include "shell/AboutDlg.h"
#include "shell/SetSub.h"
#include "shell/SpywareSettings.h"
#include "shell/StealthWarnDlg.h"
#include "shell/TipsDlg.h"

#include "engine/AclFile.h"
#include "engine/AclPopupFile.h"
#include "resources/TessarineRes.h"

#include "ShellTestSupport.h"

#include <cstdlib>

namespace {

class CDemoSpyware : public CSpywareSettings {
public:
    // The same two numbers come back on each call, because SetConfig keeps nothing of what the
    // dialog passes it.
    void GetConfig(int& scan, int& backup) override {
        scan = 7;
        backup = 30;
    }
    void SetConfig(int, int) override {}
};

// Answers 0, the result that means success, so the rule store can work without a filter library.
int WINAPI AcceptEverything(DWORD, void*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    // A word other than tips, about or warning falls through to the options dialog.
    const CString which = argc > 1 ? argv[1] : "options";
    CTestFolder folder;
    CSkinData skin;
    // From these [zv.dat] values the About box builds "Version: 1.01.25(05/17/2026)".
    LoadTestSkin(skin, folder, "[mainapp]\r\nmainversion=3\r\nminiversion=1\r\nautoupdate=1\r\n"
                               "[zv.dat]\r\nmainversion=1\r\nminiversion=125\r\nupdatetime=05/17/2026\r\n");
    if (which == "tips") {
        CTipsDlg tips(&skin);
        // Create leaves this modeless window hidden, so it needs ShowWindow and a message loop of
        // its own; the other dialogs bring theirs with DoModal.
        tips.Create(nullptr);
        tips.ShowWindow(SW_SHOW);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        return 0;
    }
    if (which == "about") return static_cast<int>(CAboutDlg(&skin).DoModal());
    if (which == "warning") {
        CStealthWarnDlg warning(&skin);
        warning.SetShowWarning(1);
        return static_cast<int>(warning.DoModal());
    }
    CAclFile rules;
    // Set before LoadFrom, so that the entry point is in place for whatever loading asks of it.
    rules.SetQyIoControl(AcceptEverything);
    rules.LoadFrom(folder.Path().c_str());
    CAclPopupFile popups;
    popups.Open(folder.File("aclpus.dat").c_str());
    CDemoSpyware spyware;
    OptionStores stores;
    stores.rules = &rules;
    stores.popupFile = &popups;
    stores.skin = &skin;
    stores.spyware = &spyware;
    const int page = argc > 2 ? std::atoi(argv[2]) : 0;
    // The step only picks a tab and does not end the dialog, so the window stays open. Pages count
    // from 0 and wrap at four: 5 gives 5 % 4 = 1, the firewall tab.
    CScripted<CSetSub> options(
        [page](CScripted<CSetSub>& self) {
            const UINT tabs[] = {IDC_OPTIONS_TAB_SYSTEM, IDC_OPTIONS_TAB_FIREWALL, IDC_OPTIONS_TAB_POPUP,
                                 IDC_OPTIONS_TAB_SPYWARE};
            Click(self, tabs[page % 4]);
        },
        stores);
    return static_cast<int>(options.DoModal());
}
