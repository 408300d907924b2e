// Per-thread state of the framework. It is reached through a Win32 thread-local slot:
// thread-local objects with destructors crash at thread exit with this runtime, and the
// slot is still readable when the thread's end is announced.
#pragma once

#include "Controls.h"
#include "Dc.h"
#include "Gdi.h"
#include "TempMap.h"
#include "Wnd.h"

struct CThreadTempMaps {
    CThreadTempMaps() : windows(&age), dcs(&age), objects(&age), menus(&age) {}

    unsigned age = 0;  // raised by each modal loop, see AfxMarkTempObjects
    CTempMap<CWnd, HWND> windows;
    CTempMap<CDC, HDC> dcs;
    CTempMap<CGdiObject, HGDIOBJ> objects;
    CTempMap<CMenu, HMENU> menus;
};

// Made on first use by the calling thread; freed when the thread ends, also for a thread
// the framework did not start.
CThreadTempMaps& AfxThreadTempMaps();
// Frees the calling thread's maps.
void AfxTermThreadTempMaps();
// The temporaries the calling thread makes from now on are newer than the returned mark.
unsigned AfxMarkTempObjects();
// Deletes the calling thread's temporaries made since the mark.
void AfxDeleteTempObjectsSince(unsigned mark);
// Whether the calling thread holds temporaries made since the mark (0: any).
bool AfxHasTempObjectsSince(unsigned mark);
// How many threads hold temporaries now (a diagnostic).
long AfxThreadTempMapsInUse();
