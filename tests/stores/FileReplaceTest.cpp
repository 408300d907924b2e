// The stores replace their files through a temporary file. Another process may hold the
// file (sharing reading and writing), which refuses the rename: the new content is then
// copied over the file in place. Each step can be cut short, as if the process died
// there; the next open must find the old or the new content, never a mix.
#include "StoreTestSupport.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include "../../engine/AclFile.h"
#include "../../engine/AclPopupFile.h"
#include "../../engine/FileReplace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// A type of its own, so that the catch in KilledAt takes just the simulated death and lets other
// exceptions through.
struct Killed {};

// Global because the hook is a plain function, which cannot capture the step.
ReplaceStep g_killAt;

bool KillAtStep(ReplaceStep step) {
    if (step == g_killAt) throw Killed();
    return true;
}

// Runs the operation with the process "killed" at the step; true when it got there.
template <class Operation>
bool KilledAt(ReplaceStep step, Operation operation) {
    // Set before the hook goes in, so that the hook does not compare against the step of an
    // earlier case.
    g_killAt = step;
    SetReplaceStepHook(KillAtStep);
    bool killed = false;
    try {
        operation();
    } catch (const Killed&) {
        // The result stays false when the operation ends without reaching the step. Callers assert
        // true, so a step that is no longer reached fails the test instead of passing unnoticed.
        killed = true;
    }
    // Taken out again so that the opens that follow, which do the recovery, run to their end.
    SetReplaceStepHook(nullptr);
    return killed;
}

// While it lives, every copy in place fails after its first half, as a full disk makes it.
class FailingCopies {
public:
    FailingCopies() { SetReplaceStepHook(FailHalfWay); }
    ~FailingCopies() { SetReplaceStepHook(nullptr); }

private:
    static bool FailHalfWay(ReplaceStep step) { return step != ReplaceStep::CopyHalfDone; }
};

// Another process's handle on a file, sharing reading and writing but not deletion.
class HeldFile {
public:
    HeldFile(const std::string& path, DWORD access) {
        // OPEN_EXISTING means that the file must be there first. Leaving out FILE_SHARE_DELETE is
        // what makes Windows refuse the rename.
        m_handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    }
    ~HeldFile() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    // Tests assert this before going on, because without the handle the rename could succeed and
    // the copy in place would not be tried.
    bool IsHeld() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

PopupAclRecord Exception(const char* site) {
    PopupAclRecord record = {};
    strncpy(record.site, site, sizeof record.site - 1);
    return record;
}

// "aclpus.dat" with five records of which the second and fourth are deleted.
void MakeExceptionFile(const std::string& path) {
    CAclPopupFile store;
    ASSERT_EQ(store.Open(path.c_str()), POPUPACL_DONE);
    const char* const sites[] = {"a.com", "b.com", "c.com", "d.com", "e.com"};
    DWORD offsets[5] = {};
    for (int i = 0; i < 5; ++i) {
        PopupAclRecord record = Exception(sites[i]);
        ASSERT_EQ(store.AddRecord(record), POPUPACL_DONE);
        offsets[i] = record.offset;
    }
    ASSERT_EQ(store.DeleteRecord(offsets[1]), POPUPACL_DONE);
    ASSERT_EQ(store.DeleteRecord(offsets[3]), POPUPACL_DONE);
}

// Builds the reference content in a folder of its own, where no second handle holds the file. The
// held cases must end with the same bytes, whichever way the content got there.
std::vector<BYTE> CompactedExceptionFile() {
    CTestFolder folder;
    const std::string path = folder.File("aclpus.dat");
    MakeExceptionFile(path);
    CAclPopupFile store;
    EXPECT_EQ(store.Open(path.c_str()), POPUPACL_DONE);
    EXPECT_EQ(store.Compact(), POPUPACL_DONE);
    store.Close();
    return ReadFileBytes(path);
}

// "aclpus.dat" with deleted records, held by another process.
class HeldExceptionFile : public ::testing::Test {
protected:
    void SetUp() override {
        MakeExceptionFile(path);
        held.emplace(path, GENERIC_READ | GENERIC_WRITE);
        ASSERT_TRUE(held->IsHeld());
    }

    CTestFolder folder;
    const std::string path = folder.File("aclpus.dat");
    std::optional<HeldFile> held;
};

TEST_F(HeldExceptionFile, CompactionRewritesAnExceptionFileThatAnotherProcessHolds) {
    CAclPopupFile store;
    ASSERT_EQ(store.Open(path.c_str()), POPUPACL_DONE);
    EXPECT_EQ(store.Compact(), POPUPACL_DONE);
    EXPECT_EQ(store.GetHeaderCopy().recordCount, 3u);
    PopupAclRecord record = {};
    BOOL found = FALSE;
    EXPECT_EQ(store.ReadRecord(364 + 2 * 140, record, found), POPUPACL_DONE);
    EXPECT_STREQ(record.site, "e.com");
    EXPECT_EQ(record.serial, 3u);
    store.Close();
    EXPECT_EQ(ReadFileBytes(path), CompactedExceptionFile());
    EXPECT_FALSE(folder.Exists("K4TPUSTmp.tmp"));
}

struct KillCase {
    const char* name;
    ReplaceStep step;
    bool newContent; // what the next open finds
};

// All three expect the new content: once the copy is marked, the temporary file is complete, so
// the next open can finish the copy even if the file itself is half overwritten.
const KillCase kCopyKills[] = {
    {"marked, nothing copied", ReplaceStep::CopyMarked, true},
    {"half copied", ReplaceStep::CopyHalfDone, true},
    {"copied, temporary file left", ReplaceStep::CopyDone, true},
};

TEST(HeldFiles, AnInterruptedCompactionEndsOldOrNewAtTheNextOpen) {
    const std::vector<BYTE> compacted = CompactedExceptionFile();
    for (const KillCase& c : kCopyKills) {
        SCOPED_TRACE(c.name);
        CTestFolder folder;
        const std::string path = folder.File("aclpus.dat");
        MakeExceptionFile(path);
        const std::vector<BYTE> old = ReadFileBytes(path);
        // Held until the end of the pass, so the recovery by the next open also has to manage
        // without the rename.
        HeldFile held(path, GENERIC_READ | GENERIC_WRITE);
        ASSERT_TRUE(held.IsHeld());
        {
            // The inner block destroys the interrupted store before the next one opens the file,
            // much as a dead process would be gone.
            CAclPopupFile store;
            ASSERT_EQ(store.Open(path.c_str()), POPUPACL_DONE);
            ASSERT_TRUE(KilledAt(c.step, [&] { store.Compact(); }));
        }
        CAclPopupFile next;
        EXPECT_EQ(next.Open(path.c_str()), POPUPACL_DONE);
        next.Close();
        EXPECT_EQ(ReadFileBytes(path), c.newContent ? compacted : old);
        EXPECT_FALSE(folder.Exists("K4TPUSTmp.tmp"));
    }
}

// A compaction whose copy fails part way leaves the file half old, half new: the store
// does not use it, and the next open finishes the copy.
TEST_F(HeldExceptionFile, ACompactionWhoseCopyFailsPartWayIsFinishedByTheNextOpen) {
    const std::vector<BYTE> compacted = CompactedExceptionFile();
    CAclPopupFile store;
    ASSERT_EQ(store.Open(path.c_str()), POPUPACL_DONE);
    {
        FailingCopies failing;
        EXPECT_EQ(store.Compact(), POPUPACL_COPY_FAILED);
        EXPECT_FALSE(store.IsOpen());
        PopupAclRecord record = Exception("f.com");
        EXPECT_EQ(store.AddRecord(record), POPUPACL_NOT_OPEN);
        EXPECT_TRUE(folder.Exists("K4TPUSTmp.tmp")) << "the complete copy is kept";

        CAclPopupFile next;
        EXPECT_NE(next.Open(path.c_str()), POPUPACL_DONE) << "a copy that still fails leaves no file to use";
    }
    CAclPopupFile next;
    EXPECT_EQ(next.Open(path.c_str()), POPUPACL_DONE);
    next.Close();
    EXPECT_EQ(ReadFileBytes(path), compacted);
    EXPECT_FALSE(folder.Exists("K4TPUSTmp.tmp"));
}

AppRuleRecord AppRule(const char* path) {
    AppRuleRecord record = {};
    strncpy(record.path, path, sizeof record.path - 1);
    return record;
}

class HeldRuleFile : public ::testing::Test {
protected:
    // The recorded calls are shared by the whole program, so each test starts with an empty list.
    void SetUp() override { FakeFilterCalls().clear(); }

    int Load(CAclFile& store) {
        // Set before LoadFrom, so that loading already has the fake in place.
        store.SetQyIoControl(FakeQyIoControl);
        return store.LoadFrom(folder.Path().c_str());
    }
    std::string RuleFile() const { return folder.File("QYACL.cfg"); }

    CTestFolder folder;
};

TEST_F(HeldRuleFile, SaveRewritesARuleFileThatAnotherProcessHolds) {
    {
        // Loading from an empty folder writes the default rule file, which HeldFile needs to find.
        CAclFile store;
        ASSERT_EQ(Load(store), ACL_OK);
    }
    HeldFile held(RuleFile(), GENERIC_READ);
    ASSERT_TRUE(held.IsHeld());
    CAclFile store;
    ASSERT_EQ(Load(store), ACL_OK);
    AppRuleRecord rule = AppRule("C:\\held.exe");
    ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    EXPECT_EQ(store.Save(), ACL_OK);
    // Exactly one application record more than the default file.
    EXPECT_EQ(ReadFileBytes(RuleFile()).size(), kDefaultRuleFileSize + sizeof(AppRuleRecord));
    EXPECT_FALSE(folder.Exists("QYACL.tmp"));
}

TEST_F(HeldRuleFile, AnInterruptedSaveEndsOldOrNewAtTheNextLoad) {
    const KillCase cases[] = {
        {"temporary file begun", ReplaceStep::TemporaryCreated, false},
        kCopyKills[0],
        kCopyKills[1],
        kCopyKills[2],
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the file, the load below writes the default again. Otherwise the rule saved by
        // an earlier case would still be there and hasRule would prove nothing.
        DeleteFileA(RuleFile().c_str());
        std::vector<BYTE> old;
        {
            CAclFile store;
            ASSERT_EQ(Load(store), ACL_OK);
            old = ReadFileBytes(RuleFile());
        }
        HeldFile held(RuleFile(), GENERIC_READ);
        ASSERT_TRUE(held.IsHeld());
        {
            CAclFile store;
            ASSERT_EQ(Load(store), ACL_OK);
            AppRuleRecord rule = AppRule("C:\\new.exe");
            ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
            ASSERT_TRUE(KilledAt(c.step, [&] { store.Save(); }));
        }
        CAclFile next;
        ASSERT_EQ(Load(next), ACL_OK);
        // The default file has no application rule, so record 1 exists just when the new content
        // arrived.
        const bool hasRule = next.FindRecord(1, ACL_LIST_APP) != nullptr;
        EXPECT_EQ(hasRule, c.newContent);
        if (!c.newContent) {
            EXPECT_EQ(ReadFileBytes(RuleFile()), old);
        }
        EXPECT_FALSE(folder.Exists("QYACL.tmp"));
    }
}

// A save whose copy fails part way leaves the rule file half old, half new and keeps the
// complete copy: nothing written later may lose it, and the next load finishes it.
TEST_F(HeldRuleFile, ASaveWhoseCopyFailsPartWayKeepsItsCompleteCopy) {
    {
        CAclFile store;
        ASSERT_EQ(Load(store), ACL_OK);
    }
    HeldFile held(RuleFile(), GENERIC_READ);
    ASSERT_TRUE(held.IsHeld());
    AppRuleRecord first = AppRule("C:\\first.exe");
    AppRuleRecord second = AppRule("C:\\second.exe");
    {
        CAclFile store;
        ASSERT_EQ(Load(store), ACL_OK);
        {
            FailingCopies failing;
            ASSERT_EQ(store.AddRecord(&first, ACL_LIST_APP), ACL_OK);
            EXPECT_EQ(store.Save(), ACL_SAVE_FAILED);
            ASSERT_TRUE(folder.Exists("QYACL.tmp"));

            // While the copy cannot be finished, nothing touches the complete copy.
            ASSERT_EQ(store.AddRecord(&second, ACL_LIST_APP), ACL_OK);
            EXPECT_EQ(store.Save(), ACL_SAVE_FAILED);
            const BYTE workMode = 2;
            EXPECT_EQ(store.WriteHeaderBytes(kAclWorkModeOffset, &workMode, 1), 0);
            CAclFile next;
            EXPECT_EQ(Load(next), ACL_OPEN_FAILED) << "no load of a half-written file";
        }
        // A save that dies once it has begun its own temporary file.
        ASSERT_TRUE(KilledAt(ReplaceStep::TemporaryCreated, [&] { store.Save(); }));
    }

    CAclFile next;
    ASSERT_EQ(Load(next), ACL_OK);
    EXPECT_EQ(next.FindByName(&first, ACL_LIST_APP), 0);
    EXPECT_EQ(next.FindByName(&second, ACL_LIST_APP), -1);
    EXPECT_FALSE(folder.Exists("QYACL.tmp"));
}

// Option bytes go into the whole rule file, never into one a pending copy will replace.
TEST_F(HeldRuleFile, OptionBytesWrittenWhileACopyIsPendingAreKept) {
    {
        CAclFile store;
        ASSERT_EQ(Load(store), ACL_OK);
    }
    AppRuleRecord rule = AppRule("C:\\rule.exe");
    {
        CAclFile store;
        ASSERT_EQ(Load(store), ACL_OK);
        ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
        {
            HeldFile held(RuleFile(), GENERIC_READ);
            ASSERT_TRUE(held.IsHeld());
            FailingCopies failing;
            ASSERT_EQ(store.Save(), ACL_SAVE_FAILED);
        }
        // The holder has let go, so the option bytes can be written in place.
        const BYTE workMode = 2;
        EXPECT_EQ(store.WriteHeaderBytes(kAclWorkModeOffset, &workMode, 1), 1);
    }

    CAclFile next;
    ASSERT_EQ(Load(next), ACL_OK);
    EXPECT_EQ(next.GetHeader()->workMode, 2);
    EXPECT_EQ(next.FindByName(&rule, ACL_LIST_APP), 0);
}

// A first start killed while it writes the default rule base leaves no rule file that
// later starts would refuse.
TEST_F(HeldRuleFile, AFirstStartKilledWhileWritingTheDefaultLeavesNoBrokenFile) {
    CAclFile first;
    // With no rule file present, the load writes the default, and it does so through the temporary
    // file; that is how a load reaches this step.
    ASSERT_TRUE(KilledAt(ReplaceStep::TemporaryCreated, [&] { Load(first); }));
    EXPECT_FALSE(folder.Exists("QYACL.cfg"));

    CAclFile next;
    EXPECT_EQ(Load(next), ACL_OK);
    EXPECT_EQ(ReadFileBytes(RuleFile()), BuildDefaultRuleImage());
    EXPECT_FALSE(folder.Exists("QYACL.tmp"));
}

} // namespace
