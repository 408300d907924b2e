/*
 * Carries a program from its entry point to its exit code and answers the requests that concern
 * the application as a whole. The constructor records the application object in g_app and as the
 * calling thread's object, so it must have run before AfxWinMain. AfxWinMain stores the start
 * parameters in that object and then drives InitInstance, Run and ExitInstance. Help arrives as
 * ID_HELP through OnCmdMsg, and OnHelp picks the topic from the nearest dialog.
 */
#include "WinApp.h"

#include "Dialog.h"
#include "MessageBox.h"
#include "Module.h"
#include "Ole.h"
#include "Wnd.h"
#include "WndInternal.h"

#include <cctype>
#include <vector>

namespace {

CWinApp* g_app = nullptr;

// A dialog with template id 101 asks for topic 0x20000 + 101 = 0x20065.
const DWORD kDialogHelpBase = 0x20000;

// Words of a command line: separated by blanks, a quoted part keeps its blanks.
std::vector<CString> SplitCommandLine(LPCSTR line) {
    std::vector<CString> words;
    CString word;
    // The flag any tells an empty quoted word from no word at all: a pair of quotes yields an
    // empty word, a run of blanks yields nothing.
    bool quoted = false, any = false;
    for (LPCSTR p = line ? line : ""; *p; ++p) {
        if (*p == '"') {
            // The quotes are dropped and do not end a word: a"b c"d becomes ab cd.
            quoted = !quoted;
            any = true;
        } else if (!quoted && isspace(static_cast<unsigned char>(*p))) {
            if (any) words.push_back(word);
            word.Empty();
            any = false;
        } else {
            word += *p;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

}  // namespace

void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL) {
    if (flag) {
        if (lstrcmpiA(param, "Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (lstrcmpiA(param, "Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        }
    } else if (m_strFileName.IsEmpty()) {
        // The first word without a switch is kept; later ones are ignored.
        m_strFileName = param;
    }
}

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCSTR appName) {
    g_app = this;
    AfxSetThread(this);  // the application object is built on the main thread
    // Keeps CWinThread::Delete from deleting this object, whose lifetime belongs to whoever
    // declared it.
    m_bAutoDelete = FALSE;
    if (appName) {
        m_appName = appName;
        // Points into m_appName, so a change to that string has to set this pointer again.
        m_pszAppName = m_appName;
    }
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

void CWinApp::SetHelpFilePath(const CString& path) {
    m_helpFilePath = path;
    m_pszHelpFilePath = m_helpFilePath;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    if (!m_pMainWnd) ::PostQuitMessage(0);
    return CWinThread::Run();
}

int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

BOOL CWinApp::OnCmdMsg(UINT id, int code) {
    if (id == ID_HELP && code == 0) {
        OnHelp();
        return TRUE;
    }
    return CWinThread::OnCmdMsg(id, code);
}

void CWinApp::WinHelp(DWORD data, UINT cmd) {
    if (m_pszHelpFilePath && *m_pszHelpFilePath) {
        ::WinHelpA(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_pszHelpFilePath, cmd, data);
    }
}

void CWinApp::OnHelp() {
    // A modal dialog comes first, then the active window, then the main window.
    HWND start = AfxGetInnermostModal();
    if (!start) start = ::GetActiveWindow();
    if (!start && m_pMainWnd) start = m_pMainWnd->m_hWnd;
    // The nearest dialog around the start window names the topic, as the help request
    // of a dialog does.
    for (HWND window = start; window; window = ::GetParent(window)) {
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (object && object->IsKindOf(RUNTIME_CLASS(CDialog))) {
            const UINT id = static_cast<CDialog*>(object)->m_nIDHelp;
            if (id) WinHelp(kDialogHelpBase + id, HELP_CONTEXT);
            // The nearest dialog ends the search even when it has no help id, so an outer dialog's
            // topic is not shown in its place.
            return;
        }
    }
}

int CWinApp::DoMessageBox(LPCSTR text, UINT type, UINT) {
    return ::MessageBoxA(AfxGetMessageBoxOwner(), text, AfxGetAppName(), AfxMessageBoxStyle(type));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    const std::vector<CString> words = SplitCommandLine(m_lpCmdLine);
    for (size_t i = 0; i < words.size(); ++i) {
        const CString& word = words[i];
        // The quotes are gone by now, so a quoted word that begins with '-' or '/' counts as a
        // switch too. A lone '-' gives an empty param.
        const bool flag = word.GetLength() > 0 && (word[0] == '-' || word[0] == '/');
        const CString param = flag ? word.Mid(1) : word;
        info.ParseParam(param, flag, i + 1 == words.size());
    }
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
    // A thread without a main window of its own, such as a worker, gets the application's.
    CWinThread* thread = AfxGetThread();
    if (thread && thread->m_pMainWnd) return thread->m_pMainWnd;
    return g_app ? g_app->m_pMainWnd : nullptr;
}

int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int show) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    AfxSetInstanceHandle(instance);
    AfxSetThread(app);
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine;
    app->m_nCmdShow = show;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    // ExitInstance runs once on either path, because Run ends by calling it. OLE is shut down
    // after that, so ExitInstance can still use it.
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    AfxOleTerm();
    return code;
}
