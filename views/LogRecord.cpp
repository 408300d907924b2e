/*
 * Turns a connection's slot into a fixed-size log record, and a record into the texts of a list
 * row. BuildLogRecord fills a record from a slot, ReadLogRecord restores one from raw bytes, and
 * MakeLogRowTexts combines the code tables and text helpers into the columns. What counts as a
 * pass and which actions are coloured is decided by comparing table texts, so rewording an entry
 * also changes behaviour.
 */
#include "LogRecord.h"

#include "../engine/Utility.h"

#include <algorithm>
#include <cstring>
#include <ctime>

const char kUnknownCodeText[] = "Unknown";

namespace {

// The code is the index, and several codes share a word: 0, 3, 5, 6, 11 and 13 all read Pass.
const char* const kResultTexts[] = {
    "Pass", "Block", "Ask", "Pass", "Block", "Pass", "Pass", "Block",
    "Block", "Shut", "QueryTimeOut", "Pass", "Block", "Pass", "Block",
};
const char* const kDirectionTexts[] = {"In", "Out", "In_Out", "Broadcast", "Listen"};
const char* const kProtocolTexts[] = {"All", "TCP", "UDP", "FTP", "TELNET", "HTTP", "NNTP", "POP3", "SMTP", "ICMP"};

template <size_t N>
const char* TableText(const char* const (&table)[N], BYTE code) {
    return code < N ? table[code] : kUnknownCodeText;
}

// Fills a record's text field with a text, cut to leave room for its terminator; the
// bytes behind the terminator are 0.
template <size_t N>
void StoreText(char (&field)[N], const CString& text) {
    memset(field, 0, N);
    // With N at 260, a text of 300 characters keeps its first 259 and the last byte stays 0.
    memcpy(field, text.GetString(), std::min<size_t>(text.GetLength(), N - 1));
}

}  // namespace

const char* ResultText(BYTE result) {
    return TableText(kResultTexts, result);
}

const char* DirectionText(BYTE direction) {
    return TableText(kDirectionTexts, direction);
}

const char* ProtocolText(BYTE protocol) {
    return TableText(kProtocolTexts, protocol);
}

// Codes from 15 up read as Unknown, which is not a pass, so their records are kept.
bool IsPassResult(BYTE result) {
    return strcmp(ResultText(result), "Pass") == 0;
}

LogRecord BuildLogRecord(const AclEventRecord& slot, int32_t endTime) {
    LogRecord record;
    // Clears the reserved bytes too, so that no stray memory ends up in the record.
    memset(&record, 0, sizeof record);
    record.status = slot.seenMark;
    record.direction = slot.direction;
    record.protocol = slot.protocol;
    record.result = slot.result;
    record.flags = 0x80;
    record.kind = 1;
    record.filter8 = slot.filter28;
    record.remoteAddress = slot.remoteAddress;
    record.localPort = slot.localPort;
    record.remotePort = slot.remotePort;
    record.filter20 = slot.filter40;
    record.endTime = endTime;
    record.bytesSent = slot.bytesSent;
    record.bytesReceived = slot.bytesReceived;
    StoreText(record.appPath, ReadSharedText(slot.appPath));
    StoreText(record.siteName, ReadSharedText(slot.siteName));
    return record;
}

int32_t CurrentLogTime() {
    return static_cast<int32_t>(time(nullptr));
}

LogRecord ReadLogRecord(const void* bytes) {
    LogRecord record;
    memcpy(&record, bytes, sizeof record);
    record.appPath[sizeof record.appPath - 1] = '\0';
    record.siteName[sizeof record.siteName - 1] = '\0';
    return record;
}

CString RemoteEndText(const char* siteName, DWORD remoteAddress, WORD remotePort) {
    CString text;
    const CString host = siteName && *siteName ? CString(siteName) : IpToString(&remoteAddress);
    text.Format("%s : %u", host.GetString(), remotePort);
    return text;
}

CString ProgramEndText(const CString& displayName, WORD localPort) {
    CString text;
    text.Format("%s : %u", displayName.GetString(), localPort);
    return text;
}

CString LocalTimeText(int32_t endTime) {
    const time_t when = endTime;
    // localtime gives null for a time it cannot convert, and later calls may overwrite its result,
    // so the text is made at once.
    const tm* local = localtime(&when);
    if (!local) return CString();
    char text[32] = {};
    if (strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local) == 0) return CString();
    return text;
}

CString TrafficText(const LogRecord& record) {
    CString text;
    text.Format("%u/%u", record.bytesSent, record.bytesReceived);
    return text;
}

LogRowTexts MakeLogRowTexts(const LogRecord& record, const CString& displayName) {
    LogRowTexts row;
    row.texts[LOG_REMOTE] = RemoteEndText(record.siteName, record.remoteAddress, record.remotePort);
    row.texts[LOG_PROGRAM] = ProgramEndText(displayName, record.localPort);
    row.texts[LOG_TIME] = LocalTimeText(record.endTime);
    row.texts[LOG_ACTION] = ResultText(record.result);
    // The status column shows the direction; record.status is not used for the row.
    row.texts[LOG_STATUS] = DirectionText(record.direction);
    row.texts[LOG_TRAFFIC] = TrafficText(record);
    row.texts[LOG_PROTOCOL] = ProtocolText(record.protocol);
    // Codes 4, 7, 8, 12 and 14 turn red just like 1, because the text decides. For other texts,
    // such as Shut, actionColour still holds blue, so a caller must test actionColoured first.
    row.actionColoured = row.texts[LOG_ACTION] == "Block" || row.texts[LOG_ACTION] == "Ask";
    row.actionColour = row.texts[LOG_ACTION] == "Block" ? RGB(255, 0, 0) : RGB(0, 0, 255);
    return row;
}
