/*
 * Runs CFile against real files: opening, sharing, range locks, reading, seeking, and the static
 * calls that work on paths. Each test gets its own fixture with a folder and the path of data.bin,
 * but the file does not exist until WriteFileWith or an open with modeCreate makes it. Failures
 * are read from return values first, and then from a CFileException passed in or from the cause
 * the file object keeps.
 */
#include "framework/File.h"

#include "../support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

class FileTest : public ::testing::Test {
protected:
    // The local CFile closes when the helper returns, so a test can reopen the path at once, even
    // exclusively. The terminator is not written: "abc" makes a file of 3 bytes and "" an empty
    // one. A failed ASSERT leaves only this helper, not the calling test.
    void WriteFileWith(const char* text) {
        CFile file;
        ASSERT_TRUE(file.Open(m_path, CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(file.Write(text, static_cast<UINT>(strlen(text))));
    }

    CTestFolder m_folder;
    // Initialised from m_folder, which therefore has to be declared before it.
    CString m_path = m_folder.File("data.bin").c_str();
};

TEST_F(FileTest, OpenFailuresCarryCause) {
    struct Case {
        const char* name;
        CString path;
        int cause;
    };
    const Case cases[] = {
        {"missing file", m_folder.File("missing.txt").c_str(), CFileException::fileNotFound},
        {"missing folder", m_folder.File("no\\such\\file.txt").c_str(), CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, CFile::modeRead, &error)) << c.name;
        EXPECT_FALSE(file.IsOpen()) << c.name;
        EXPECT_EQ(c.cause, error.m_cause) << c.name;
        // The cause is kept in the file object as well, so a caller that passes no exception can
        // still ask for it.
        EXPECT_EQ(c.cause, file.GetLastCause()) << c.name;
        EXPECT_NE(0, error.m_lOsError) << c.name;
        EXPECT_STREQ(c.path, error.m_strFileName) << c.name;
    }
}

TEST_F(FileTest, ExclusiveOpenRefusesSecondOpenUntilClosedByDestructor) {
    WriteFileWith("x");
    {
        CFile first;
        ASSERT_TRUE(first.Open(m_path, CFile::modeReadWrite | CFile::shareExclusive));
        CFile second;
        CFileException error;
        // The second open would share with everyone; it is the first handle's exclusive mode that
        // refuses it. Leaving the block destroys both objects without a Close call, and the
        // exclusive open after it works only if no handle is left.
        EXPECT_FALSE(second.Open(m_path, CFile::modeRead | CFile::shareDenyNone, &error));
        EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
    }
    CFile again;
    EXPECT_TRUE(again.Open(m_path, CFile::modeRead | CFile::shareExclusive));
}

TEST_F(FileTest, LockedRangeRefusesOtherHandle) {
    // Wine does not block plain reads of a locked range, so the conflict is shown by a
    // second lock, which Windows and Wine both refuse.
    WriteFileWith("0123456789");
    CFile owner, other;
    ASSERT_TRUE(owner.Open(m_path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(other.Open(m_path, CFile::modeReadWrite | CFile::shareDenyNone));
    // Locks bytes 0 to 3. A request for 2 bytes at offset 2 overlaps it, while 2 bytes at offset 4
    // start just behind it.
    ASSERT_TRUE(owner.LockRange(0, 4));
    EXPECT_FALSE(other.LockRange(2, 2));
    EXPECT_EQ(CFileException::lockViolation, other.GetLastCause());
    EXPECT_EQ(static_cast<DWORD>(ERROR_LOCK_VIOLATION), other.GetLastOsError());

    EXPECT_TRUE(other.LockRange(4, 2));  // next to it is free
    // Windows unlocks only a range that matches a locked one exactly, so offset and length repeat
    // those of the lock.
    ASSERT_TRUE(owner.UnlockRange(0, 4));
    EXPECT_TRUE(other.LockRange(2, 2));
    EXPECT_EQ(CFileException::none, other.GetLastCause());
}

TEST_F(FileTest, ReadWriteSeekAndLength) {
    CFile file;
    ASSERT_TRUE(file.Open(m_path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    ASSERT_TRUE(file.Write("hello world", 11));
    EXPECT_EQ(11u, file.GetLength());
    // Five bytes back from the end of 11 is offset 6, the "w" of "world".
    EXPECT_EQ(6, file.Seek(-5, CFile::end));
    // Zero-filled, so the five bytes read are followed by a terminator and can be compared as a
    // string.
    char buffer[16] = {};
    EXPECT_EQ(5u, file.Read(buffer, sizeof(buffer)));
    EXPECT_STREQ("world", buffer);

    EXPECT_EQ(0u, file.Read(buffer, sizeof(buffer)));  // at the end
    EXPECT_EQ(CFileException::endOfFile, file.GetLastCause());

    // A target before the start of the file is refused with -1 and a cause.
    EXPECT_EQ(-1, file.Seek(-100, CFile::begin));
    EXPECT_NE(CFileException::none, file.GetLastCause());

    ASSERT_TRUE(file.SetLength(5));
    EXPECT_EQ(5u, file.GetLength());
    EXPECT_EQ(5u, file.GetPosition());
    // Cutting the file left the position at its new end, offset 5, where a read would return
    // nothing.
    file.SeekToBegin();
    EXPECT_EQ(5u, file.Read(buffer, sizeof(buffer)));
    EXPECT_EQ(0, memcmp(buffer, "hello", 5));
}

TEST_F(FileTest, CreateWithoutTruncateKeepsContent) {
    WriteFileWith("keep me");
    CFile file;
    // With modeNoTruncate an existing file is opened as it is, all 7 bytes of it. The same open
    // without that flag, further down, empties it.
    ASSERT_TRUE(file.Open(m_path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(7u, file.GetLength());
    file.Close();
    ASSERT_TRUE(file.Open(m_path, CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(0u, file.GetLength());
}

TEST_F(FileTest, NamesOfPath) {
    WriteFileWith("");
    CFile file(m_path, CFile::modeRead);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_STREQ(m_path, file.GetFilePath());
    EXPECT_STREQ("data.bin", file.GetFileName());
    EXPECT_STREQ("data", file.GetFileTitle());
}

TEST_F(FileTest, StaticRemoveRenameAndStatus) {
    CFileException error;
    // Nothing has created data.bin yet, so removing it must fail.
    EXPECT_FALSE(CFile::Remove(m_path, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);

    WriteFileWith("abc");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(m_path, status));
    EXPECT_EQ(3u, status.m_size);
    EXPECT_TRUE(CFile::Exists(m_path));

    const CString renamed = m_folder.File("renamed.bin").c_str();
    ASSERT_TRUE(CFile::Rename(m_path, renamed));
    EXPECT_FALSE(CFile::Exists(m_path));
    EXPECT_FALSE(CFile::GetStatus(m_path, status));
    // Succeeds only if the rename really put the file under its new name.
    EXPECT_TRUE(CFile::Remove(renamed));
}

}  // namespace
