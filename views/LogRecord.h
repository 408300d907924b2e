// The record of one ended connection, as the net-state view builds it and the log file
// stores it, and the three code tables that turn its bytes into text for the log view
// and the net-state view.
#pragma once

#include "../engine/PacketMonitor.h"
#include "../framework/Platform.h"
#include "../framework/String.h"

#include <cstddef>
#include <cstdint>

// Fixed 32-bit fields throughout: the record is a file format, and this compiler's
// time_t is 64 bits wide.
struct LogRecord {
    uint8_t status;       // the slot's seen mark (6)
    uint8_t direction;    // ConnDirection
    uint8_t protocol;     // ProtocolKind
    uint8_t result;       // ResultCode
    uint8_t flags;        // 0x80
    uint8_t reserved5;
    uint8_t reserved6;
    uint8_t kind;         // 1
    uint32_t filter8;     // slot word 28
    uint32_t remoteAddress;  // host byte order
    uint16_t localPort;
    uint16_t remotePort;
    uint32_t filter20;    // slot word 40
    int32_t endTime;      // seconds since 1970-01-01 00:00 UTC
    uint32_t bytesSent;
    uint32_t bytesReceived;
    char appPath[260];
    char siteName[388];   // at most 260 bytes used
};

static_assert(sizeof(LogRecord) == 684, "a log record is 684 bytes");
static_assert(offsetof(LogRecord, filter8) == 8, "filter word at 8");
static_assert(offsetof(LogRecord, remoteAddress) == 12, "remote address at 12");
static_assert(offsetof(LogRecord, localPort) == 16, "local port at 16");
static_assert(offsetof(LogRecord, remotePort) == 18, "remote port at 18");
static_assert(offsetof(LogRecord, filter20) == 20, "filter word at 20");
static_assert(offsetof(LogRecord, endTime) == 24, "end time at 24");
static_assert(offsetof(LogRecord, bytesSent) == 28, "bytes sent at 28");
static_assert(offsetof(LogRecord, bytesReceived) == 32, "bytes received at 32");
static_assert(offsetof(LogRecord, appPath) == 36, "program path at 36");
static_assert(offsetof(LogRecord, siteName) == 296, "site name at 296");

// The result codes the windows write and the filter side reports.
enum ResultCode : BYTE {
    RESULT_PASS    = 0,
    RESULT_BLOCK   = 1,
    RESULT_SHUT    = 9,
    RESULT_TIMEOUT = 10,
};

// The code tables. A code beyond a table (the bytes come from other processes and from
// files) gives kUnknownCodeText.
extern const char kUnknownCodeText[];
const char* ResultText(BYTE result);
const char* DirectionText(BYTE direction);
const char* ProtocolText(BYTE protocol);
// True when the result's text is "Pass": such records are neither shown nor logged.
bool IsPassResult(BYTE result);

// The record of an ended connection, taken from its slot with bounded copies of the
// slot's texts, ended at endTime.
LogRecord BuildLogRecord(const AclEventRecord& slot, int32_t endTime);
// The clock as the record stores it.
int32_t CurrentLogTime();

// A record read back from a log file: a copy whose texts are terminated inside their
// fields whatever the file held.
LogRecord ReadLogRecord(const void* bytes);

// The seven texts of a log view row, and the colour of its action text when it has one
// of its own ("Block" red, "Ask" blue).
enum LogColumn { LOG_REMOTE, LOG_PROGRAM, LOG_TIME, LOG_ACTION, LOG_STATUS, LOG_TRAFFIC, LOG_PROTOCOL, LOG_COLUMNS };
struct LogRowTexts {
    CString texts[LOG_COLUMNS];
    bool actionColoured;
    COLORREF actionColour;
};
LogRowTexts MakeLogRowTexts(const LogRecord& record, const CString& displayName);

// Texts of a record as the views show them.
CString RemoteEndText(const char* siteName, DWORD remoteAddress, WORD remotePort);  // "site : port"
CString ProgramEndText(const CString& displayName, WORD localPort);                // "name : port"
CString LocalTimeText(int32_t endTime);  // "%Y-%m-%d %H:%M:%S", empty when not representable
CString TrafficText(const LogRecord& record);  // "sent/received"
