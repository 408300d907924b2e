/*
 * Exercises the path a finished connection takes into the log: a session slot becomes a
 * fixed-layout record, and a record becomes the texts and colour of a grid row. The layout tests
 * start from one filled slot and read the built record back at raw offsets, so the struct is held
 * to the byte positions of the log file. Other tests feed texts without a terminator, codes
 * outside the tables and counts above 2^31. The last group covers the cache that supplies a
 * program's display name and icon, where identity of entries and the size limit matter.
 */
#include "views/LogRecord.h"
#include "views/ProgramInfoCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads a value by byte offset instead of by member name, so a member that moves inside the struct
// makes the caller's comparison fail. memcpy also works for offsets that are not aligned for T.
// The caller must keep offset plus sizeof(T) inside the record.
template <class T>
T Field(const LogRecord& record, size_t offset) {
    T value;
    memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, sizeof value);
    return value;
}

// The memset comes first because strcpy fills only the start of the text fields; the rest must be
// zero for the comparisons to be repeatable. bytesSent is above 2147483647, so a conversion
// through a signed type would show up.
AclEventRecord EndedSlot() {
    AclEventRecord slot;
    memset(&slot, 0, sizeof slot);
    slot.sessionId = 77;
    slot.inUse = 1;
    slot.seenMark = 6;
    slot.state = SESSION_CLOSED;
    slot.direction = DIRECTION_OUT;
    slot.protocol = PROTOCOL_TCP;
    slot.result = 1;
    slot.filter28 = 0x11223344;
    slot.remoteAddress = 0xC0A80105;
    slot.localPort = 1025;
    slot.remotePort = 80;
    slot.filter40 = 0x55667788;
    slot.bytesSent = 3000000000u;
    slot.bytesReceived = 1234;
    strcpy(slot.appPath, "C:\\Program Files\\Browser\\browser.exe");
    strcpy(slot.siteName, "www.example.com");
    return slot;
}

// Passes are exactly the codes whose text is "Pass". "Ask", "Shut" and "QueryTimeOut" do not count
// as passes, nor does an unknown code. 15 is the first code without a text and 255 the largest a
// BYTE can hold.
TEST(LogRecordCodes, ResultTextsAndWhichArePasses) {
    const struct {
        BYTE code;
        const char* text;
        bool pass;
    } cases[] = {
        {0, "Pass", true},    {1, "Block", false},  {2, "Ask", false},           {3, "Pass", true},
        {4, "Block", false},  {5, "Pass", true},    {6, "Pass", true},           {7, "Block", false},
        {8, "Block", false},  {9, "Shut", false},   {10, "QueryTimeOut", false}, {11, "Pass", true},
        {12, "Block", false}, {13, "Pass", true},   {14, "Block", false},
        {15, kUnknownCodeText, false},              {255, kUnknownCodeText, false},
    };
    for (const auto& c : cases) {
        // The cast makes a failure print the code as a number; a BYTE would be streamed as a
        // character.
        EXPECT_STREQ(ResultText(c.code), c.text) << int(c.code);
        EXPECT_EQ(IsPassResult(c.code), c.pass) << int(c.code);
    }
}

TEST(LogRecordCodes, DirectionAndProtocolTextsWithTheirFallback) {
    // The position in the array is the code, so the order matters. 5 is the first value past the
    // end and must give the fallback text instead of reading beyond the table.
    const char* directions[] = {"In", "Out", "In_Out", "Broadcast", "Listen"};
    for (BYTE d = 0; d < 5; ++d) EXPECT_STREQ(DirectionText(d), directions[d]);
    EXPECT_STREQ(DirectionText(5), kUnknownCodeText);
    EXPECT_STREQ(DirectionText(200), kUnknownCodeText);

    const char* protocols[] = {"All", "TCP", "UDP", "FTP", "TELNET", "HTTP", "NNTP", "POP3", "SMTP", "ICMP"};
    for (BYTE p = 0; p < 10; ++p) EXPECT_STREQ(ProtocolText(p), protocols[p]);
    EXPECT_STREQ(ProtocolText(10), kUnknownCodeText);
    EXPECT_STREQ(ProtocolText(255), kUnknownCodeText);
}

TEST(LogRecordBuild, FieldsLieWhereTheFileFormatPutsThem) {
    const LogRecord record = BuildLogRecord(EndedSlot(), -5);
    // The first byte is the slot's seenMark, which the record keeps as its status. Comparing all
    // eight bytes at once also catches swapped neighbours or padding between them.
    const BYTE head[8] = {6, DIRECTION_OUT, PROTOCOL_TCP, 1, 0x80, 0, 0, 1};
    EXPECT_EQ(memcmp(&record, head, sizeof head), 0);
    EXPECT_EQ(Field<DWORD>(record, 8), 0x11223344u);
    EXPECT_EQ(Field<DWORD>(record, 12), 0xC0A80105u);
    EXPECT_EQ(Field<WORD>(record, 16), 1025);
    EXPECT_EQ(Field<WORD>(record, 18), 80);
    EXPECT_EQ(Field<DWORD>(record, 20), 0x55667788u);
    EXPECT_EQ(Field<int32_t>(record, 24), -5) << "the end time is a signed 32-bit number";
    EXPECT_EQ(Field<DWORD>(record, 28), 3000000000u);
    EXPECT_EQ(Field<DWORD>(record, 32), 1234u);
    // The path starts at 36 and the site name at 296, which leaves 260 bytes for the path with its
    // terminator.
    EXPECT_STREQ(reinterpret_cast<const char*>(&record) + 36, "C:\\Program Files\\Browser\\browser.exe");
    EXPECT_STREQ(reinterpret_cast<const char*>(&record) + 296, "www.example.com");
}

TEST(LogRecordBuild, SlotTextsAreCopiedBoundedAndZeroFilled) {
    AclEventRecord slot = EndedSlot();
    // With no zero byte in the source field, a copy that looked for one would run on into the
    // members behind it.
    memset(slot.appPath, 'p', sizeof slot.appPath);    // no terminator at all
    memset(slot.siteName, 0, sizeof slot.siteName);
    strcpy(slot.siteName, "short");
    slot.siteName[10] = 'x';                            // behind the terminator
    const LogRecord record = BuildLogRecord(slot, 0);
    // strnlen stops at the field size, so a missing terminator gives a wrong length here instead
    // of a read past the field. One character of the path is given up for the terminator.
    EXPECT_EQ(strnlen(record.appPath, sizeof record.appPath), sizeof record.appPath - 1);
    EXPECT_STREQ(record.siteName, "short");
    // "short" ends at index 5. Everything from there on must be zero, including index 10 where the
    // slot held an 'x', because the record goes to the file as raw bytes.
    for (size_t i = 5; i < sizeof record.siteName; ++i) ASSERT_EQ(record.siteName[i], 0) << i;
}

TEST(LogRecordBuild, EndTimeIsTheClockInThirtyTwoBits) {
    const int32_t before = static_cast<int32_t>(time(nullptr));
    const int32_t now = CurrentLogTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 60);
}

TEST(LogRecordRead, RecordsFromAFileGetTerminatedTexts) {
    BYTE bytes[sizeof(LogRecord)];
    // No byte of the input is zero, so the terminators found below must have been set by the
    // reader. Four bytes of 0x41 read as 0x41414141 in either byte order.
    memset(bytes, 'A', sizeof bytes);
    const LogRecord record = ReadLogRecord(bytes);
    EXPECT_EQ(strlen(record.appPath), sizeof record.appPath - 1);
    EXPECT_EQ(strlen(record.siteName), sizeof record.siteName - 1);
    EXPECT_EQ(record.bytesSent, 0x41414141u);
}

TEST(LogRecordTexts, RowTextsOfARecord) {
    EXPECT_EQ(RemoteEndText("www.example.com", 0x01020304, 443), "www.example.com : 443");
    // The highest byte is the first part of the address: 0xC0 is 192, 0xA8 is 168, then 1 and 5.
    EXPECT_EQ(RemoteEndText("", 0xC0A80105, 80), "192.168.1.5 : 80") << "no site name shows the address";
    EXPECT_EQ(ProgramEndText("Browser", 1025), "Browser : 1025");

    LogRecord record{};
    record.bytesSent = 3000000000u;
    record.bytesReceived = 4294967295u;
    EXPECT_EQ(TrafficText(record), "3000000000/4294967295") << "counts above 2^31 are unsigned";

    const CString shown = LocalTimeText(CurrentLogTime());
    // Ten characters of date, a space and eight of time make 19. The digits change with the clock,
    // so only separators are compared, and the length is asserted first because the indexes depend
    // on it.
    ASSERT_EQ(shown.GetLength(), 19) << shown.GetString();
    EXPECT_EQ(shown[4], '-');
    EXPECT_EQ(shown[10], ' ');
    EXPECT_EQ(shown[16], ':');
}

TEST(ProgramInfoCache, ReadsEachProgramOnceWhateverItsCase) {
    CProgramInfoCache cache;
    const CProgramInfoCache::Entry& first = cache.Lookup("C:\\Tools\\Tool.exe");
    EXPECT_EQ(first.displayName, "Tool");
    EXPECT_NE(first.icon.Get(), nullptr) << "a program without an icon gets the firewall's own";
    const CProgramInfoCache::Entry& again = cache.Lookup("c:\\tools\\TOOL.EXE");
    // Comparing addresses shows that the second lookup returned the same entry, not an equal copy.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(cache.GetCount(), 1u);
}

TEST(ProgramInfoCache, StartsAgainRatherThanHoldAnIconPerProgram) {
    CProgramInfoCache cache;
    // The loop runs MaxEntries + 1 times with a different path each time. The last lookup finds
    // the cache full, empties it and stores its own entry, which leaves a count of 1.
    for (size_t i = 0; i <= CProgramInfoCache::MaxEntries; ++i) {
        cache.Lookup(("C:\\p\\program" + std::to_string(i) + ".exe").c_str());
        ASSERT_LE(cache.GetCount(), CProgramInfoCache::MaxEntries);
    }
    EXPECT_EQ(cache.GetCount(), 1u);
}

}  // namespace

namespace {

TEST(LogRowTexts, SevenColumnsAndTheActionColour) {
    LogRecord record{};
    record.direction = DIRECTION_LISTEN;
    record.protocol = PROTOCOL_UDP;
    record.remoteAddress = 0x7F000001;
    record.localPort = 53;
    record.remotePort = 1053;
    record.bytesSent = 10;
    record.bytesReceived = 20;
    record.endTime = CurrentLogTime();
    // The colour is compared only where coloured is true; in the other rows its value plays no
    // part.
    const struct {
        BYTE result;
        const char* action;
        bool coloured;
        COLORREF colour;
    } cases[] = {
        {1, "Block", true, RGB(255, 0, 0)}, {2, "Ask", true, RGB(0, 0, 255)},   {9, "Shut", false, 0},
        {10, "QueryTimeOut", false, 0},     {200, kUnknownCodeText, false, 0},
    };
    // One record serves all cases and only its result changes, so the other columns must stay the
    // same throughout.
    for (const auto& c : cases) {
        record.result = c.result;
        const LogRowTexts row = MakeLogRowTexts(record, "Resolver");
        EXPECT_EQ(row.texts[LOG_REMOTE], "127.0.0.1 : 1053");
        EXPECT_EQ(row.texts[LOG_PROGRAM], "Resolver : 53");
        EXPECT_EQ(row.texts[LOG_TIME], LocalTimeText(record.endTime));
        EXPECT_EQ(row.texts[LOG_ACTION], c.action);
        EXPECT_EQ(row.texts[LOG_STATUS], "Listen");
        EXPECT_EQ(row.texts[LOG_TRAFFIC], "10/20");
        EXPECT_EQ(row.texts[LOG_PROTOCOL], "UDP");
        EXPECT_EQ(row.actionColoured, c.coloured) << int(c.result);
        if (c.coloured) {
            EXPECT_EQ(row.actionColour, c.colour) << int(c.result);
        }
    }
}

}  // namespace
