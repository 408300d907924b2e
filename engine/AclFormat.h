// Byte layouts of the rule base: the rule file "QYACL.cfg" and the rule memory hold the
// same bytes, a header followed by ten singly linked lists of fixed-size records. In the
// file a link is a file offset, in the memory an address of the program's view; both are
// 32-bit little-endian values, 0 for none.
#pragma once

#include "../framework/Platform.h"

#include <cstddef>

// Access rights as the records store them and the combo boxes list them.
enum AccessRight : BYTE {
    ACCESS_PASS  = 0,
    ACCESS_BLOCK = 1,
    ACCESS_ASK   = 2,
};

// Whether an application passes while the net is locked.
enum PassLock : BYTE {
    PASSLOCK_PASS  = 0,
    PASSLOCK_BLOCK = 1,
};

enum AclListType : int {
    ACL_LIST_SCHEDULE = 0,
    ACL_LIST_FILTER1  = 1, // one record, filter side only
    ACL_LIST_ADDRESS  = 2,
    ACL_LIST_FILTER3  = 3,
    ACL_LIST_FILTER4  = 4,
    ACL_LIST_FILTER5  = 5,
    ACL_LIST_APP      = 6,
    ACL_LIST_SITE     = 7,
    ACL_LIST_FILTER8  = 8,
    ACL_LIST_FILTER9  = 9,
    ACL_LIST_COUNT    = 10,
};

struct AclListHead {
    DWORD head;
    DWORD count;
};

// The slots of the header's head table lie in the order of lists 1 to 5, 0, 6 to 9.
int AclHeadSlot(int list);

struct AclFileHeader {
    BYTE reserved0[16];
    char signature[16];      // "OSTREVANE"
    char text32[16];
    char text48[16];
    DWORD headerLength;      // 1236
    DWORD version;           // 3
    BYTE mustBeZero;         // 72
    BYTE filterByte73;
    BYTE filterByte74;
    BYTE filterByte75;
    BYTE filterByte76;
    BYTE logConnections;     // 77: start of the options block
    BYTE startWithWindows;   // 78
    BYTE soundAlert;         // 79
    BYTE windowAlert;        // 80
    BYTE welcome;            // 81
    BYTE filterByte82;
    BYTE workMode;           // 83: 1 normal, 2 net lock
    WORD logSizeLimit;       // 84: megabytes
    WORD filterWord86;
    BYTE filterByte88;
    BYTE filterByte89;
    BYTE siteFiltering;      // 90
    BYTE defaultSiteAccess;  // 91: AccessRight
    BYTE filterBytes92[4];
    BYTE reserved96[14];
    volatile WORD writerFlag;  // 110
    volatile WORD readerCount; // 112
    BYTE reserved114[2];
    AclListHead lists[ACL_LIST_COUNT]; // by AclHeadSlot
    char homePage[260];      // 196
    char commandFile[260];   // 456
    BYTE reserved716[520];
};

static_assert(sizeof(AclFileHeader) == 1236, "the rule header is 1236 bytes");
static_assert(offsetof(AclFileHeader, signature) == 16, "signature at 16");
static_assert(offsetof(AclFileHeader, headerLength) == 64, "header length at 64");
static_assert(offsetof(AclFileHeader, version) == 68, "version at 68");
static_assert(offsetof(AclFileHeader, mustBeZero) == 72, "zero byte at 72");
static_assert(offsetof(AclFileHeader, logConnections) == 77, "options block at 77");
static_assert(offsetof(AclFileHeader, startWithWindows) == 78, "start with Windows at 78");
static_assert(offsetof(AclFileHeader, welcome) == 81, "welcome at 81");
static_assert(offsetof(AclFileHeader, workMode) == 83, "work mode at 83");
static_assert(offsetof(AclFileHeader, logSizeLimit) == 84, "log size at 84");
static_assert(offsetof(AclFileHeader, siteFiltering) == 90, "site filtering at 90");
static_assert(offsetof(AclFileHeader, defaultSiteAccess) == 91, "default site access at 91");
static_assert(offsetof(AclFileHeader, writerFlag) == 110, "writer flag at 110");
static_assert(offsetof(AclFileHeader, readerCount) == 112, "reader count at 112");
static_assert(offsetof(AclFileHeader, lists) == 116, "list heads from 116");
static_assert(offsetof(AclFileHeader, homePage) == 196, "home page at 196");
static_assert(offsetof(AclFileHeader, commandFile) == 456, "command file at 456");

const size_t kAclOptionsOffset = 77;
const size_t kAclOptionsLength = 9; // bytes 77 to 85
const size_t kAclWorkModeOffset = offsetof(AclFileHeader, workMode);

// What every record of every list begins with.
struct AclRecordLink {
    DWORD next;
    DWORD number;
};

struct ScheduleRecord {
    DWORD next;
    DWORD number;
    DWORD startSecond; // second of the day
    DWORD endSecond;
    BYTE dayMask;      // bit 1 Sunday ... bit 7 Saturday
    BYTE mark;
    BYTE reserved[2];
};

struct FilterOneRecord {
    DWORD next;
    DWORD number;
    BYTE reserved8[8];
    BYTE flag;         // 1 in the default record
    BYTE reserved17[3];
};

struct AddressRangeRecord {
    DWORD next;
    DWORD number;
    DWORD firstAddress; // host byte order
    DWORD lastAddress;
    BYTE reserved[4];
};

const size_t kAppPathSize = 262;

struct AppRuleRecord {
    DWORD next;
    DWORD number;
    char path[kAppPathSize];
    BYTE access;   // AccessRight
    BYTE passLock; // PassLock
    BYTE reserved[72];
};

const size_t kSiteTextSize = 64;

struct BannedSiteRecord {
    DWORD next;
    DWORD number;
    char text[kSiteTextSize];
    DWORD address; // host byte order, 0 when it did not resolve
    BYTE access;   // AccessRight
    BYTE reserved[3];
    char memo[56];
};

static_assert(sizeof(ScheduleRecord) == 20, "a schedule is 20 bytes");
static_assert(offsetof(ScheduleRecord, dayMask) == 16, "day mask at 16");
static_assert(sizeof(FilterOneRecord) == 20, "a list 1 record is 20 bytes");
static_assert(offsetof(FilterOneRecord, flag) == 16, "list 1 flag at 16");
static_assert(sizeof(AddressRangeRecord) == 20, "an address range is 20 bytes");
static_assert(offsetof(AddressRangeRecord, firstAddress) == 8, "first address at 8");
static_assert(sizeof(AppRuleRecord) == 344, "an application rule is 344 bytes");
static_assert(offsetof(AppRuleRecord, path) == 8, "path at 8");
static_assert(offsetof(AppRuleRecord, access) == 270, "access at 270");
static_assert(offsetof(AppRuleRecord, passLock) == 271, "pass lock at 271");
static_assert(sizeof(BannedSiteRecord) == 136, "a banned site is 136 bytes");
static_assert(offsetof(BannedSiteRecord, text) == 8, "site text at 8");
static_assert(offsetof(BannedSiteRecord, address) == 72, "resolved address at 72");
static_assert(offsetof(BannedSiteRecord, access) == 76, "site access at 76");
static_assert(offsetof(BannedSiteRecord, memo) == 80, "memo at 80");

// Record size of a list (lists 0 to 5 have 20-byte records); 0 for no list.
size_t AclRecordSize(int list);

const DWORD kAclHeaderSize = sizeof(AclFileHeader);
const DWORD kAclFormatVersion = 3;
const char kAclSignature[] = "OSTREVANE";
const DWORD kDefaultRuleFileSize = 1416;
// Room for added records behind the loaded image.
const DWORD kRuleMemoryGrowth = 0x40000;
