// The shared memories as the filter side sees them, written down independently of
// the firewall program's own declarations so that each checks the other.
#pragma once

#include "../framework/Platform.h"

#include <cstddef>

namespace standin {

const char kSessionMemoryName[] = "OSTREVANE_SESSION_MEMORY_FILE";
const char kRuleMemoryName[] = "OSTREVANE_MEMORY_ACL_FILE";
const char kPopupMemoryName[] = "K4T_MAPFILE_POPUPZORVEX";

const int kSessionSlotCount = 1024;
const int kPopupSlotCount = 64;
const size_t kTextSize = 260;

// Session states (byte 21 of a slot).
enum : BYTE {
    kStateOpen = 0,
    kStateClosed = 10,
    kStateShut = 20,
    kStateAppQueryTaken = 101,
    kStateSiteQueryTaken = 102,
    kStateAppQuery = 151,
    kStateSiteQuery = 152,
};

#pragma pack(push, 1)

struct SessionSlot {
    DWORD filterSide0;
    DWORD identity;
    DWORD inUse;
    LONG ruleNumber;
    BYTE filterSide16;
    BYTE siteFlag;
    BYTE seenByNetState; // 6 once the net-state view has seen the slot
    BYTE filterSide19[2];
    BYTE state;
    BYTE direction;
    BYTE protocol;
    BYTE result;
    BYTE zero25[3];
    DWORD filterSide28;
    DWORD remoteAddress; // host byte order
    WORD localPort;
    WORD remotePort;
    DWORD filterSide40[2];
    DWORD bytesSent;
    DWORD bytesReceived;
    char appPath[kTextSize];
    char remoteSite[kTextSize];
};
static_assert(sizeof(SessionSlot) == 576, "session slot size");
static_assert(offsetof(SessionSlot, state) == 21, "state byte");
static_assert(offsetof(SessionSlot, result) == 24, "result byte");
static_assert(offsetof(SessionSlot, remoteAddress) == 32, "remote address");
static_assert(offsetof(SessionSlot, bytesSent) == 48, "byte counts");
static_assert(offsetof(SessionSlot, appPath) == 56, "application path");
static_assert(offsetof(SessionSlot, remoteSite) == 316, "remote site");

struct PopupHeader {
    DWORD filteringOn;
    char reportingProgram[kTextSize];
};
static_assert(sizeof(PopupHeader) == 264, "pop-up header size");

// Pop-up slot states (byte 8).
enum : BYTE { kPopupFree = 0, kPopupPlaced = 1, kPopupTaken = 2 };
enum : DWORD { kPopupAllow = 0, kPopupStop = 1 };

struct PopupSlot {
    DWORD one;
    DWORD index;
    BYTE state;
    BYTE zero9[3];
    DWORD answer;
    char pageSite[128];
    char popupUrl[2048];
};
static_assert(sizeof(PopupSlot) == 2192, "pop-up slot size");

const size_t kPopupMemorySize = sizeof(PopupHeader) + kPopupSlotCount * sizeof(PopupSlot);
static_assert(kPopupMemorySize == 140552, "pop-up memory size");
const size_t kSessionMemorySize = kSessionSlotCount * sizeof(SessionSlot);

struct ListHead {
    DWORD head; // address in the firewall program's view, 0 for none
    DWORD count;
};

struct RuleHeader {
    BYTE reserved0[16];
    char signature[16];
    char text32[16];
    char text48[16];
    DWORD headerLength;
    DWORD version;
    BYTE options[24];  // bytes 72 to 95
    BYTE reserved96[14];
    WORD writerFlag;
    WORD readerCount;
    BYTE reserved114[2];
    ListHead lists[10]; // in the order of lists 1, 2, 3, 4, 5, 0, 6, 7, 8, 9
    char homePage[kTextSize];
    char commandFile[kTextSize];
    BYTE reserved716[520];
};
static_assert(sizeof(RuleHeader) == 1236, "rule header size");
static_assert(offsetof(RuleHeader, writerFlag) == 110, "lock words");
static_assert(offsetof(RuleHeader, lists) == 116, "list heads");
static_assert(offsetof(RuleHeader, homePage) == 196, "address texts");

// Options block bytes, as offsets into the header.
enum : size_t { kOptionWorkMode = 83, kOptionSiteFiltering = 90, kOptionSiteDefault = 91 };

struct AppRule {
    DWORD link;
    DWORD number;
    char path[262];
    BYTE access;   // 0 Pass, 1 Block, 2 Ask
    BYTE passLock; // 0 passes under net lock, 1 blocked
    BYTE zero272[72];
};
static_assert(sizeof(AppRule) == 344, "application rule size");

struct BannedSite {
    DWORD link;
    DWORD number;
    char text[64];
    DWORD address;
    BYTE access;
    BYTE zero77[3];
    char memo[56];
};
static_assert(sizeof(BannedSite) == 136, "banned site size");

#pragma pack(pop)

// Where a list's head sits among the header's ten heads.
inline int ListHeadIndex(int list)
{
    return list == 0 ? 5 : list <= 5 ? list - 1 : list;
}

} // namespace standin
