/*
 * Drives CAclFile against real rule files in a test folder, with a fake filter entry point that
 * records its calls. A typical test loads the default rule base, changes lists in memory, then
 * saves and compares bytes or loads again. Links are offsets in the file but addresses in memory,
 * so At reads file images while ListOf walks the loaded lists. The rule memory has a name that
 * other holders can open, and some tests hold it themselves to make a load or a growth fail.
 */
#include "StoreTestSupport.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include "../../engine/AclFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const DWORD kDefaultSize = kDefaultRuleFileSize;

template <class T>
const T& At(const std::vector<BYTE>& bytes, size_t offset) {
    // No bounds are checked: the vector must reach at least to offset + sizeof(T). The reference
    // ends with the next resize of the vector.
    return *reinterpret_cast<const T*>(bytes.data() + offset);
}

template <class T>
T& At(std::vector<BYTE>& bytes, size_t offset) {
    // The writable form, with which the cases patch single fields of an image.
    return *reinterpret_cast<T*>(bytes.data() + offset);
}

AppRuleRecord AppRule(const char* path, BYTE access = ACCESS_PASS) {
    AppRuleRecord record = {};
    // One byte less than the field is copied into a zeroed record, so the path always ends with a
    // zero. Link and number stay 0.
    strncpy(record.path, path, sizeof record.path - 1);
    record.access = access;
    return record;
}

BannedSiteRecord Site(const char* text) {
    BannedSiteRecord record = {};
    strncpy(record.text, text, sizeof record.text - 1);
    return record;
}

// The numbers and texts of a list in chain order, from the memory.
std::vector<std::pair<DWORD, std::string>> ListOf(const CAclFile& store, int list) {
    std::vector<std::pair<DWORD, std::string>> items;
    // In the loaded memory the head is an address and can be followed directly. The same field of
    // the file holds an offset.
    DWORD address = store.GetHeader()->lists[AclHeadSlot(list)].head;
    while (address) {
        const BYTE* record = reinterpret_cast<const BYTE*>(static_cast<uintptr_t>(address));
        const AclRecordLink* link = reinterpret_cast<const AclRecordLink*>(record);
        // From ACL_LIST_APP on, the text is read at byte 8, right behind the link and the number.
        // Records of the lists before it give an empty text.
        items.emplace_back(link->number, list >= ACL_LIST_APP ? std::string(reinterpret_cast<const char*>(record + 8)) : "");
        address = link->next;
    }
    return items;
}

class AclFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorded calls are shared by all tests, so they are dropped here; a test that counts
        // them would otherwise see those of an earlier one.
        FakeFilterCalls().clear();
        // Has to come before any load, which fails with ACL_NO_ENTRY_POINT without it.
        store.SetQyIoControl(FakeQyIoControl);
    }

    int LoadDefault() { return store.LoadFrom(folder.Path().c_str()); }
    std::string RuleFile() const { return folder.File("QYACL.cfg"); }

    // Writes a rule file built from the default image, changed by the caller.
    template <class Change>
    void WriteChangedDefault(Change change) {
        // Starts from a valid image each time, so a refused file is refused for the caller's
        // change alone.
        std::vector<BYTE> image = BuildDefaultRuleImage();
        change(image);
        WriteFileBytes(RuleFile(), image);
    }

    // Declared before the store and so destroyed after it.
    CTestFolder folder;
    CAclFile store;
};

TEST_F(AclFileTest, FirstStartWritesTheDefaultRuleBase) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    const std::vector<BYTE> file = ReadFileBytes(RuleFile());
    ASSERT_EQ(file.size(), kDefaultSize);

    const AclFileHeader& header = At<AclFileHeader>(file, 0);
    EXPECT_STREQ(header.signature, "OSTREVANE");
    EXPECT_EQ(header.headerLength, 1236u);
    EXPECT_EQ(header.version, 3u);
    // Compared as one run of 24 bytes, so that a field moved by a single byte is noticed.
    const BYTE expectedBytes72to95[] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0, 0, 0, 1, 2, 1, 0, 3, 2, 3, 2};
    EXPECT_EQ(memcmp(file.data() + 72, expectedBytes72to95, sizeof expectedBytes72to95), 0);

    struct HeadCase { size_t offset; DWORD head; DWORD count; };
    // Each head is an offset and a count, 8 bytes together, and the table starts at 116. The seven
    // schedules of 20 bytes fill 1236 to 1375, which puts list 1 at 1376 and the address range 20
    // bytes later at 1396. An empty list is 0, 0.
    const HeadCase heads[] = {
        {156, 1236, 7}, {116, 1376, 1}, {124, 1396, 1}, {132, 0, 0}, {140, 0, 0},
        {148, 0, 0},    {164, 0, 0},    {172, 0, 0},    {180, 0, 0}, {188, 0, 0},
    };
    for (const HeadCase& c : heads) {
        EXPECT_EQ(At<DWORD>(file, c.offset), c.head) << c.offset;
        EXPECT_EQ(At<DWORD>(file, c.offset + 4), c.count) << c.offset;
    }
    EXPECT_NE(strstr(header.commandFile, "command_English_3_0_0.txt"), nullptr);

    struct ScheduleCase { BYTE days; DWORD start; DWORD end; BYTE mark; };
    // Start and end count seconds: 32400 is 9 hours and 64800 is 18. The third row starts later
    // than it ends and is stored just so.
    const ScheduleCase schedules[] = {
        {0xFE, 0, 0, 1},         {0x7C, 32400, 64800, 0}, {0x7C, 64800, 32400, 0}, {0x82, 0, 0, 0},
        {0xFE, 3600, 28800, 0},  {0xFE, 61200, 82800, 0}, {0x7C, 43200, 46800, 0},
    };
    for (DWORD i = 0; i < 7; ++i) {
        const ScheduleRecord& s = At<ScheduleRecord>(file, 1236 + i * 20);
        // The file's links are offsets: record 0 points to 1256, record 1 to 1276, and the last
        // one holds 0.
        EXPECT_EQ(s.next, i < 6 ? 1236 + (i + 1) * 20 : 0u) << i;
        EXPECT_EQ(s.number, i + 1);
        EXPECT_EQ(s.dayMask, schedules[i].days) << i;
        EXPECT_EQ(s.startSecond, schedules[i].start) << i;
        EXPECT_EQ(s.endSecond, schedules[i].end) << i;
        EXPECT_EQ(s.mark, schedules[i].mark) << i;
    }
    EXPECT_EQ(At<FilterOneRecord>(file, 1376).number, 1u);
    EXPECT_EQ(At<FilterOneRecord>(file, 1376).flag, 1);
    const AddressRangeRecord& range = At<AddressRangeRecord>(file, 1396);
    EXPECT_EQ(range.next, 0u);
    EXPECT_EQ(range.firstAddress, 0xC0A80000u);
    EXPECT_EQ(range.lastAddress, 0xC0A8FFFFu);
}

TEST_F(AclFileTest, LoadRelocatesPublishesAndResumesTheFilter) {
    EXPECT_FALSE(store.IsLoaded());
    ASSERT_EQ(LoadDefault(), ACL_OK);
    EXPECT_TRUE(store.IsLoaded());
    ASSERT_NE(store.GetHeader(), nullptr);
    // The memory is larger than the file by 262144 bytes, the room in which records can be added
    // before it must grow.
    EXPECT_EQ(store.GetCapacity(), kDefaultSize + 262144);
    const DWORD view = static_cast<DWORD>(reinterpret_cast<uintptr_t>(store.GetView()));
    // The file's offset 1236 has become an address: the load adds the view's start to the links.
    EXPECT_EQ(store.GetHeader()->lists[AclHeadSlot(ACL_LIST_SCHEDULE)].head, view + 1236);
    EXPECT_EQ(ListOf(store, ACL_LIST_SCHEDULE).size(), 7u);

    const std::vector<RecordedCall>& calls = FakeFilterCalls();
    // The order matters: the filter is paused with 1, told of the new memory, and resumed with 0.
    // It must not go on filtering in between, while the rules change hands.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].code, QYIO_PAUSE_FILTER);
    EXPECT_EQ(calls[0].byte0, 1);
    EXPECT_EQ(calls[1].code, QYIO_PUBLISH_RULES);
    // The published values are the mapping handle, the address of the view and the capacity, which
    // the filter side needs to find the memory and turn links into offsets.
    EXPECT_EQ(calls[1].arg1, static_cast<DWORD>(reinterpret_cast<uintptr_t>(store.GetMapping())));
    EXPECT_EQ(calls[1].arg2, view);
    EXPECT_EQ(calls[1].arg3, store.GetCapacity());
    EXPECT_EQ(calls[2].code, QYIO_PAUSE_FILTER);
    EXPECT_EQ(calls[2].byte0, 0);
}

TEST_F(AclFileTest, SaveThenLoadKeepsListsNumbersAndOrderAndDropsRemovedRecords) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    const char* paths[] = {"C:\\a\\one.exe", "C:\\b\\two.exe", "C:\\c\\three.exe", "C:\\d\\four.exe"};
    for (const char* path : paths) {
        AppRuleRecord rule = AppRule(path);
        ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    }
    BannedSiteRecord site = Site("www.example.com");
    ASSERT_EQ(store.AddRecord(&site, ACL_LIST_SITE), ACL_OK);
    // Takes the second of four rules out of the middle, which leaves the numbers 1, 3 and 4.
    ASSERT_EQ(store.DeleteRecord(2, ACL_LIST_APP), ACL_OK);
    ASSERT_EQ(store.DeleteRecord(3, ACL_LIST_SCHEDULE), ACL_OK);
    // Taken before the save, so that the second load is compared with what memory held and not
    // with the file.
    const auto apps = ListOf(store, ACL_LIST_APP);
    const auto schedules = ListOf(store, ACL_LIST_SCHEDULE);
    ASSERT_EQ(store.Save(), ACL_OK);
    // Save writes a temporary file first; after a success it must be gone.
    EXPECT_FALSE(folder.Exists("QYACL.tmp"));
    // Removed records leave no gap in the file. One schedule of 20 bytes is gone, and three rules
    // of 344 and a site of 136 are new: 1148 bytes more than the default file.
    EXPECT_EQ(ReadFileBytes(RuleFile()).size(), kDefaultSize - 20 + 3 * 344 + 136);

    ASSERT_EQ(LoadDefault(), ACL_OK);
    EXPECT_EQ(ListOf(store, ACL_LIST_APP), apps);
    EXPECT_EQ(ListOf(store, ACL_LIST_SCHEDULE), schedules);
    EXPECT_EQ(ListOf(store, ACL_LIST_APP).size(), 3u);
    EXPECT_EQ(ListOf(store, ACL_LIST_SITE).size(), 1u);
    // Loading does not number the records afresh, so the deleted number is still missing.
    EXPECT_EQ(store.FindRecord(2, ACL_LIST_APP), nullptr);
}

TEST_F(AclFileTest, RefusesFilesThatAreNotRuleFilesAndLeavesThemAsTheyAre) {
    struct Case {
        const char* name;
        void (*change)(std::vector<BYTE>&);
        int result;
    };
    // Two kinds of bad link are told apart. One that leads past the end, like 5000, or to a record
    // that the end cuts off, like 1410, is a read failure. One that leads into the header, below
    // 1236, or to bytes another record already uses, is a bad signature. The file of 1235 bytes is
    // one byte short of a header.
    const Case cases[] = {
        {"1235 bytes", [](std::vector<BYTE>& f) { f.resize(1235); }, ACL_BAD_SIGNATURE},
        {"other signature", [](std::vector<BYTE>& f) { f[16] = 'X'; }, ACL_BAD_SIGNATURE},
        {"version 4", [](std::vector<BYTE>& f) { At<DWORD>(f, 68) = 4; }, ACL_BAD_VERSION},
        {"byte 72 set", [](std::vector<BYTE>& f) { f[72] = 1; }, ACL_BAD_VERSION},
        {"head beyond the file", [](std::vector<BYTE>& f) { At<DWORD>(f, 156) = 5000; }, ACL_READ_FAILED},
        {"head inside the header", [](std::vector<BYTE>& f) { At<DWORD>(f, 124) = 100; }, ACL_BAD_SIGNATURE},
        {"record cut by the end", [](std::vector<BYTE>& f) { At<DWORD>(f, 124) = 1410; }, ACL_READ_FAILED},
        {"link loops", [](std::vector<BYTE>& f) { At<DWORD>(f, 1236 + 6 * 20) = 1236; }, ACL_BAD_SIGNATURE},
        {"record in two lists", [](std::vector<BYTE>& f) { At<DWORD>(f, 132) = 1396; }, ACL_BAD_SIGNATURE},
        // List 1's head moves from 1376 to 1354, into the sixth schedule.
        {"record inside another", [](std::vector<BYTE>& f) { f[116] = 0x4A; }, ACL_BAD_SIGNATURE},
        {"record reaching into the header", [](std::vector<BYTE>& f) { At<DWORD>(f, 124) = 1230; }, ACL_BAD_SIGNATURE},
        // The walk meets the shared record first, whichever way records are compared.
        {"record inside another, then one beyond the file",
         [](std::vector<BYTE>& f) {
             // The head holds 1376, which is 0x0560. Changing its low byte to 0x4A gives 0x054A,
             // or 1354.
             f[116] = 0x4A;
             // Alone this head would give ACL_READ_FAILED, so the expected result shows that the
             // overlap was found before it.
             At<DWORD>(f, 164) = 5000;
         },
         ACL_BAD_SIGNATURE},
    };
    for (const Case& c : cases) {
        WriteChangedDefault(c.change);
        const std::vector<BYTE> before = ReadFileBytes(RuleFile());
        // A new store for each case, so a null header afterwards cannot come from an earlier load,
        // nor hide one.
        CAclFile fresh;
        fresh.SetQyIoControl(FakeQyIoControl);
        const int result = fresh.LoadFrom(folder.Path().c_str());
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(fresh.GetHeader(), nullptr) << c.name;
        EXPECT_EQ(ReadFileBytes(RuleFile()), before) << c.name;
        // A failed load keeps no file open: the option pages can still write.
        EXPECT_EQ(fresh.WriteHeaderBytes(83, "\x01", 1), 1) << c.name;
    }
    EXPECT_STREQ(CAclFile::GetErrorText(ACL_BAD_SIGNATURE), "The file signature is unavailable.");
}

// Two banned sites of which the second starts 72 bytes into the first: the resolver's
// address of the first would become the second's link. The answer is the same whichever
// list comes first.
TEST_F(AclFileTest, RefusesRecordsThatShareBytesWhateverTheListOrder) {
    const DWORD first = kDefaultSize;
    // A site record is 136 bytes long, so a second one starting 72 bytes in shares 64 bytes with
    // the first.
    const DWORD second = first + 72;
    std::vector<BYTE> image = BuildDefaultRuleImage();
    // The added bytes are zero. The second record therefore has a link of 0 and the chain ends
    // there: the overlap is the only thing wrong with this image.
    image.resize(second + sizeof(BannedSiteRecord));
    BannedSiteRecord& site = At<BannedSiteRecord>(image, first);
    site.next = second;
    site.number = 1;
    strcpy(site.text, "localhost");
    for (int list : {ACL_LIST_SITE, ACL_LIST_FILTER8}) {
        std::vector<BYTE> file = image;
        // The head table starts at 116 with 8 bytes for each slot. Both lists get the same chain
        // in turn, which puts the overlap at different places in the walk.
        At<AclListHead>(file, 116 + 8 * AclHeadSlot(list)) = {first, 2};
        WriteFileBytes(RuleFile(), file);
        CAclFile fresh;
        fresh.SetQyIoControl(FakeQyIoControl);
        EXPECT_EQ(fresh.LoadFrom(folder.Path().c_str()), ACL_BAD_SIGNATURE) << "list " << list;
        EXPECT_EQ(fresh.GetHeader(), nullptr);
    }
    // The same records one after the other load.
    std::vector<BYTE> apart = image;
    // Makes room for two whole records. The second now begins 136 bytes after the first, and
    // Site() leaves its link at 0.
    apart.resize(first + 2 * sizeof(BannedSiteRecord));
    At<BannedSiteRecord>(apart, first).next = first + sizeof(BannedSiteRecord);
    At<BannedSiteRecord>(apart, first + sizeof(BannedSiteRecord)) = Site("example.com");
    At<AclListHead>(apart, 172) = {first, 2};
    WriteFileBytes(RuleFile(), apart);
    ASSERT_EQ(LoadDefault(), ACL_OK);
    EXPECT_EQ(ListOf(store, ACL_LIST_SITE).size(), 2u);
}

TEST_F(AclFileTest, LoadReportsARuleFileItCannotMakeOrOpen) {
    // No folder to make the default rule base in.
    CAclFile nowhere;
    nowhere.SetQyIoControl(FakeQyIoControl);
    // The folder "missing" does not exist, so the default file cannot be created there and the
    // load stops before any rule memory is kept.
    EXPECT_EQ(nowhere.LoadFrom(folder.File("missing\\").c_str()), ACL_CREATE_FAILED);
    EXPECT_EQ(nowhere.GetHeader(), nullptr);

    // Another holder keeps the rule file open without sharing it.
    WriteChangedDefault([](std::vector<BYTE>&) {});
    // Share mode 0 makes every other attempt to open the file fail until this handle is closed.
    HANDLE held = CreateFileA(RuleFile().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // A file that exists but cannot be opened must not be taken for a missing one, or the user's
    // rules would be replaced by the default ones.
    EXPECT_EQ(LoadDefault(), ACL_OPEN_FAILED);
    EXPECT_EQ(store.GetHeader(), nullptr);
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(RuleFile()), BuildDefaultRuleImage()) << "the file is not replaced";
    EXPECT_EQ(LoadDefault(), ACL_OK);
}

TEST_F(AclFileTest, LoadWithoutTheLibraryEntryPointFails) {
    // SetQyIoControl is deliberately not called for this store.
    CAclFile unbound;
    EXPECT_EQ(unbound.LoadFrom(folder.Path().c_str()), ACL_NO_ENTRY_POINT);
}

TEST_F(AclFileTest, LoadFailsWhenAnOlderSmallerRuleMemoryIsStillHeld) {
    // While this handle is open, creating a mapping of the same name gives back this object with
    // its 4096 bytes, whatever size is asked for. The store has to notice that instead of writing
    // past the end.
    HANDLE small = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, kRuleMemoryName);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(LoadDefault(), ACL_NO_MEMORY);
    EXPECT_FALSE(store.IsLoaded());
    // The name disappears with its last handle, so the next load can make a memory of full size.
    CloseHandle(small);
    EXPECT_EQ(LoadDefault(), ACL_OK);
}

TEST_F(AclFileTest, StaleLockWordsOfASavedFileAreNotWaitedOn) {
    WriteChangedDefault([](std::vector<BYTE>& f) {
        // The words at 110 and 112 are the writer flag and the reader count. Set in a file, they
        // belong to holders that no longer exist, and the first add would wait for them; the load
        // must therefore clear them.
        At<WORD>(f, 110) = 1;
        At<WORD>(f, 112) = 3;
    });
    ASSERT_EQ(LoadDefault(), ACL_OK);
    EXPECT_EQ(store.GetHeader()->writerFlag, 0);
    EXPECT_EQ(store.GetHeader()->readerCount, 0);
    const DWORD start = GetTickCount();
    AppRuleRecord rule = AppRule("C:\\x.exe");
    EXPECT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    // The limit tells an add that goes ahead at once from one that waits for a lock.
    EXPECT_LT(GetTickCount() - start, 2000u);

    // A save while the writer flag is held stores the words as 0.
    store.BeginWrite();
    // The flag is set in memory at this moment, so the zeros in the file must come from the save
    // itself.
    ASSERT_EQ(store.Save(), ACL_OK);
    store.EndWrite();
    const std::vector<BYTE> file = ReadFileBytes(RuleFile());
    EXPECT_EQ(At<WORD>(file, 110), 0);
    EXPECT_EQ(At<WORD>(file, 112), 0);
}

TEST_F(AclFileTest, AddAndDeleteReportTheirErrors) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    AppRuleRecord rule = AppRule("C:\\Prog\\App.exe");
    ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    struct Case { const char* name; int result; int expected; };
    AppRuleRecord other = AppRule("C:\\Other.exe");
    // The store is called while this array is built, from top to bottom as braces guarantee, so
    // each result is already fixed when the loop compares it.
    const Case cases[] = {
        {"null record", store.AddRecord(nullptr, ACL_LIST_APP), ACL_BAD_PARAMETER},
        {"add to list 1", store.AddRecord(&other, ACL_LIST_FILTER1), ACL_BAD_PARAMETER},
        {"add to list 10", store.AddRecord(&other, 10), ACL_BAD_PARAMETER},
        {"add to list -1", store.AddRecord(&other, -1), ACL_BAD_PARAMETER},
        {"same path", store.AddRecord(&rule, ACL_LIST_APP), ACL_ALREADY_EXISTS},
        {"delete from list 1", store.DeleteRecord(1, ACL_LIST_FILTER1), ACL_BAD_PARAMETER},
        {"delete missing number", store.DeleteRecord(99, ACL_LIST_APP), ACL_RECORD_NOT_FOUND},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
    // Every failed call must have given the writer flag back, or the next change would find the
    // list locked.
    EXPECT_EQ(store.GetHeader()->writerFlag, 0);
    EXPECT_EQ(ListOf(store, ACL_LIST_APP).size(), 1u);

    CAclFile empty;
    // Without a loaded memory the two calls fail with different codes: a delete with
    // ACL_NO_WRITER, an add with ACL_NO_COPY.
    EXPECT_EQ(empty.DeleteRecord(1, ACL_LIST_APP), ACL_NO_WRITER);
    EXPECT_EQ(empty.AddRecord(&other, ACL_LIST_APP), ACL_NO_COPY);
}

TEST_F(AclFileTest, AnAddedRecordReportsTheNumberTheStoreGaveIt) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    const char* paths[] = {"C:\\a.exe", "C:\\b.exe", "C:\\c.exe"};
    for (const char* path : paths) {
        AppRuleRecord rule = AppRule(path);
        ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    }
    // Leaves the numbers 1 and 3. The next number is the last one plus one, 4; counting the
    // records would give 3 a second time.
    ASSERT_EQ(store.DeleteRecord(2, ACL_LIST_APP), ACL_OK);
    AppRuleRecord added = AppRule("C:\\d.exe");
    DWORD number = 0;
    ASSERT_EQ(store.AddRecord(&added, ACL_LIST_APP, &number), ACL_OK);
    EXPECT_EQ(number, 4u) << "after the last record, not after the count";
    const auto* stored = reinterpret_cast<const AppRuleRecord*>(store.FindRecord(number, ACL_LIST_APP));
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->path, "C:\\d.exe");

    // Any value the store would not give serves here: if it is still 77 afterwards, the failed add
    // has not touched the caller's variable.
    number = 77;
    EXPECT_EQ(store.AddRecord(&added, ACL_LIST_APP, &number), ACL_ALREADY_EXISTS);
    EXPECT_EQ(number, 77u) << "a failed add reports nothing";
}

TEST_F(AclFileTest, ErrorTextsFollowTheTable) {
    struct Case { int code; const char* text; };
    // The codes have gaps. -14 and -43 lie in them and 5 is positive, and all must give the
    // general text instead of a neighbour's.
    const Case cases[] = {
        {0, "Successfully!"}, {-1, "Can't find file"}, {-2, "The file already exists."},
        {-3, "The file is locked."}, {-4, "Fail to create file."}, {-5, "Fail to open file."},
        {-6, "The file signature is unavailable."}, {-7, "Fail to read file."}, {-8, "Fail to save file."},
        {-9, "Fail to add record."}, {-10, "Fail to get file status."}, {-11, "File is only read."},
        {-12, "Fail to save file head."}, {-13, "Can't find record."}, {-20, "Unavailable parameter."},
        {-30, "The file version is unavailable."}, {-40, "Unknown error."}, {-43, "Unknown error."},
        {-14, "Unknown error."}, {5, "Unknown error."},
    };
    for (const Case& c : cases) EXPECT_STREQ(CAclFile::GetErrorText(c.code), c.text) << c.code;
}

TEST_F(AclFileTest, NameLookupIgnoresCaseForProgramsOnly) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    AppRuleRecord rule = AppRule("C:\\Program Files\\Browser.exe");
    BannedSiteRecord site = Site("www.Example.com");
    ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    ASSERT_EQ(store.AddRecord(&site, ACL_LIST_SITE), ACL_OK);

    struct Case { const char* text; int list; int index; int addResult; };
    // The rows build on one another, since a row with ACL_OK adds its record to the same store.
    // The third text is the first without its last letter, so a comparison of beginnings alone
    // would find it. The index counts from 0 in chain order.
    const Case cases[] = {
        {"C:\\Program Files\\Browser.exe", ACL_LIST_APP, 0, ACL_ALREADY_EXISTS},
        {"c:\\program files\\BROWSER.EXE", ACL_LIST_APP, 0, ACL_ALREADY_EXISTS},
        {"C:\\Program Files\\Browser.ex", ACL_LIST_APP, -1, ACL_OK},
        {"www.Example.com", ACL_LIST_SITE, 0, ACL_ALREADY_EXISTS},
        {"www.example.com", ACL_LIST_SITE, -1, ACL_OK},
    };
    for (const Case& c : cases) {
        const AppRuleRecord appKey = AppRule(c.text);
        const BannedSiteRecord siteKey = Site(c.text);
        // Both keys are built from the text and the list decides which is passed. The cast gives
        // the two branches a common type.
        const void* key = c.list == ACL_LIST_APP ? static_cast<const void*>(&appKey) : &siteKey;
        // The lookup has to come before the add, because a successful add makes the name exist.
        EXPECT_EQ(store.FindByName(key, c.list), c.index) << c.text;
        EXPECT_EQ(store.AddRecord(key, c.list), c.addResult) << c.text;
    }
    // Schedules have no name to compare, so the lookup answers -1, as it does for a null key.
    EXPECT_EQ(store.FindByName(&rule, ACL_LIST_SCHEDULE), -1);
    EXPECT_EQ(store.FindByName(nullptr, ACL_LIST_APP), -1);
}

TEST_F(AclFileTest, NumbersFollowTheLastRecordOfTheList) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    AppRuleRecord first = AppRule("C:\\1.exe");
    AppRuleRecord second = AppRule("C:\\2.exe");
    AppRuleRecord third = AppRule("C:\\3.exe");
    ASSERT_EQ(store.AddRecord(&first, ACL_LIST_APP), ACL_OK);
    ASSERT_EQ(store.AddRecord(&second, ACL_LIST_APP), ACL_OK);
    EXPECT_EQ(first.number, 0u) << "the caller's record is not changed";
    // This time the last record goes, so rule 1 is last and the new rule gets 2 again. A number is
    // free for reuse once nothing after it is left.
    ASSERT_EQ(store.DeleteRecord(2, ACL_LIST_APP), ACL_OK);
    ASSERT_EQ(store.AddRecord(&third, ACL_LIST_APP), ACL_OK);
    const auto apps = ListOf(store, ACL_LIST_APP);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].first, 1u);
    EXPECT_EQ(apps[1], std::make_pair(DWORD(2), std::string("C:\\3.exe")));
    EXPECT_NE(store.FindRecord(1, ACL_LIST_APP), nullptr);
    // List 1 answers its first record whatever the number.
    EXPECT_EQ(store.FindRecord(77, ACL_LIST_FILTER1), store.GetView() + 1376);
}

TEST_F(AclFileTest, GrowthSavesAndReloadsIntoALargerMemory) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    // The spare room takes 262144 / 344 = 762 rules and leaves 16 bytes over.
    const DWORD fitting = 262144 / 344;
    char path[64];
    // Runs one step further than fits: the rule with i = 762 finds no room, so the store saves,
    // loads itself into a larger memory and then adds the rule.
    for (DWORD i = 0; i <= fitting; ++i) {
        snprintf(path, sizeof path, "C:\\grow\\%lu.exe", static_cast<unsigned long>(i));
        AppRuleRecord rule = AppRule(path);
        ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK) << i;
    }
    // The save came before the last add, so the file holds 762 of the 763 rules; the last one
    // exists only in memory. The new capacity is again the file's size plus 262144.
    const DWORD savedSize = kDefaultSize + fitting * 344;
    EXPECT_EQ(ReadFileBytes(RuleFile()).size(), savedSize);
    EXPECT_EQ(store.GetCapacity(), savedSize + 262144);
    const auto apps = ListOf(store, ACL_LIST_APP);
    ASSERT_EQ(apps.size(), fitting + 1);
    // path still holds the text of the last round, and the numbers begin at 1, so the last rule is
    // number 763.
    EXPECT_EQ(apps.back(), std::make_pair(fitting + 1, std::string(path)));
    EXPECT_EQ(store.GetHeader()->writerFlag, 0);
}

// The filter side keeps the rule memory mapped, so a memory of the same name cannot be
// made larger while it holds the old one: that one add is refused, and the store goes
// on with its old memory and filtering resumed.
TEST_F(AclFileTest, GrowthWhileTheFilterSideHoldsTheMemoryKeepsTheOldOne) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    // A handle is enough to keep the named memory alive with its old size, even after the store
    // has closed its own.
    HANDLE filterSide = OpenFileMappingA(FILE_MAP_READ, FALSE, kRuleMemoryName);
    ASSERT_NE(filterSide, nullptr);
    const DWORD fitting = 262144 / 344;
    char path[64];
    // Fills the room exactly and does not yet grow, so the next add is the one that must.
    for (DWORD i = 0; i < fitting; ++i) {
        snprintf(path, sizeof path, "C:\\grow\\%lu.exe", static_cast<unsigned long>(i));
        AppRuleRecord rule = AppRule(path);
        ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK) << i;
    }
    // Remembered to show that the store afterwards uses the very same memory and not a copy at
    // another place.
    AclFileHeader* const header = store.GetHeader();
    const HANDLE mapping = store.GetMapping();
    // Drops the calls of the load, so that what is checked below comes from the refused add.
    FakeFilterCalls().clear();

    AppRuleRecord refused = AppRule("C:\\grow\\refused.exe");
    const int result = store.AddRecord(&refused, ACL_LIST_APP);
    EXPECT_EQ(result, ACL_ADD_FAILED);
    EXPECT_STREQ(CAclFile::GetErrorText(result), "Fail to add record.");
    ASSERT_TRUE(store.IsLoaded());
    EXPECT_EQ(store.GetHeader(), header);
    EXPECT_EQ(store.GetMapping(), mapping) << "the old memory keeps a handle, so it can still be handed on";
    EXPECT_EQ(store.GetHeader()->writerFlag, 0);
    EXPECT_EQ(ListOf(store, ACL_LIST_APP).size(), fitting);
    EXPECT_EQ(store.FindByName(&refused, ACL_LIST_APP), -1);
    ASSERT_FALSE(FakeFilterCalls().empty());
    // The last call decides: a pause with 0 means that the filter runs again, however often the
    // store paused it on the way.
    EXPECT_EQ(FakeFilterCalls().back().code, QYIO_PAUSE_FILTER);
    EXPECT_EQ(FakeFilterCalls().back().byte0, 0) << "filtering is resumed";

    // Once the filter side lets go, the memory grows.
    CloseHandle(filterSide);
    EXPECT_EQ(store.AddRecord(&refused, ACL_LIST_APP), ACL_OK);
    EXPECT_EQ(store.GetCapacity(), kDefaultSize + fitting * 344 + 262144);
    EXPECT_EQ(ListOf(store, ACL_LIST_APP).size(), fitting + 1);
    // The file has the 762 rules that were saved before growing, without the one added afterwards.
    EXPECT_EQ(ReadFileBytes(RuleFile()).size(), kDefaultSize + fitting * 344);
}

TEST_F(AclFileTest, SaveNeverLeavesTheRuleFileMissingOrHalfWritten) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    AppRuleRecord rule = AppRule("C:\\kept.exe");
    ASSERT_EQ(store.AddRecord(&rule, ACL_LIST_APP), ACL_OK);
    // Read after the add but before any save, so these bytes do not contain the new rule yet.
    const std::vector<BYTE> before = ReadFileBytes(RuleFile());

    // The temporary file cannot be made.
    ASSERT_TRUE(CreateDirectoryA(folder.File("QYACL.tmp").c_str(), nullptr));
    // A folder of that name stands in the way of the temporary file, so the save fails before it
    // comes near the rule file.
    EXPECT_EQ(store.Save(), ACL_CREATE_FAILED);
    EXPECT_EQ(ReadFileBytes(RuleFile()), before);
    RemoveDirectoryA(folder.File("QYACL.tmp").c_str());

    // The rule file cannot be replaced while someone holds it without sharing.
    HANDLE held = CreateFileA(RuleFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The other handle shares reading only, so the finished temporary file cannot take the rule
    // file's place. It must then be removed, and the old bytes must still be there.
    EXPECT_EQ(store.Save(), ACL_SAVE_FAILED);
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(RuleFile()), before);
    EXPECT_FALSE(folder.Exists("QYACL.tmp"));

    EXPECT_EQ(store.Save(), ACL_OK);
    // The failed saves have lost nothing in memory: the rule reaches the file now and makes it 344
    // bytes longer.
    EXPECT_EQ(ReadFileBytes(RuleFile()).size(), before.size() + 344);
}

TEST_F(AclFileTest, WriteHeaderBytesWritesTheFileInPlace) {
    const BYTE options[kAclOptionsLength] = {0, 0, 1, 0, 1, 1, 2, 10, 0};
    // The store learns its folder from LoadFrom, so before that there is no file to write to and
    // the answer is 0.
    EXPECT_EQ(store.WriteHeaderBytes(kAclOptionsOffset, options, sizeof options), 0) << "no folder yet";
    ASSERT_EQ(LoadDefault(), ACL_OK);
    EXPECT_EQ(store.WriteHeaderBytes(kAclOptionsOffset, options, sizeof options), 1);
    // The bytes must fit into the header as a whole: 1230 lies inside it, but at least nine bytes
    // from there run past 1236.
    EXPECT_EQ(store.WriteHeaderBytes(1230, options, sizeof options), 0) << "past the header";
    const std::vector<BYTE> file = ReadFileBytes(RuleFile());
    ASSERT_EQ(file.size(), kDefaultSize);
    EXPECT_EQ(memcmp(file.data() + kAclOptionsOffset, options, sizeof options), 0);
    DeleteFileA(RuleFile().c_str());
    // A missing file is not created by this call, since a few header bytes alone would be no rule
    // file.
    EXPECT_EQ(store.WriteHeaderBytes(kAclWorkModeOffset, options, 1), 0) << "file missing";
}

TEST_F(AclFileTest, TheResolverNeverWritesIntoAReplacedMemory) {
    ASSERT_EQ(LoadDefault(), ACL_OK);
    BannedSiteRecord site = Site("localhost");
    ASSERT_EQ(store.AddRecord(&site, ACL_LIST_SITE), ACL_OK);
    ASSERT_EQ(store.Save(), ACL_OK);
    std::vector<BannedSiteName> sites;
    DWORD generation = 0;
    // The resolver works on copies and keeps the generation with them, because looking up a name
    // can outlast the memory the names came from.
    ASSERT_TRUE(store.CopyBannedSites(sites, generation));
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_STREQ(sites[0].text, "localhost");

    // The second load replaces the memory, so the copied record pointers belong to an old
    // generation.
    ASSERT_EQ(LoadDefault(), ACL_OK);
    BannedSiteRecord* live = reinterpret_cast<BannedSiteRecord*>(store.FindRecord(1, ACL_LIST_SITE));
    ASSERT_NE(live, nullptr);
    // The new view may even lie at the old address, so the pointer alone could not tell them
    // apart. The generation does, and the address stays 0.
    store.StoreResolvedAddress(generation, sites[0].record, 0x7F000001);
    EXPECT_EQ(live->address, 0u);

    ASSERT_TRUE(store.CopyBannedSites(sites, generation));
    store.StoreResolvedAddress(generation, sites[0].record, 0x7F000001);
    EXPECT_EQ(live->address, 0x7F000001u);
}

} // namespace
