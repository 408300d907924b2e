#include "ThreadState.h"

#include <atomic>

namespace {

std::atomic<long> g_mapsInUse{0};
// Set before any static constructor runs, so a thread ending early never reads a wrong slot.
std::atomic<DWORD> g_slot{TLS_OUT_OF_INDEXES};

DWORD Slot() {
    DWORD slot = g_slot.load();
    if (slot != TLS_OUT_OF_INDEXES) return slot;
    const DWORD fresh = ::TlsAlloc();
    if (g_slot.compare_exchange_strong(slot, fresh)) return fresh;
    ::TlsFree(fresh);  // another thread was first
    return slot;
}

CThreadTempMaps* Current() { return static_cast<CThreadTempMaps*>(::TlsGetValue(Slot())); }

// Every thread's end, started by the framework or not, frees its temporaries.
void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_DETACH && g_slot.load() != TLS_OUT_OF_INDEXES) AfxTermThreadTempMaps();
}

}  // namespace

// The runtime calls the callbacks of this section at each thread's start and end.
extern "C" {
__attribute__((section(".CRT$XLT"), used)) PIMAGE_TLS_CALLBACK afxThreadStateCallback = OnThreadEvent;
}

CThreadTempMaps& AfxThreadTempMaps() {
    CThreadTempMaps* maps = Current();
    if (!maps) {
        maps = new CThreadTempMaps;
        ::TlsSetValue(Slot(), maps);
        ++g_mapsInUse;
    }
    return *maps;
}

void AfxTermThreadTempMaps() {
    CThreadTempMaps* maps = Current();
    if (!maps) return;
    ::TlsSetValue(Slot(), nullptr);
    delete maps;
    --g_mapsInUse;
}

unsigned AfxMarkTempObjects() { return ++AfxThreadTempMaps().age; }

void AfxDeleteTempObjectsSince(unsigned mark) {
    CThreadTempMaps* maps = Current();
    if (!maps) return;
    maps->windows.ClearFrom(mark);
    maps->dcs.ClearFrom(mark);
    maps->objects.ClearFrom(mark);
    maps->menus.ClearFrom(mark);
}

void AfxDeleteTempObjects() { AfxDeleteTempObjectsSince(0); }

bool AfxHasTempObjectsSince(unsigned mark) {
    const CThreadTempMaps* maps = Current();
    return maps && (maps->windows.HoldsFrom(mark) || maps->dcs.HoldsFrom(mark) || maps->objects.HoldsFrom(mark) ||
                    maps->menus.HoldsFrom(mark));
}

long AfxThreadTempMapsInUse() { return g_mapsInUse.load(); }
