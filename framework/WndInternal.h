// Shared by the framework's window sources only.
#pragma once

#include "Wnd.h"

// While alive, the next window the calling thread creates is bound to the given object
// before its first message (a CBT hook per creation, so nested creations work).
class CWndCreationHook {
public:
    explicit CWndCreationHook(CWnd* window);
    ~CWndCreationHook();
    CWndCreationHook(const CWndCreationHook&) = delete;
    CWndCreationHook& operator=(const CWndCreationHook&) = delete;

    static void Bind(CWnd* window, HWND handle);

private:
    CWnd* m_previous;
    HHOOK m_hook;
};

// The dialog the innermost modal loop of the calling thread runs, or null.
HWND AfxGetInnermostModal();
bool AfxIsDialogWindow(HWND window);

// A WM_INITDIALOG handler threw: the dialog being created fails its creation.
void AfxSetInitDialogFailed();
