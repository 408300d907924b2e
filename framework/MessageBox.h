// Message boxes owned by the program's active window and titled with its name.
#pragma once

#include "Platform.h"
#include "String.h"

int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text is the string-table entry id.
int AfxMessageBox(UINT id, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
// The framework's report of a failed allocation.
void AfxOutOfMemoryMessage();

// The application's name, or the title of the program file ("Tessarine" for Tessarine.exe).
CString AfxGetAppName();
// The window a message box of the calling thread belongs to: the innermost modal dialog, or
// the main window's last active pop-up; null when there is none.
HWND AfxGetMessageBoxOwner();
// Adds the icon MFC adds to a box that names none.
UINT AfxMessageBoxStyle(UINT type);
