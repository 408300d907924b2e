// The anti-spyware worker over the stand-in library: each task code runs its operation
// on a thread of its own, and quick starts keep their own codes.
#include "shell/AutoThread.h"

#include "../support/ZVCallLog.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const DWORD kDeadlineMs = 20000;

class AutoThreadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_log.IsOpen()); }

    // Waits until the library has been let go of as often as it was made.
    bool WaitForAllDestroyed(size_t count) { return m_log.WaitForCalls(ZV_DESTRUCT, count, kDeadlineMs); }

    ZVCallLogReader m_log;
};

TEST_F(AutoThreadTest, EachCodeRunsItsOperationOnAWorkerThread) {
    struct Case {
        int task;
        ZVOperation operation;
    } cases[] = {{TASK_AUTO_CLEAR, ZV_AUTO_CLEAR},
                 {TASK_MANUAL_CLEAR, ZV_MANUAL_CLEAR},
                 {TASK_RESTORE, ZV_RESTORE},
                 {TASK_CLEAR_BACKUP, ZV_CLEAR_BACKUP},
                 {TASK_SET_EXCEPTS, ZV_SET_EXCEPTS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        m_log.Clear();
        ASSERT_TRUE(CAutoThread::Start(c.task));
        ASSERT_TRUE(WaitForAllDestroyed(1));
        const std::vector<ZVCallEntry> entries = m_log.Entries();
        ASSERT_EQ(4u, entries.size()) << "made, started, done, destroyed";
        EXPECT_EQ(ZV_CONSTRUCT, entries[0].operation);
        EXPECT_EQ(c.operation, entries[1].operation);
        EXPECT_EQ(ZV_CALLED, entries[1].phase);
        EXPECT_EQ(c.operation, entries[2].operation);
        EXPECT_EQ(ZV_TASK_DONE, entries[2].phase);
        EXPECT_EQ(ZV_DESTRUCT, entries[3].operation);
        for (const ZVCallEntry& entry : entries) {
            EXPECT_NE(GetCurrentThreadId(), entry.threadId);
            EXPECT_EQ(entries[0].threadId, entry.threadId);
        }
    }
}

TEST_F(AutoThreadTest, AnUnknownCodeRunsNoOperation) {
    ASSERT_TRUE(CAutoThread::Start(5));
    ASSERT_TRUE(WaitForAllDestroyed(1));
    const std::vector<ZVCallEntry> entries = m_log.Entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(ZV_CONSTRUCT, entries[0].operation);
    EXPECT_EQ(ZV_DESTRUCT, entries[1].operation);
}

// Two starts in a row, each with its own code, while the first task still runs: both
// run at once on two threads, and each runs the task it was started with.
TEST_F(AutoThreadTest, QuickStartsOverlapAndKeepTheirOwnCodes) {
    ZVTaskHold hold;
    ASSERT_TRUE(CAutoThread::Start(TASK_MANUAL_CLEAR));
    ASSERT_TRUE(CAutoThread::Start(TASK_RESTORE));
    ASSERT_TRUE(CAutoThread::Start(TASK_MANUAL_CLEAR));
    ASSERT_TRUE(m_log.WaitForCalls(ZV_MANUAL_CLEAR, 2, kDeadlineMs));
    ASSERT_TRUE(m_log.WaitForCalls(ZV_RESTORE, 1, kDeadlineMs));
    EXPECT_TRUE(m_log.Calls(ZV_MANUAL_CLEAR, ZV_TASK_DONE).empty()) << "the tasks are held: none has ended";

    std::set<DWORD> threads;
    for (const ZVCallEntry& entry : m_log.Calls(ZV_MANUAL_CLEAR)) threads.insert(entry.threadId);
    for (const ZVCallEntry& entry : m_log.Calls(ZV_RESTORE)) threads.insert(entry.threadId);
    EXPECT_EQ(3u, threads.size());

    hold.Release();
    ASSERT_TRUE(WaitForAllDestroyed(3));
    EXPECT_EQ(2u, m_log.Calls(ZV_MANUAL_CLEAR, ZV_TASK_DONE).size());
    EXPECT_EQ(1u, m_log.Calls(ZV_RESTORE, ZV_TASK_DONE).size());
}

}  // namespace
