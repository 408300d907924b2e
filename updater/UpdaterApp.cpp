#include "UpdaterApp.h"

#include "RunFolder.h"
#include "UpdateDlg.h"

namespace {

constexpr const char* kUpdaterMutexName = "{94A8D218-869F-4a1e-9097-55774D0834AF}";

}  // namespace

CUpdaterApp theApp;

BOOL CUpdaterApp::InitInstance() {
    m_mutex.Attach(CreateMutexA(nullptr, FALSE, kUpdaterMutexName));
    if (!m_mutex.IsValid() || GetLastError() == ERROR_ALREADY_EXISTS)
        return FALSE;
    // Only one updater runs, so whatever an earlier run left is no longer its own.
    RemoveEarlierRunFolders();
    InitCommonControls();
    Enable3dControls();
    CUpdateDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

int CUpdaterApp::ExitInstance() {
    m_mutex.Close();
    return CWinApp::ExitInstance();
}
