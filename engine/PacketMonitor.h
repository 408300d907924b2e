// The two shared memories of the event exchange with the filter side and the three
// worker threads of the program: the session monitor, the pop-up monitor and the
// banned-host resolver. The threads never touch a window: they post or send the
// program's window messages to the windows named in the monitor targets.
#pragma once

#include "FilterLink.h"
#include "../framework/Platform.h"
#include "../framework/String.h"

#include <cstddef>

class CAclFile;
class CAclPopupFile;

extern const char kSessionMemoryName[];
extern const char kPopupMemoryName[];

const DWORD kSessionSlotCount = 1024;
const DWORD kPopupSlotCount = 64;

enum SessionState : BYTE {
    SESSION_OPEN          = 0,   // connection open, or query answered
    SESSION_CLOSED        = 10,
    SESSION_SHUT          = 20,  // shut by the user
    SESSION_APP_TAKEN     = 101,
    SESSION_SITE_TAKEN    = 102,
    SESSION_APP_QUERY     = 151,
    SESSION_SITE_QUERY    = 152,
};

enum ConnDirection : BYTE {
    DIRECTION_IN = 0, DIRECTION_OUT = 1, DIRECTION_IN_OUT = 2, DIRECTION_BROADCAST = 3, DIRECTION_LISTEN = 4,
};

enum ProtocolKind : BYTE {
    PROTOCOL_ALL = 0, PROTOCOL_TCP, PROTOCOL_UDP, PROTOCOL_FTP, PROTOCOL_TELNET, PROTOCOL_HTTP,
    PROTOCOL_NNTP, PROTOCOL_POP3, PROTOCOL_SMTP, PROTOCOL_ICMP,
};

// One slot of the session memory; fields named filterN belong to the filter side alone.
struct AclEventRecord {
    DWORD filter0;
    DWORD sessionId;
    DWORD inUse;          // non-zero while the slot holds a connection or request
    LONG ruleNumber;      // -1 when the application has no rule
    BYTE filter16;
    BYTE siteFlag;
    BYTE seenMark;        // 6 once the net-state view has seen the slot
    BYTE filter19;
    BYTE filter20;
    BYTE state;           // SessionState
    BYTE direction;       // ConnDirection
    BYTE protocol;        // ProtocolKind
    BYTE result;          // ResultCode, 0 to 14
    BYTE reserved25[3];
    DWORD filter28;
    DWORD remoteAddress;  // host byte order
    WORD localPort;
    WORD remotePort;
    DWORD filter40;
    DWORD filter44;
    DWORD bytesSent;
    DWORD bytesReceived;
    char appPath[260];
    char siteName[260];
};

static_assert(sizeof(AclEventRecord) == 576, "a session slot is 576 bytes");
static_assert(offsetof(AclEventRecord, ruleNumber) == 12, "rule number at 12");
static_assert(offsetof(AclEventRecord, siteFlag) == 17, "site flag at 17");
static_assert(offsetof(AclEventRecord, seenMark) == 18, "seen mark at 18");
static_assert(offsetof(AclEventRecord, state) == 21, "state at 21");
static_assert(offsetof(AclEventRecord, result) == 24, "result at 24");
static_assert(offsetof(AclEventRecord, remoteAddress) == 32, "remote address at 32");
static_assert(offsetof(AclEventRecord, localPort) == 36, "local port at 36");
static_assert(offsetof(AclEventRecord, remotePort) == 38, "remote port at 38");
static_assert(offsetof(AclEventRecord, bytesSent) == 48, "bytes sent at 48");
static_assert(offsetof(AclEventRecord, appPath) == 56, "application path at 56");
static_assert(offsetof(AclEventRecord, siteName) == 316, "site name at 316");

const DWORD kSessionMemorySize = kSessionSlotCount * sizeof(AclEventRecord);
static_assert(kSessionMemorySize == 0x90000, "the session memory is 589824 bytes");

struct PopupMemoryHeader {
    DWORD filterOn;        // 1 pop-up filtering on, 0 off
    char programPath[260]; // written by the reporting side
};

enum PopupSlotState : BYTE {
    POPUP_FREE    = 0,
    POPUP_PLACED  = 1, // request placed by the reporting side
    POPUP_TAKEN   = 2,
};

struct PopupRequestSlot {
    DWORD one;        // always 1
    DWORD index;      // the slot's own index
    BYTE state;       // PopupSlotState
    BYTE reserved[3];
    DWORD answer;     // 0 allow, 1 stop
    char site[128];
    char url[2048];
};

struct PopupMemory {
    PopupMemoryHeader header;
    PopupRequestSlot slots[kPopupSlotCount];
};

static_assert(sizeof(PopupMemoryHeader) == 264, "the pop-up header is 264 bytes");
static_assert(sizeof(PopupRequestSlot) == 2192, "a pop-up slot is 2192 bytes");
static_assert(offsetof(PopupRequestSlot, state) == 8, "pop-up state at 8");
static_assert(offsetof(PopupRequestSlot, answer) == 12, "pop-up answer at 12");
static_assert(offsetof(PopupRequestSlot, site) == 16, "pop-up site at 16");
static_assert(offsetof(PopupRequestSlot, url) == 144, "pop-up address at 144");
static_assert(sizeof(PopupMemory) == 140552, "the pop-up memory is 140552 bytes");

// The windows the monitors hand their work to. The main window fills them when its
// views exist; each is read at the moment of sending, and a null window gets nothing.
struct MonitorTargets {
    HWND programFilterView;
    HWND netStateView;
    HWND popupExceptions;
};
void SetMonitorTargets(const MonitorTargets& targets);

// True when the session monitor runs. Fails without the entry point, when the filter
// side reports no session memory, or when that memory does not exist yet.
bool StartMonitor(QyIoControlProc qyIoControl);
int StopMonitor();
bool IsMonitorRunning();

// Creates (or opens) and initialises the pop-up memory; filtering starts as the
// store's flag says (off without a store).
bool StartMonitorPopup(CAclPopupFile* popupFile);
int StopMonitorPopup();
bool IsMonitorPopupRunning();

// Resolves the host names of the banned-site list of the store's rule memory.
bool StartUpdateNDS(CAclFile* rules);
int StopUpdateNDS();
bool IsUpdateNDSRunning();

// The slot-access helpers for the windows: null for an index outside what the filter
// side reported (session) or outside the 64 slots (pop-up), or without a memory.
AclEventRecord* GetSessionSlot(LPARAM index);
DWORD GetSessionSlotCount();
PopupMemory* GetPopupMemory();
PopupRequestSlot* GetPopupSlot(LPARAM index);

// Other processes write the memories: their texts are read only through this bounded,
// terminated copy.
CString ReadSharedText(const char* field, size_t size);
template <size_t N>
CString ReadSharedText(const char (&field)[N]) {
    return ReadSharedText(field, N);
}

// The address a banned-site text resolves to, host byte order; 0 when it is not a host
// name or does not resolve. Winsock must be started.
DWORD ResolveSiteText(const char* text);
