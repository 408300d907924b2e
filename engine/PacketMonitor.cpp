#include "PacketMonitor.h"

#include "../framework/Handle.h"
#include "../framework/WinThread.h"

#include "AclFile.h"
#include "AclPopupFile.h"
#include "Install.h"
#include "Registry.h"
#include "Utility.h"
#include "WindowMessages.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <vector>

const char kSessionMemoryName[] = "OSTREVANE_SESSION_MEMORY_FILE";
const char kPopupMemoryName[] = "K4T_MAPFILE_POPUPZORVEX";

namespace {

const int kPollSteps = 10;
const DWORD kMonitorStepMs = 50;
const DWORD kResolverStepMs = 1000;
const DWORD kStopStepMs = 100;

// One set per thread: the run flag belongs to the start and stop functions, the alive
// flag to the thread; the thread id stays once a thread was made, so that a stopped
// monitor is never started again in the same run.
struct ThreadControl {
    std::atomic<LONG> run{0};
    std::atomic<LONG> alive{0};
    std::atomic<DWORD> threadId{0};
};

ThreadControl g_session;
ThreadControl g_popup;
ThreadControl g_resolver;

std::atomic<HWND> g_programFilterView{nullptr};
std::atomic<HWND> g_netStateView{nullptr};
std::atomic<HWND> g_popupExceptions{nullptr};

// The session memory stays mapped until the process ends.
AclEventRecord* g_sessionSlots = nullptr;
std::atomic<DWORD> g_sessionSlotCount{0};

HANDLE g_popupMapping = nullptr;
PopupMemory* g_popupMemory = nullptr;

CAclFile* g_resolverRules = nullptr;

// Sleeps up to steps times; false as soon as the run flag is found cleared.
bool WaitWhileRunning(const ThreadControl& control, DWORD stepMs) {
    for (int step = 0; step < kPollSteps; ++step) {
        Sleep(stepMs);
        if (!control.run) return false;
    }
    return true;
}

// Sets the run flag and makes the thread, unless one was made before.
bool StartThread(ThreadControl& control, LPTHREAD_START_ROUTINE entry) {
    control.run = 1;
    if (control.threadId != 0) return true;
    // Alive from here on, so that a stop before the new thread's first step still waits
    // for it instead of leaving it running.
    control.alive = 1;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, entry, nullptr, 0, &id);
    if (!thread) {
        control.alive = 0;
        control.run = 0;
        return false;
    }
    control.threadId = id;
    CloseHandle(thread);
    return true;
}

// Clears the run flag and waits, without limit, for the thread to notice it.
bool StopThread(ThreadControl& control) {
    if (!control.run || !control.alive) return false;
    control.run = 0;
    // The pop-up monitor may be inside a send to a window of this very thread: take
    // sent messages while waiting, or neither thread could go on.
    while (control.alive) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kStopStepMs, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return true;
}

void PostTo(const std::atomic<HWND>& target, UINT message, LPARAM index) {
    HWND window = target.load();
    // A null window would post into this thread's own queue.
    if (window) PostMessageA(window, message, 0, index);
}

void ScanSessionSlots() {
    const DWORD count = g_sessionSlotCount;
    for (DWORD i = 0; i < count; ++i) {
        const volatile AclEventRecord& slot = g_sessionSlots[i];
        if (slot.inUse == 0) continue;
        if (slot.state >= SESSION_APP_QUERY) PostTo(g_programFilterView, WM_ACCESS_QUERY, i);
        PostTo(g_netStateView, WM_SESSION_UPDATE, i);
    }
}

// Says when the Winsock catalog may have changed, so that the repair walk, which reads
// every entry from the registry, runs only then instead of on every pass. The first
// question is always answered yes; without a watch on the catalog (its key cannot be
// opened or watched) so is every one.
class CCatalogWatch {
public:
    CCatalogWatch() : m_changed(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
        if (m_changed.IsValid()) m_key.Open(HKEY_LOCAL_MACHINE, kCatalogEntriesKey, KEY_NOTIFY);
    }

    bool TakeChange() {
        if (m_watching && WaitForSingleObject(m_changed, 0) != WAIT_OBJECT_0) return false;
        // A notification is good for one change: it is asked for again before the walk,
        // so that a change made while the walk runs is seen on the next pass.
        m_watching = m_key && RegNotifyChangeKeyValue(m_key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                                      m_changed, TRUE) == ERROR_SUCCESS;
        return true;
    }

private:
    CHandle m_changed;
    CRegistryKey m_key;
    bool m_watching = false;
};

DWORD WINAPI MonitorThread(void*) {
    AfxTrimThreadStack();
    g_session.alive = 1;
    // Made on this thread: a watch ends with the thread that asked for it.
    CCatalogWatch catalog;
    while (g_session.run) {
        if (catalog.TakeChange()) RepairCatalog();
        ScanSessionSlots();
        if (!WaitWhileRunning(g_session, kMonitorStepMs)) break;
    }
    g_session.alive = 0;
    return 0;
}

void ServePopupSlots() {
    for (DWORD i = 0; i < kPopupSlotCount; ++i) {
        volatile PopupRequestSlot& slot = g_popupMemory->slots[i];
        HWND window = g_popupExceptions.load();
        // Without a deciding window the request waits for one.
        if (slot.state != POPUP_PLACED || !window) continue;
        slot.state = POPUP_TAKEN;
        SendMessageA(window, WM_POPUP_REQUEST, kPopupRequestTag, i);
    }
}

DWORD WINAPI MonitorPopupThread(void*) {
    AfxTrimThreadStack();
    g_popup.alive = 1;
    while (g_popup.run) {
        ServePopupSlots();
        if (!WaitWhileRunning(g_popup, kMonitorStepMs)) break;
    }
    g_popup.alive = 0;
    return 0;
}

void ResolveBannedSites(CAclFile& rules) {
    std::vector<BannedSiteName> sites;
    DWORD generation = 0;
    if (!rules.CopyBannedSites(sites, generation)) return;
    for (const BannedSiteName& site : sites) {
        if (!g_resolver.run) return;
        rules.StoreResolvedAddress(generation, site.record, ResolveSiteText(site.text));
    }
}

DWORD WINAPI UpdateNDSThread(void*) {
    AfxTrimThreadStack();
    g_resolver.alive = 1;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        g_resolver.alive = 0;
        return 0;
    }
    while (g_resolver.run) {
        if (g_resolverRules) ResolveBannedSites(*g_resolverRules);
        if (!WaitWhileRunning(g_resolver, kResolverStepMs)) break;
    }
    WSACleanup();
    g_resolver.alive = 0;
    return 0;
}

// Letters, digits, '-', '.' and '_': anything else (a scheme, a path, a port) is not a
// host name and is never handed to the name service.
bool CanBeHostName(const char* text) {
    if (!text || !*text) return false;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!(isalnum(c) || c == '-' || c == '.' || c == '_')) return false;
    }
    return true;
}

bool OpenSessionMemory() {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, GetOpenSecurityAttributes(), PAGE_READWRITE, 0,
                                        kSessionMemorySize, kSessionMemoryName);
    // Only the filter side creates the memory: one made here would never be filled.
    if (!mapping || GetLastError() != ERROR_ALREADY_EXISTS) {
        if (mapping) CloseHandle(mapping);
        return false;
    }
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kSessionMemorySize);
    if (!view) {
        CloseHandle(mapping);
        return false;
    }
    g_sessionSlots = static_cast<AclEventRecord*>(view);
    return true;
}

void InitialisePopupMemory(CAclPopupFile* popupFile) {
    DWORD filterOn = 0;
    if (!popupFile || popupFile->GetFilterFlag(filterOn) != 0) filterOn = 0;
    g_popupMemory->header.filterOn = filterOn;
    for (DWORD i = 0; i < kPopupSlotCount; ++i) {
        PopupRequestSlot& slot = g_popupMemory->slots[i];
        slot.answer = 0;
        slot.one = 1;
        slot.index = i;
        slot.state = POPUP_FREE;
    }
}

} // namespace

void SetMonitorTargets(const MonitorTargets& targets) {
    g_programFilterView = targets.programFilterView;
    g_netStateView = targets.netStateView;
    g_popupExceptions = targets.popupExceptions;
}

bool StartMonitor(QyIoControlProc qyIoControl) {
    if (!qyIoControl) return false;
    QyIoBlock count{};
    if (qyIoControl(QYIO_SESSION_COUNT, &count) != 0) return false;
    QyIoBlock ready{};
    if (qyIoControl(QYIO_SESSION_READY, &ready) != 0 || ready.arg1 == 0) return false;
    if (!g_sessionSlots && !OpenSessionMemory()) return false;
    // The memory holds 1024 slots whatever the filter side reports.
    g_sessionSlotCount = std::min<DWORD>(count.arg1, kSessionSlotCount);
    return StartThread(g_session, MonitorThread);
}

int StopMonitor() {
    Trace("StopMonitor()--Start", "PacketMonitor");
    StopThread(g_session);
    Trace("StopMonitor()--End", "PacketMonitor");
    return 1;
}

bool IsMonitorRunning() {
    return g_session.run != 0;
}

bool StartMonitorPopup(CAclPopupFile* popupFile) {
    if (!g_popupMemory) {
        HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, GetOpenSecurityAttributes(), PAGE_READWRITE,
                                            0, sizeof(PopupMemory), kPopupMemoryName);
        if (!mapping) return false;
        void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(PopupMemory));
        if (!view) {
            CloseHandle(mapping);
            return false;
        }
        g_popupMapping = mapping;
        g_popupMemory = static_cast<PopupMemory*>(view);
        InitialisePopupMemory(popupFile);
    }
    return StartThread(g_popup, MonitorPopupThread);
}

int StopMonitorPopup() {
    Trace("StopMonitorPopup()--Start", "PacketMonitor");
    if (StopThread(g_popup)) {
        UnmapViewOfFile(g_popupMemory);
        CloseHandle(g_popupMapping);
        g_popupMemory = nullptr;
        g_popupMapping = nullptr;
    }
    Trace("StopMonitorPopup()--End", "PacketMonitor");
    return 1;
}

bool IsMonitorPopupRunning() {
    return g_popup.run != 0;
}

bool StartUpdateNDS(CAclFile* rules) {
    if (g_resolver.threadId == 0) g_resolverRules = rules;
    return StartThread(g_resolver, UpdateNDSThread);
}

int StopUpdateNDS() {
    Trace("StopUpdateNDS()--Start", "PacketMonitor");
    StopThread(g_resolver);
    Trace("StopUpdateNDS()--End", "PacketMonitor");
    return 1;
}

bool IsUpdateNDSRunning() {
    return g_resolver.run != 0;
}

AclEventRecord* GetSessionSlot(LPARAM index) {
    if (!g_sessionSlots || index < 0 || static_cast<DWORD>(index) >= g_sessionSlotCount) return nullptr;
    return &g_sessionSlots[index];
}

DWORD GetSessionSlotCount() {
    return g_sessionSlotCount;
}

PopupMemory* GetPopupMemory() {
    return g_popupMemory;
}

PopupRequestSlot* GetPopupSlot(LPARAM index) {
    if (!g_popupMemory || index < 0 || static_cast<DWORD>(index) >= kPopupSlotCount) return nullptr;
    return &g_popupMemory->slots[index];
}

CString ReadSharedText(const char* field, size_t size) {
    if (!field || size == 0) return CString();
    // Copy first: the other side may change the field while it is measured.
    std::vector<char> copy(field, field + size);
    return CString(copy.data(), static_cast<int>(strnlen(copy.data(), size)));
}

DWORD ResolveSiteText(const char* text) {
    if (!CanBeHostName(text)) return 0;
    const hostent* host = gethostbyname(text);
    if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list[0]) return 0;
    DWORD networkOrder = 0;
    memcpy(&networkOrder, host->h_addr_list[0], sizeof networkOrder);
    return ntohl(networkOrder);
}
