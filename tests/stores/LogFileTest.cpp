/*
 * Runs the log class on files in chosen states and checks the header and record bytes that result.
 * A log is a 40-byte header with signature, record count and end offset, followed by records of
 * kLogRecordSize bytes, 684 by the sizes expected here. Append writes at the end offset, or at 40
 * once the size limit is passed, while ReadAll loads the records that the file's length allows.
 * Tests close the log before they look at what a successful append wrote.
 */
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include "../../engine/AclFile.h"
#include "../../engine/XLogFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<BYTE> Record(BYTE fill) {
    return std::vector<BYTE>(kLogRecordSize, fill);
}

LogFileHeader ReadHeader(const std::string& path) {
    LogFileHeader header = {};
    const std::vector<BYTE> file = ReadFileBytes(path);
    // A file too short for a header gives back the zeroed one, so the checks fail on its values
    // instead of reading past the buffer.
    if (file.size() >= sizeof header) memcpy(&header, file.data(), sizeof header);
    return header;
}

void WriteLog(const std::string& path, DWORD count, DWORD endOffset, size_t length) {
    // The length is separate from the end offset so that a test can make the two disagree. It must
    // be at least the size of the header, which is copied in below.
    std::vector<BYTE> file(length, 0);
    LogFileHeader header = {};
    strcpy(header.signature, "OSTREVANE");
    header.recordCount = count;
    header.endOffset = endOffset;
    memcpy(file.data(), &header, sizeof header);
    WriteFileBytes(path, file);
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetFilePath(Path().c_str()); }
    std::string Path() const { return folder.File("QyAppLog.dat"); }
    CTestFolder folder;
    CLogFile log;
};

TEST_F(LogFileTest, TheFirstAppendCreatesTheFile) {
    ASSERT_EQ(log.Append(Record(1).data(), 5), 0);
    log.Close();
    const LogFileHeader header = ReadHeader(Path());
    EXPECT_STREQ(header.signature, "OSTREVANE");
    EXPECT_EQ(header.recordCount, 1u);
    EXPECT_EQ(header.endOffset, 724u);
    EXPECT_EQ(ReadFileBytes(Path()).size(), 724u);
}

TEST_F(LogFileTest, WrapsOnlyPastTheExactLimit) {
    struct Case { DWORD limit; DWORD end; DWORD writtenAt; };
    // The limit counts in units of 1048576 bytes, and an end offset up to 536 beyond it still
    // appends in place. With limit 0, an end of 536 writes at 536 and an end of 537 goes back to
    // 40, right behind the header; limit 1 moves the same turning point up by 1048576.
    const Case cases[] = {
        {0, 536, 536}, {0, 537, 40}, {1, 1048576 + 536, 1048576 + 536}, {1, 1048576 + 537, 40},
    };
    for (const Case& c : cases) {
        WriteLog(Path(), 10, c.end, c.end);
        CLogFile wrapping;
        wrapping.SetFilePath(Path().c_str());
        ASSERT_EQ(wrapping.Append(Record(0x5A).data(), c.limit), 0) << c.end;
        wrapping.Close();
        const std::vector<BYTE> file = ReadFileBytes(Path());
        const LogFileHeader header = ReadHeader(Path());
        // After a wrap this is 40 + 684 = 724, so the next append goes on over the older records.
        EXPECT_EQ(header.endOffset, c.writtenAt + kLogRecordSize) << c.end;
        EXPECT_EQ(header.recordCount, 11u) << "the count goes on after a wrap";
        // Fatal, because the checks below index into the file.
        ASSERT_GE(file.size(), c.writtenAt + kLogRecordSize);
        EXPECT_EQ(file[c.writtenAt], 0x5A) << c.end;
        EXPECT_EQ(file[c.writtenAt + kLogRecordSize - 1], 0x5A) << c.end;
    }
}

TEST_F(LogFileTest, ReadAllCountsWholeRecordsInFileOrder) {
    // The extra 100 bytes are less than a record and must not be counted.
    WriteLog(Path(), 3, 40 + 3 * kLogRecordSize, 40 + 3 * kLogRecordSize + 100);
    std::vector<BYTE> file = ReadFileBytes(Path());
    for (int i = 0; i < 3; ++i) file[40 + i * kLogRecordSize] = static_cast<BYTE>(i + 1);
    WriteFileBytes(Path(), file);
    int count = 0;
    ASSERT_EQ(log.ReadAll(count), 1);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(log.GetRecords()[i * kLogRecordSize], i + 1);
}

TEST_F(LogFileTest, AHeaderOnlyFileHasNoRecords) {
    WriteLog(Path(), 0, 40, 40);
    // Starts at a wrong value, so that the check proves it was set to 0.
    int count = 5;
    EXPECT_EQ(log.ReadAll(count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(LogFileTest, AWrongSignatureFailsEveryAppendButNotReading) {
    WriteFileBytes(Path(), std::vector<BYTE>(40 + kLogRecordSize, 0));
    EXPECT_EQ(log.Append(Record(1).data(), 5), ACL_BAD_SIGNATURE);
    // Repeated to show that the first refusal does not leave the log in a state that accepts the
    // next append.
    EXPECT_EQ(log.Append(Record(1).data(), 5), ACL_BAD_SIGNATURE);
    int count = 0;
    EXPECT_EQ(log.ReadAll(count), 1);
    // The count comes from the length, (724 - 40) / 684 = 1, since the count field in this zeroed
    // header is 0.
    EXPECT_EQ(count, 1);
}

TEST_F(LogFileTest, AnEndOffsetInsideTheHeaderNeverOverwritesIt) {
    // The log view reads the whole file before its first append; that read takes the
    // header from the file again.
    for (const bool readFirst : {false, true}) {
        // An end offset of 0 would put the record over the signature. It must go to 40 instead,
        // which moves the end to 724 and the count from 4 to 5.
        WriteLog(Path(), 4, 0, 40 + kLogRecordSize);
        CLogFile damaged;
        damaged.SetFilePath(Path().c_str());
        int count = 0;
        if (readFirst) {
            ASSERT_EQ(damaged.ReadAll(count), 1);
        }
        ASSERT_EQ(damaged.Append(Record(0x77).data(), 5), 0) << readFirst;
        damaged.Close();
        const LogFileHeader header = ReadHeader(Path());
        EXPECT_STREQ(header.signature, "OSTREVANE") << readFirst;
        EXPECT_EQ(header.endOffset, 724u) << readFirst;
        EXPECT_EQ(header.recordCount, 5u) << readFirst;
        EXPECT_EQ(ReadFileBytes(Path())[40], 0x77) << readFirst;
    }
}

TEST_F(LogFileTest, AFileTooLargeForMemoryReadsAsNoRecords) {
    // Sparse files: a buffer for all their records cannot be had in this process.
    const ULONGLONG gigabyte = 1ull << 30;
    // 5 GB also does not fit in 32 bits: cut down to them it would pass for 1 GB.
    for (const ULONGLONG length : {3 * gigabyte, 5 * gigabyte}) {
        WriteLog(Path(), 1, 40, 40);
        HANDLE file = CreateFileA(Path().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(length);
        const bool grown = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        // Closed before the assertion, which may leave the test, and before the log opens the
        // file, because this handle shares no access.
        CloseHandle(file);
        ASSERT_TRUE(grown) << length;

        CLogFile huge;
        huge.SetFilePath(Path().c_str());
        int count = 5;
        EXPECT_EQ(huge.ReadAll(count), 0) << length;
        EXPECT_EQ(count, 0) << length;
        EXPECT_EQ(huge.GetRecords(), nullptr) << length;
    }
}

TEST_F(LogFileTest, AFileThatCannotBeMadeReportsCreateFailure) {
    // Creating a file does not create its parent folder, so the append has nowhere to put the log.
    log.SetFilePath(folder.File("missing\\QyAppLog.dat").c_str());
    EXPECT_EQ(log.Append(Record(1).data(), 5), ACL_CREATE_FAILED);
}

} // namespace
