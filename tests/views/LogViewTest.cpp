// The log view on its own: the records of the log file read back at start, and the
// records the net-state view sends, shown and appended unless they are passes.
#include "views/ListHelpers.h"
#include "views/LogSub.h"

#include "DefaultSkin.h"
#include "engine/WindowMessages.h"
#include "tests/skin/SkinTestWindows.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <memory>
#include <string>

namespace {

// The tests build log records, let the view take them from the log file or from a window message,
// and compare the grid's rows with the records and with the file's bytes. The file is always
// prepared before the view is opened, because the view reads it once, while it is being created.
// Records that arrive later go both to the grid and to the file unless they are passes. Where the
// wrap of the file matters, every record has its own local port, so that rows and file records can
// be matched by number.
LogRecord Record(BYTE result, const char* site, const char* path) {
    LogRecord record{};
    record.status = 6;
    record.direction = DIRECTION_IN;
    record.protocol = PROTOCOL_UDP;
    record.result = result;
    record.remoteAddress = 0xC0A80001;
    record.localPort = 53;
    record.remotePort = 5353;
    record.endTime = CurrentLogTime();
    // Larger than a signed 32-bit number can hold, so a count treated as signed would show as
    // negative.
    record.bytesSent = 3000000000u;
    record.bytesReceived = 12;
    strcpy(record.siteName, site);
    strcpy(record.appPath, path);
    return record;
}

class LogViewTest : public ::testing::Test {
protected:
    // The header is handed over as a function that returns the address of the fixture's member, so
    // a limit that a test sets is the one the view finds. The path is a member too, which keeps
    // its characters valid for as long as the view.
    std::unique_ptr<CLogSub> Open() {
        ViewContext context;
        context.skin = &DefaultSkin();
        context.logFilePath = path.c_str();
        context.ruleHeader = [this] { return &header; };
        auto view = std::make_unique<CLogSub>(context);
        EXPECT_TRUE(view->Create(TestHost()));
        return view;
    }
    // Row 0 is the heading and is not counted.
    int Rows(CLogSub& view) { return view.GetGrid().GetRowCount() - 1; }
    // The local ports of the rows, top to bottom: each record of these tests has its own.
    std::vector<int> RowPorts(CLogSub& view) {
        std::vector<int> ports;
        for (int row = 1; row <= Rows(view); ++row) {
            const CString text = view.GetGrid().GetItemText(row, LOG_PROGRAM);
            // The cell reads like "resolver : 53". The number starts three characters after the
            // place where " : " is found.
            ports.push_back(atoi(text.Mid(text.Find(" : ") + 3)));
        }
        return ports;
    }
    // Gives the ports in file order, which differs from their age once the file has wrapped. A
    // file that cannot be read gives an empty list.
    std::vector<int> FilePorts() {
        CLogFile file;
        file.SetFilePath(path.c_str());
        int count = 0;
        std::vector<int> ports;
        if (!file.ReadAll(count)) return ports;
        for (int i = 0; i < count; ++i) ports.push_back(ReadLogRecord(file.GetRecords() + i * kLogRecordSize).localPort);
        return ports;
    }
    // The result code 1 makes it a blocked record, which is logged. The path names no file, so
    // these rows all fall back to the same icon.
    static LogRecord Numbered(int port) {
        const std::string path = "C:\\no such folder\\scanned " + std::to_string(port) + ".exe";
        LogRecord record = Record(1, "", path.c_str());
        record.localPort = static_cast<WORD>(port);
        return record;
    }
    // Takes a copy, so the caller keeps the order of its rows for further checks.
    static std::vector<int> Sorted(std::vector<int> ports) {
        std::sort(ports.begin(), ports.end());
        return ports;
    }

    CTestFolder folder;
    // Built from the folder, which must therefore be declared before it.
    std::string path = folder.File("QyAppLog.dat");
    AclFileHeader header = [] {
        AclFileHeader h{};
        h.logSizeLimit = 5;
        return h;
    }();
};

TEST_F(LogViewTest, ShowsTheFileBackAtStartWithoutThePasses) {
    {
        // The inner block ends the writer's life before the view opens the same file.
        CLogFile file;
        file.SetFilePath(path.c_str());
        // Of the four result codes 1, 0, 10 and 13, the view shows the first and the third, so two
        // rows remain and they keep their order.
        const LogRecord records[] = {Record(1, "", "*unknown program"), Record(0, "", "C:\\a.exe"),
                                     Record(10, "dns.example", "C:\\no such folder\\resolver.exe"),
                                     Record(13, "", "C:\\a.exe")};
        for (const LogRecord& r : records) ASSERT_EQ(file.Append(&r, 5), 0);
    }
    const std::string before = ReadFileText(path);
    auto view = Open();
    CGridCtrl& grid = view->GetGrid();
    ASSERT_EQ(Rows(*view), 2);
    EXPECT_EQ(grid.GetItemText(1, LOG_REMOTE), "192.168.0.1 : 5353");
    EXPECT_EQ(grid.GetItemText(1, LOG_PROGRAM), "* : 53");
    EXPECT_EQ(grid.GetItemText(1, LOG_ACTION), "Block");
    EXPECT_EQ(grid.GetItemText(1, LOG_STATUS), "In");
    EXPECT_EQ(grid.GetItemText(1, LOG_TRAFFIC), "3000000000/12");
    EXPECT_EQ(grid.GetItemText(1, LOG_PROTOCOL), "UDP");
    EXPECT_EQ(grid.GetCell(1, LOG_ACTION)->GetTextClr(), RGB(255, 0, 0));
    // A record with a site name shows the name in place of the address.
    EXPECT_EQ(grid.GetItemText(2, LOG_REMOTE), "dns.example : 5353");
    EXPECT_EQ(grid.GetItemText(2, LOG_PROGRAM), "resolver : 53");
    EXPECT_EQ(grid.GetItemText(2, LOG_ACTION), "QueryTimeOut");
    EXPECT_EQ(grid.GetCell(2, LOG_PROGRAM)->GetImage(), grid.GetCell(1, LOG_PROGRAM)->GetImage())
        << "programs without an icon of their own share the firewall's";
    for (int column = 0; column < LOG_COLUMNS; ++column)
        EXPECT_TRUE(grid.GetItemState(2, column) & GVIS_READONLY) << column;
    EXPECT_EQ(ReadFileText(path), before) << "reading back writes nothing";
}

TEST_F(LogViewTest, RecordsFromTheNetStateViewAreShownAndAppendedUnlessPasses) {
    auto view = Open();
    const std::string empty = ReadFileText(path);
    // The new file is nothing but its header of 40 bytes.
    EXPECT_EQ(empty.size(), 40u) << "reading a missing log makes it";
    LogRecord pass = Record(5, "", "C:\\a.exe");
    view->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&pass));
    EXPECT_EQ(Rows(*view), 0);
    EXPECT_EQ(ReadFileText(path), empty) << "a pass adds no bytes to the file";

    LogRecord block = Record(1, "", "C:\\a.exe");
    view->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&block));
    EXPECT_EQ(Rows(*view), 1);
    const std::string file = ReadFileText(path);
    // The 40 bytes of the header and one record of 684.
    ASSERT_EQ(file.size(), 724u);
    // The record lies in the file byte for byte as it was sent, directly behind the header.
    EXPECT_EQ(memcmp(&file[40], &block, sizeof block), 0);

    // The log number in wParam is not the application log's, so the same record is ignored.
    view->SendMessage(WM_LOG_ENTRY, 1, reinterpret_cast<LPARAM>(&block));
    EXPECT_EQ(Rows(*view), 1) << "only the application log exists";

    view->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&block));
    ASSERT_EQ(Rows(*view), 2);
    EXPECT_EQ(view->GetGrid().GetCell(2, LOG_PROGRAM)->GetImage(), view->GetGrid().GetCell(1, LOG_PROGRAM)->GetImage())
        << "the rows of one program share its icon";
}

// Under continuous blocking the file wraps at its size limit: the view drops the row of
// the oldest record for each new one, and so holds what the file holds.
TEST_F(LogViewTest, TheRowsNeverOutnumberTheRecordsTheFileHolds) {
    header.logSizeLimit = 1;
    // The number of records that fit under the limit is asked of the log file class, so the test
    // follows its record size and header.
    const int held = static_cast<int>(CLogFile::RecordsWithin(1));
    auto view = Open();
    const int extra = 10;
    for (int port = 0; port < held + extra; ++port) {
        LogRecord record = Numbered(port);
        view->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&record));
    }
    ASSERT_EQ(Rows(*view), held);
    const std::vector<int> ports = RowPorts(*view);
    // Ports 0 to 9 have gone, one for each record beyond the number held, so the top row is port
    // 10.
    EXPECT_EQ(ports.front(), extra) << "the oldest went";
    EXPECT_EQ(ports.back(), held + extra - 1);
    // Both sides are sorted because the rows run from old to new, while the wrapped file has its
    // newest records at the front.
    EXPECT_EQ(Sorted(ports), Sorted(FilePorts()));
    EXPECT_EQ(view->GetGrid().GetImageList()->GetImageCount(), 1) << "paths that name no file share one icon";
}

// A file read back after a wrap shows its records in file order, the newest first: the
// rows of the records behind the end offset are the oldest and go first.
TEST_F(LogViewTest, AfterAWrapTheRowsOfTheOldestRecordsGoFirst) {
    header.logSizeLimit = 1;
    const int held = static_cast<int>(CLogFile::RecordsWithin(1));
    const int wrapped = 5;
    {
        CLogFile file;
        file.SetFilePath(path.c_str());
        // The last five records overwrite the first five, so the file begins with the ports from
        // held to held + 4 and goes on with 5, the oldest one left.
        for (int port = 0; port < held + wrapped; ++port) {
            const LogRecord record = Numbered(port);
            ASSERT_EQ(file.Append(&record, 1), 0);
        }
    }
    auto view = Open();
    ASSERT_EQ(Rows(*view), held);
    EXPECT_EQ(RowPorts(*view).front(), held) << "file order: the records written after the wrap come first";
    for (int port = held + wrapped; port < held + wrapped + 3; ++port) {
        LogRecord record = Numbered(port);
        view->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&record));
    }
    ASSERT_EQ(Rows(*view), held);
    const std::vector<int> ports = RowPorts(*view);
    // The three new records replaced ports 5, 6 and 7, so the lowest port left is 8. These rows
    // were in the middle of the grid, and the top row stays.
    EXPECT_EQ(Sorted(ports).front(), wrapped + 3) << "the three oldest went";
    EXPECT_EQ(ports.front(), held);
    // New rows go to the bottom even when the rows above are in file order.
    EXPECT_EQ(ports.back(), held + wrapped + 2);
    EXPECT_EQ(Sorted(ports), Sorted(FilePorts()));
}

TEST_F(LogViewTest, RecordsOfAFileAreOutsideInput) {
    // A header of 40 zero bytes except for the signature at offset 16; that is enough for the file
    // to be read.
    std::string bytes(40, '\0');
    memcpy(&bytes[16], "OSTREVANE", 9);
    // No text field of this record has an ending zero, so a reader that looked for one would run
    // on into the next field.
    std::string garbage(kLogRecordSize, 'A');
    garbage[3] = 1;    // Block
    garbage[1] = 99;   // no such direction
    garbage[2] = 77;   // no such protocol
    ASSERT_TRUE(WriteFileText(path, bytes + garbage));
    auto view = Open();
    ASSERT_EQ(Rows(*view), 1);
    EXPECT_EQ(view->GetGrid().GetItemText(1, LOG_STATUS), kUnknownCodeText);
    EXPECT_EQ(view->GetGrid().GetItemText(1, LOG_PROTOCOL), kUnknownCodeText);
    // Both bytes of the port are 'A', 0x41, and 0x4141 is 16705. The name stops after 387
    // characters.
    EXPECT_EQ(view->GetGrid().GetItemText(1, LOG_REMOTE), CString(std::string(387, 'A').c_str()) + " : 16705")
        << "the site text ends inside its field";
}

TEST_F(LogViewTest, AnUnreadableLogLeavesTheGridEmptyAndLoggingGoesOn) {
    // Nine bytes are too few for even the header.
    ASSERT_TRUE(WriteFileText(path, "not a log"));
    auto view = Open();
    EXPECT_EQ(Rows(*view), 0);
    LogRecord block = Record(1, "", "C:\\a.exe");
    view->SendMessage(WM_LOG_ENTRY, kApplicationLog, reinterpret_cast<LPARAM>(&block));
    EXPECT_EQ(Rows(*view), 1);
}

TEST_F(LogViewTest, HeaderDoubleClickRestoresTheWidths) {
    auto view = Open();
    CGridCtrl& grid = view->GetGrid();
    // The widths are first spoilt, so that the check below can only pass if the double click set
    // them again.
    for (int i = 0; i < LOG_COLUMNS; ++i) grid.SetColumnWidth(i, 10);
    GridCellNotify notify{};
    notify.hdr.hwndFrom = grid.m_hWnd;
    notify.hdr.idFrom = 1165;
    notify.hdr.code = static_cast<UINT>(NM_DBLCLK);
    // Row 0 is the heading; the message is put together by hand as the grid would send it to its
    // parent.
    notify.iRow = 0;
    notify.iColumn = 0;
    view->SendMessage(WM_NOTIFY, 1165, reinterpret_cast<LPARAM>(&notify));
    for (int i = 0; i < LOG_COLUMNS; ++i) EXPECT_EQ(grid.GetColumnWidth(i), kLogViewColumns.widths[i]);
}

}  // namespace
