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

private:
    CWnd* m_previous;
    HHOOK m_hook;
};

// A handler may destroy its window, and with it a self-deleting object, and still return,
// as may a creation (its window closed while it was made). Whether object is still there is
// learnt from the handle, never from the object.
bool AfxStillBound(HWND window, const CWnd* object);

// The dialog the innermost modal loop of the calling thread runs, or null.
HWND AfxGetInnermostModal();
bool AfxIsDialogWindow(HWND window);

// A WM_INITDIALOG handler threw: the dialog being created fails its creation.
void AfxSetInitDialogFailed();
