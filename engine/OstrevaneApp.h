// The firewall program's application object: owns everything that lives for the
// whole run and carries the start-up and shutdown sequences.
#pragma once

#include "../framework/Framework.h"
#include "../skin/SkinData.h"
#include "../shell/MainDlg.h"
#include "AclFile.h"
#include "AclPopupFile.h"
#include "FilterLink.h"

class COstrevaneApp : public CWinApp {
public:
    COstrevaneApp();
    ~COstrevaneApp() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int ExitInstance() override;
    void WinHelp(DWORD data, UINT cmd = HELP_CONTEXT) override;

    int InitSkinFolders();
    bool OpenPopupFile();
    bool MapSharedState(HANDLE device);
    void UnmapSharedState();
    bool LoadFilterHelper();

    // Members in the order the rest of the program relies on: they are destroyed in
    // reverse, so the stores close before the main window and the skin store goes last.
    DriverSharedState* m_sharedState = nullptr;
    CRITICAL_SECTION m_criticalSection{};
    HANDLE m_mutex = nullptr;
    CSkinData m_skinData;
    CString m_skinFolder;
    CString m_soundFolder;
    DWORD ViewsExpanded = 0;
    CMainDlg m_mainDlg;
    CAclFile m_aclFile;
    CAclPopupFile m_aclPopupFile;
    HMODULE m_filterLibrary = nullptr;
    QyIoControlProc QyIoControl = nullptr;
    DWORD OpenModalCount = 0;

private:
    bool StartUp();
    bool CheckComponents();
    bool BindFilterDevice();
    void InitSharedState();
    void RegisterProcess();
    bool LoadRuleFile();
    void AllowSplash();
    bool CreateMainWindow();
    bool StartMonitors();

    bool m_criticalSectionReady = false;
};

extern COstrevaneApp theApp;

// The command line as one text: only exactly "-install" or "-remove" act.
// Returns true when start-up should go on.
bool HandleCommandLine(const char* commandLine);
