// Per-thread state of the framework. It is reached through a plain thread-local pointer:
// thread-local objects with destructors crash at thread exit with this runtime.
#pragma once

#include "Controls.h"
#include "Dc.h"
#include "Gdi.h"
#include "TempMap.h"
#include "Wnd.h"

struct CThreadTempMaps {
    CTempMap<CWnd, HWND> windows;
    CTempMap<CDC, HDC> dcs;
    CTempMap<CGdiObject, HGDIOBJ> objects;
    CTempMap<CMenu, HMENU> menus;
};

// Made on first use by the calling thread.
CThreadTempMaps& AfxThreadTempMaps();
// Frees the calling thread's maps; the framework's threads call it as they end.
void AfxTermThreadTempMaps();
