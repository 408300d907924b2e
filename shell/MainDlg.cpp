#include "MainDlg.h"

#include "../resources/TessarineRes.h"
#include "../skin/SplashWnd.h"

CMainDlg::CMainDlg() : CDialog(IDD_MAIN_DIALOG, nullptr) {}

// The splash shows only when start-up allowed it (the welcome option).
int CMainDlg::OnCreate(LPCREATESTRUCTA cs) {
    if (CDialog::OnCreate(cs) == -1) return -1;
    CSplashWnd::Open(this);
    return 0;
}

BOOL CMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Tessarine Personal Firewall");
    return TRUE;
}

// Closing the main window ends the program: destroying it posts the quit message.
void CMainDlg::OnCancel() {
    DestroyWindow();
}

// Until the views exist, the main window itself receives their messages and leaves
// them unanswered: a query then stays pending until the filter side gives up on it.
MonitorTargets CMainDlg::GetMonitorTargets() const {
    return MonitorTargets{m_hWnd, m_hWnd, m_hWnd};
}
