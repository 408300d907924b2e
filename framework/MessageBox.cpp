/*
 * Builds message boxes: picks the owner window, title and icon, and leaves the showing to the
 * application object's DoMessageBox when there is one.
 */
#include "MessageBox.h"

#include "Exception.h"
#include "WinApp.h"
#include "Wnd.h"
#include "WndInternal.h"

CString AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName && *app->m_pszAppName) return app->m_pszAppName;
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut, so it counts as empty. Otherwise
    // C:\Tools\Notes.v2.exe loses its folder, then its last extension, giving Notes.v2.
    CString name(path, length < MAX_PATH ? static_cast<int>(length) : 0);
    name = name.Mid(name.ReverseFind('\\') + 1);
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

HWND AfxGetMessageBoxOwner() {
    HWND owner = AfxGetInnermostModal();
    if (owner) return owner;
    CWnd* main = AfxGetMainWnd();
    if (!main || !::IsWindow(main->m_hWnd)) return nullptr;
    return ::GetLastActivePopup(main->m_hWnd);
}

UINT AfxMessageBoxStyle(UINT type) {
    // An icon chosen by the caller wins. MB_YESNO | MB_DEFBUTTON2 keeps its button bits and gains
    // the question mark.
    if (type & MB_ICONMASK) return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL: return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL: return type | MB_ICONQUESTION;
    default: return type;
    }
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
    CWinApp* app = AfxGetApp();
    if (app) return app->DoMessageBox(text, type, helpId);
    return ::MessageBoxA(AfxGetMessageBoxOwner(), text, AfxGetAppName(), AfxMessageBoxStyle(type));
}

int AfxMessageBox(UINT id, UINT type, UINT helpId) {
    CString text;
    text.LoadString(id);
    // With the default of -1, the string's id doubles as the help id.
    return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? id : helpId);
}

void AfxOutOfMemoryMessage() { CMemoryException(FALSE).ReportError(MB_OK | MB_ICONEXCLAMATION); }
