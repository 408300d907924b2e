// CWinApp: the one application object. The framework's entry point (WinMain, in this
// library) runs InitInstance, then Run when it returned TRUE, and ExitInstance in every
// case; its return is the program's exit code. The application has no window of its own:
// destroying the main window (m_pMainWnd) posts WM_QUIT and so ends Run.
#pragma once

#include "Platform.h"
#include "String.h"
#include "WinThread.h"

class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // One word of the command line; flag is TRUE when it began with '-' or '/' (then removed).
    virtual void ParseParam(LPCSTR param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;  // FALSE for "Embedding" and "Automation"
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = nullptr;     // the program file's title unless given
    LPCSTR m_pszHelpFilePath = nullptr;  // may be pointed elsewhere; SetHelpFilePath keeps a copy

    void SetHelpFilePath(const CString& path);
    LPCSTR GetHelpFilePath() const { return m_pszHelpFilePath; }

    BOOL InitInstance() override;
    // The message loop; with no main window there is nothing to end it, so the quit is
    // posted at once and the program ends through ExitInstance.
    int Run() override;
    int ExitInstance() override;
    BOOL OnCmdMsg(UINT id, int code) override;

    // data is 0x20000 + a dialog's template id for a dialog's help request.
    virtual void WinHelp(DWORD data, UINT cmd = HELP_CONTEXT);
    // ID_HELP: WinHelp for the active dialog.
    void OnHelp();
    virtual int DoMessageBox(LPCSTR text, UINT type, UINT helpId);

    // Splits the command line into words for info.ParseParam.
    void ParseCommandLine(CCommandLineInfo& info);
    // Kept for programs written for older systems; controls always have the 3-D look.
    BOOL Enable3dControls() { return TRUE; }

    HICON LoadIcon(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR id) const { return ::LoadCursorA(nullptr, id); }

private:
    CString m_appName;
    CString m_helpFilePath;
};

CWinApp* AfxGetApp();
// The framework's program start, for the entry point and for tests.
int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int show);
