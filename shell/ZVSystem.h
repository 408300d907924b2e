// The anti-spyware library ZV.dll, an outside component linked by import: its one
// exported class. Every use makes an instance on the caller's stack, makes one or two
// calls and lets it go; no instance outlives the calling function. The library keeps
// its own state, so the object holds nothing but its table of virtual functions.
#pragma once

#include "../framework/Platform.h"

#ifdef ZV_BUILDING_LIBRARY
#define ZV_API __declspec(dllexport)
#else
#define ZV_API __declspec(dllimport)
#endif

class ZV_API CZVSystem {
public:
    CZVSystem();
    virtual ~CZVSystem();
    CZVSystem(const CZVSystem&) = delete;
    CZVSystem& operator=(const CZVSystem&) = delete;

    // The main window's always-on-top flag; the address stays valid while it exists.
    int SetMainStatus(int* topmost);
    // The skin changed.
    int InitFace();
    int GetConfig(int* scanDays, int* backupDays);
    int SetConfig(int scanDays, int backupDays);

    // The tasks: each returns when it is done; any number may run at once, each on a
    // thread of its own.
    bool AutoClearSpywares();
    bool ManuClearSpywares();
    bool RestoreSpywares();
    bool ClearBackup();
    bool SetExcepts();
};

static_assert(sizeof(CZVSystem) == sizeof(void*),
              "the program makes CZVSystem on its stack: it must stay a bare table pointer");
