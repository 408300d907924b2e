/*
 * Runs a pop-up exception store on a real file and checks both the status codes it returns and the
 * bytes it leaves on disk. The fixture opens the store before each test, which creates the file,
 * and Add appends records and hands back their offsets. The offsets expected here follow from a
 * 364-byte header and 140-byte records: record n starts at 364 + (n - 1) * 140. Two tests outside
 * the fixture take a store that was never opened and a file too short for a header.
 */
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include "../../engine/AclPopupFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

PopupAclRecord Exception(const char* site, BYTE access = 0) {
    // The zeroed record and the limit of one byte less than the field keep site terminated,
    // because strncpy adds no terminator when the text fills the limit.
    PopupAclRecord record = {};
    strncpy(record.site, site, sizeof record.site - 1);
    record.access = access;
    return record;
}

class AclPopupFileTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on with a store that
    // did not open.
    void SetUp() override { ASSERT_EQ(store.Open(Path().c_str()), POPUPACL_DONE); }
    std::string Path() const { return folder.File("aclpus.dat"); }

    DWORD Add(const char* site, BYTE access = 0) {
        PopupAclRecord record = Exception(site, access);
        // AddRecord writes the new offset into the record it is given. The check is an EXPECT
        // because ASSERT macros do not compile in a function that returns a value.
        EXPECT_EQ(store.AddRecord(record), POPUPACL_DONE) << site;
        return record.offset;
    }

    // Declared before the store so that it is destroyed after it: the store goes first, then the
    // folder that holds its file.
    CTestFolder folder;
    CAclPopupFile store;
};

TEST_F(AclPopupFileTest, ANewFileHasTheDefaultHeader) {
    const std::vector<BYTE> file = ReadFileBytes(Path());
    ASSERT_EQ(file.size(), 364u);
    EXPECT_STREQ(reinterpret_cast<const char*>(file.data()), "K4T POPUP ACL");
    EXPECT_EQ(file[20], 1);
    EXPECT_EQ(file[21], 1);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(&file[88]), 0u);
    // The high nibble of byte 356 is the filter flag and the low nibble the default action, so
    // 0x10 reads back as flag 1 and action 0.
    EXPECT_EQ(file[356], 0x10);
    EXPECT_EQ(file[357], 0x10);
    DWORD filter = 7;
    EXPECT_EQ(store.GetFilterFlag(filter), POPUPACL_DONE);
    EXPECT_EQ(filter, 1u);
    EXPECT_EQ(store.GetDefaultAction(), 0);
}

TEST_F(AclPopupFileTest, AddFindAndDeleteKeepSitesCaseSensitive) {
    EXPECT_EQ(Add("www.a.com"), 364u);
    EXPECT_EQ(Add("www.b.com", 1), 504u);
    EXPECT_EQ(Add("WWW.A.COM"), 644u) << "a key that differs in case is another key";

    PopupAclRecord twin = Exception("www.a.com");
    EXPECT_EQ(store.AddRecord(twin), POPUPACL_EXISTS);
    // The refused twin must not raise the count.
    EXPECT_EQ(store.GetHeaderCopy().recordCount, 3u);

    struct Case { const char* site; int status; BOOL isBlock; };
    const Case cases[] = {
        {"www.a.com", POPUPACL_DONE, FALSE}, {"www.b.com", POPUPACL_DONE, TRUE},
        {"www.B.com", POPUPACL_NOT_FOUND, FALSE}, {"www.c.com", POPUPACL_NOT_FOUND, FALSE},
    };
    for (const Case& c : cases) {
        // 2 is neither TRUE nor FALSE, so the check below also proves that LookupUrl writes the
        // result when the site is not found.
        BOOL isBlock = 2;
        EXPECT_EQ(store.LookupUrl(c.site, isBlock), c.status) << c.site;
        EXPECT_EQ(isBlock, c.isBlock) << c.site;
    }

    // Offset 100 lies inside the 364-byte header, where no record can start.
    EXPECT_EQ(store.DeleteRecord(100), POPUPACL_IN_HEADER);
    EXPECT_EQ(store.DeleteRecord(364), POPUPACL_DONE);
    EXPECT_EQ(store.DeleteRecord(364), POPUPACL_NOT_FOUND);
    PopupAclRecord found;
    BOOL isFound = TRUE;
    EXPECT_EQ(store.FindRecord("www.a.com", found, isFound), POPUPACL_NOT_FOUND);
    EXPECT_FALSE(isFound);
    // The slot at 364 is not reused: three records precede the new one, which gives 364 + 3 * 140
    // = 784.
    EXPECT_EQ(Add("www.a.com"), 784u) << "a deleted record's site may be added again";
    // Byte 137 of a record is its deletion mark.
    EXPECT_EQ(ReadFileBytes(Path())[364 + 137], 1) << "the deleted record stays, marked";
}

TEST_F(AclPopupFileTest, IterationSkipsDeletedRecords) {
    PopupAclRecord record;
    // An empty store answers NOT_FOUND here, whereas running off the end of a walk answers
    // NO_MORE.
    EXPECT_EQ(store.FirstRecord(record), POPUPACL_NOT_FOUND);
    Add("one");
    const DWORD two = Add("two");
    Add("three");
    ASSERT_EQ(store.DeleteRecord(two), POPUPACL_DONE);
    std::vector<std::string> seen;
    for (int status = store.FirstRecord(record); status == POPUPACL_DONE; status = store.NextRecord(record))
        seen.push_back(record.site);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(store.NextRecord(record), POPUPACL_NO_MORE);
}

TEST_F(AclPopupFileTest, CompactionDropsDeletedRecordsAndRenumbers) {
    const char* sites[] = {"s1", "s2", "s3", "s4", "s5"};
    DWORD offsets[5];
    for (int i = 0; i < 5; ++i) offsets[i] = Add(sites[i]);
    ASSERT_EQ(store.DeleteRecord(offsets[1]), POPUPACL_DONE);
    ASSERT_EQ(store.DeleteRecord(offsets[3]), POPUPACL_DONE);
    // Turns the settings byte from 0x10 into 0x11, so that the check below can tell settings
    // carried over from a fresh default header.
    store.SetDefaultAction(1);

    ASSERT_EQ(store.Compact(), POPUPACL_DONE);
    EXPECT_FALSE(folder.Exists("K4TPUSTmp.tmp"));
    const std::vector<BYTE> file = ReadFileBytes(Path());
    ASSERT_EQ(file.size(), 364u + 3 * 140);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(&file[88]), 3u);
    EXPECT_EQ(file[356], 0x11) << "the settings survive";
    const char* kept[] = {"s1", "s3", "s5"};
    for (DWORD i = 0; i < 3; ++i) {
        // Serial and stored offset must both follow the new position: s3 moves from offset 644 to
        // 504 and its serial from 3 to 2.
        const PopupAclRecord& r = *reinterpret_cast<const PopupAclRecord*>(&file[364 + i * 140]);
        EXPECT_EQ(r.serial, i + 1);
        EXPECT_EQ(r.offset, 364 + i * 140);
        EXPECT_STREQ(r.site, kept[i]);
    }
    EXPECT_EQ(store.GetHeaderCopy().recordCount, 3u);
    EXPECT_EQ(Add("s6"), 784u) << "the store is open again after compaction";
}

TEST_F(AclPopupFileTest, AFailedCompactionKeepsTheFileAndTheStoreOpen) {
    Add("keep");
    const std::vector<BYTE> before = ReadFileBytes(Path());
    // A directory that already has the temporary file's name keeps that file from being created,
    // which makes the compaction fail before the store's file is touched.
    ASSERT_TRUE(CreateDirectoryA(folder.File("K4TPUSTmp.tmp").c_str(), nullptr));
    EXPECT_EQ(store.Compact(), POPUPACL_COPY_FAILED);
    RemoveDirectoryA(folder.File("K4TPUSTmp.tmp").c_str());
    EXPECT_EQ(ReadFileBytes(Path()), before);
    BOOL isBlock = FALSE;
    EXPECT_EQ(store.LookupUrl("keep", isBlock), POPUPACL_DONE);
}

TEST_F(AclPopupFileTest, HeaderNibblesAreKeptApart) {
    store.SetFilterFlag(0);
    Add("after");
    DWORD filter = 1;
    ASSERT_EQ(store.GetFilterFlag(filter), POPUPACL_DONE);
    EXPECT_EQ(filter, 0u) << "adding an exception leaves the flag off";
    // Just the low nibble of 0x12 counts as the action.
    store.SetDefaultAction(0x12);
    EXPECT_EQ(store.GetDefaultAction(), 2);
    store.SetFilterFlag(1);
    // Flag 1 in the high nibble and action 2 in the low one give 0x12.
    EXPECT_EQ(ReadFileBytes(Path())[356], 0x12);
}

TEST_F(AclPopupFileTest, RecordsFromTheFileCannotRedirectWrites) {
    const DWORD offset = Add("site");
    // A record whose own offset field points into the header.
    std::vector<BYTE> file = ReadFileBytes(Path());
    *reinterpret_cast<DWORD*>(&file[offset + 4]) = 0;
    // And a torn record at the end, as an interrupted append leaves it.
    file.resize(file.size() + 50, 0xAA);
    // Closed before the bytes are replaced, so that the store reads the altered file when it opens
    // again.
    store.Close();
    WriteFileBytes(Path(), file);
    ASSERT_EQ(store.Open(Path().c_str()), POPUPACL_DONE);

    // The mark must go to the offset passed in. Going by the stored offset of 0 would put it at
    // byte 137, inside the header.
    ASSERT_EQ(store.DeleteRecord(offset), POPUPACL_DONE);
    const std::vector<BYTE> after = ReadFileBytes(Path());
    EXPECT_EQ(memcmp(after.data(), file.data(), 364), 0) << "the header is untouched";
    EXPECT_EQ(after[offset + 137], 1);

    // The file is 364 + 140 + 50 = 554 bytes long, yet the append goes to 504, the end of the last
    // whole record.
    EXPECT_EQ(Add("next"), 504u) << "the torn record is overwritten";
    BOOL isBlock = FALSE;
    EXPECT_EQ(store.LookupUrl("next", isBlock), POPUPACL_DONE);
}

TEST(AclPopupFileClosed, EveryOperationAnswersNotOpen) {
    CAclPopupFile store;
    PopupAclRecord record = Exception("x");
    BOOL flag = FALSE;
    DWORD value = 0;
    PopupAclHeader header;
    EXPECT_EQ(store.AddRecord(record), POPUPACL_NOT_OPEN);
    // 400 lies past the header, so the closed store is the one reason to refuse it.
    EXPECT_EQ(store.DeleteRecord(400), POPUPACL_NOT_OPEN);
    EXPECT_EQ(store.FindRecord("x", record, flag), POPUPACL_NOT_OPEN);
    EXPECT_EQ(store.FirstRecord(record), POPUPACL_NOT_OPEN);
    EXPECT_EQ(store.GetFilterFlag(value), POPUPACL_NOT_OPEN);
    EXPECT_EQ(store.ReadHeader(header), POPUPACL_NOT_OPEN);
    EXPECT_EQ(store.Compact(), POPUPACL_NOT_OPEN);
    // This method returns the action itself rather than a status, so -1 stands for a store that is
    // not open.
    EXPECT_EQ(store.GetDefaultAction(), -1);
}

TEST(AclPopupFileOpen, AShortFileRefusesAdditions) {
    CTestFolder folder;
    WriteFileBytes(folder.File("aclpus.dat"), std::vector<BYTE>(100, 0));
    CAclPopupFile store;
    // Opening accepts the 100 bytes, and the missing header shows when a record is added.
    ASSERT_EQ(store.Open(folder.File("aclpus.dat").c_str()), POPUPACL_DONE);
    PopupAclRecord record = Exception("x");
    EXPECT_EQ(store.AddRecord(record), POPUPACL_SHORT_FILE);
}

} // namespace
