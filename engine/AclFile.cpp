#include "AclFile.h"

#include "FileReplace.h"
#include "Utility.h"

#include <mbstring.h>

#include <algorithm>
#include <cstring>
#include <string>

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be local to this source file.
const char kRuleMemoryName[] = "OSTREVANE_MEMORY_ACL_FILE";

namespace {

const char kRuleFileName[] = "QYACL.cfg";
const char kRuleTempName[] = "QYACL.tmp";

const int kLockWaitSteps = 50;
const DWORD kLockWaitStepMs = 100;
// The records of lists 0 to 5.
const DWORD kSmallestRecordSize = 20;

struct ErrorText {
    int code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {ACL_OK, "Successfully!"},
    {ACL_FILE_NOT_FOUND, "Can't find file"},
    {ACL_ALREADY_EXISTS, "The file already exists."},
    {ACL_FILE_LOCKED, "The file is locked."},
    {ACL_CREATE_FAILED, "Fail to create file."},
    {ACL_OPEN_FAILED, "Fail to open file."},
    {ACL_BAD_SIGNATURE, "The file signature is unavailable."},
    {ACL_READ_FAILED, "Fail to read file."},
    {ACL_SAVE_FAILED, "Fail to save file."},
    {ACL_ADD_FAILED, "Fail to add record."},
    {ACL_STATUS_FAILED, "Fail to get file status."},
    {ACL_READ_ONLY, "File is only read."},
    {ACL_HEADER_SAVE_FAILED, "Fail to save file head."},
    {ACL_RECORD_NOT_FOUND, "Can't find record."},
    {ACL_BAD_PARAMETER, "Unavailable parameter."},
    {ACL_BAD_VERSION, "The file version is unavailable."},
};
const char kUnknownError[] = "Unknown error.";

// The record format has room for 32 bits per link, so a view, and a handle passed this way, must
// be representable in 32 bits; higher bits are dropped here without notice.
DWORD ToAddress(const void* p) {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p));
}

BYTE* FromAddress(DWORD address) {
    return reinterpret_cast<BYTE*>(static_cast<uintptr_t>(address));
}

// Works for a record of any list, because all of them begin with next and number. The address must
// already be relocated and not 0: a file offset has to be added to m_view first.
AclRecordLink* LinkAt(DWORD address) {
    return reinterpret_cast<AclRecordLink*>(FromAddress(address));
}

// List 1 is excluded besides numbers out of range, so AddRecord and DeleteRecord refuse it and its
// record stays as loaded.
bool IsChangeableList(int list) {
    return list >= 0 && list < ACL_LIST_COUNT && list != ACL_LIST_FILTER1;
}

// A record's text field as a terminated copy: the field need not hold a terminator.
std::string FieldText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Two paths of the same length, compared without regard to letter case (multi-byte
// aware). Up to the first byte outside ASCII every byte is a character of its own, so
// the plain ASCII comparison decides there; the rest goes to the multi-byte comparison.
bool SamePathIgnoringCase(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if ((a[i] & 0x80) || (b[i] & 0x80))
            return _mbsnbicmp(reinterpret_cast<const unsigned char*>(a + i),
                              reinterpret_cast<const unsigned char*>(b + i), length - i) == 0;
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

void ClearLockWords(AclFileHeader& header) {
    header.writerFlag = 0;
    header.readerCount = 0;
}

// Waits at most five seconds while the word is not 0; true when it became 0.
bool WaitForZero(volatile WORD& word) {
    for (int step = 0; word != 0 && step < kLockWaitSteps; ++step) Sleep(kLockWaitStepMs);
    return word == 0;
}

// The reference points into the vector's buffer, so the image must not be resized while it is in
// use. The offset is not checked against the size.
template <class Record>
Record& RecordAt(std::vector<BYTE>& image, DWORD offset) {
    return *reinterpret_cast<Record*>(image.data() + offset);
}

struct DefaultSchedule {
    BYTE days;
    DWORD start;
    DWORD end;
};

// Bit 1 is Sunday and bit 7 Saturday, bit 0 is unused: 0xFE sets bits 1 to 7, 0x7C bits 2 to 6
// (Monday to Friday), and 0x82 bits 1 and 7.
const BYTE kEveryDay = 0xFE;
const BYTE kWeekdays = 0x7C;
const BYTE kWeekend = 0x82;

// Times are seconds of the day: 32400 is 09:00 and 64800 is 18:00. The third row has its start
// after its end. A new row also needs the 7 in BuildDefaultRuleImage and kDefaultRuleFileSize
// changed.
const DefaultSchedule kDefaultSchedules[] = {
    {kEveryDay, 0, 0},         {kWeekdays, 32400, 64800}, {kWeekdays, 64800, 32400},
    {kWeekend, 0, 0},          {kEveryDay, 3600, 28800},  {kEveryDay, 61200, 82800},
    {kWeekdays, 43200, 46800},
};

const char kHomePage[] = "http://www.tessarine.com/";
const char kWebHost[] = "http://www.tessarine.com/command/";

// Sets only the fields that differ from 0, so it relies on a zeroed header; lock words, mustBeZero
// and list heads keep their zeros. The command file name it composes ends in
// "command_English_3_0_0.txt".
void FillDefaultHeader(AclFileHeader& header) {
    strcpy(header.signature, kAclSignature);
    header.headerLength = kAclHeaderSize;
    header.version = kAclFormatVersion;
    header.filterByte75 = 1;
    header.filterByte76 = 1;
    header.logConnections = 1;
    header.startWithWindows = 1;
    header.soundAlert = 1;
    header.windowAlert = 1;
    header.welcome = 1;
    header.filterByte82 = 1;
    header.workMode = 1;
    header.logSizeLimit = 5;
    header.filterByte88 = 1;
    header.filterByte89 = 2;
    header.siteFiltering = 1;
    header.defaultSiteAccess = ACCESS_PASS;
    const BYTE filterBytes92[4] = {3, 2, 3, 2};
    memcpy(header.filterBytes92, filterBytes92, sizeof filterBytes92);
    strcpy(header.homePage, kHomePage);
    snprintf(header.commandFile, sizeof header.commandFile, "%scommand_%s_%u_%u_%u.txt", kWebHost, "English",
             3u, 0u, 0u);
}

// A view of size bytes of the memory called name. Another holder may keep an older,
// smaller memory of that name alive: then the name gives that one, and its view of the
// full size cannot be mapped or shows the shortfall; mapping is then its handle.
struct NamedMemory {
    HANDLE mapping = nullptr;
    BYTE* view = nullptr;
};

NamedMemory MapNamedMemory(const char* name, DWORD size) {
    NamedMemory memory;
    memory.mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, GetOpenSecurityAttributes(), PAGE_READWRITE, 0, size, name);
    if (!memory.mapping) return memory;
    // A new memory starts zeroed and untouched; only one that another holder kept alive
    // may hold an older image, and is cleared.
    const bool reused = GetLastError() == ERROR_ALREADY_EXISTS;
    void* view = MapViewOfFile(memory.mapping, FILE_MAP_WRITE, 0, 0, size);
    MEMORY_BASIC_INFORMATION info = {};
    if (view && (VirtualQuery(view, &info, sizeof info) != sizeof info || info.RegionSize < size)) {
        UnmapViewOfFile(view);
        view = nullptr;
    }
    if (!view) {
        if (!reused) {
            CloseHandle(memory.mapping);
            memory.mapping = nullptr;
        }
        return memory;
    }
    if (reused) memset(view, 0, size);
    memory.view = static_cast<BYTE*>(view);
    return memory;
}

// The cause is tested first because the size means nothing when the query failed. A size that
// passes fits a DWORD and covers a full header, which LoadFrom and ReadIntoMemory depend on.
int CheckFileSize(ULONGLONG size, int cause) {
    if (cause != CFileException::none) return ACL_STATUS_FAILED;
    if (size < kAclHeaderSize) return ACL_BAD_SIGNATURE;
    // A file this large cannot be held with its growth room in one 32-bit view.
    if (size > 0x7FFFFFFFull - kRuleMemoryGrowth) return ACL_NO_MEMORY;
    return ACL_OK;
}

} // namespace

// The head table starts with list 1, so list 1 maps to slot 0, list 5 to slot 4, list 0 to slot 5,
// and lists 6 to 9 to themselves. Indexing lists[] directly with a list number would hit the wrong
// chain for 0 to 5.
int AclHeadSlot(int list) {
    if (list == ACL_LIST_SCHEDULE) return 5;
    if (list >= 1 && list <= 5) return list - 1;
    return list;
}

// The size is the only thing that tells how far a record reaches, since records carry no length or
// type. Loading, adding and saving all use it, so a change here changes the file format.
size_t AclRecordSize(int list) {
    switch (list) {
    case ACL_LIST_APP: return sizeof(AppRuleRecord);
    case ACL_LIST_SITE:
    case ACL_LIST_FILTER8: return sizeof(BannedSiteRecord);
    case ACL_LIST_FILTER9: return 68;
    default: return list >= 0 && list < ACL_LIST_COUNT ? 20 : 0;
    }
}

// Offsets run without gaps: the header ends at 1236, seven schedules of 20 bytes end at 1376, the
// list 1 record at 1396 and the address range at 1416, which is exactly kDefaultRuleFileSize.
std::vector<BYTE> BuildDefaultRuleImage() {
    std::vector<BYTE> image(kDefaultRuleFileSize, 0);
    AclFileHeader& header = RecordAt<AclFileHeader>(image, 0);
    FillDefaultHeader(header);

    DWORD offset = kAclHeaderSize;
    AclListHead& schedules = header.lists[AclHeadSlot(ACL_LIST_SCHEDULE)];
    schedules.head = offset;
    DWORD number = 1;
    for (const DefaultSchedule& s : kDefaultSchedules) {
        ScheduleRecord& record = RecordAt<ScheduleRecord>(image, offset);
        offset += sizeof(ScheduleRecord);
        // Each schedule links to the offset just behind it, the first to 1256; the seventh gets 0
        // and ends the chain.
        record.next = number < 7 ? offset : 0;
        record.number = number;
        record.startSecond = s.start;
        record.endSecond = s.end;
        record.dayMask = s.days;
        record.mark = number == 1 ? 1 : 0;
        ++number;
        ++schedules.count;
    }

    AclListHead& listOne = header.lists[AclHeadSlot(ACL_LIST_FILTER1)];
    listOne = {offset, 1};
    FilterOneRecord& one = RecordAt<FilterOneRecord>(image, offset);
    one.number = 1;
    one.flag = 1;
    offset += sizeof(FilterOneRecord);

    AclListHead& ranges = header.lists[AclHeadSlot(ACL_LIST_ADDRESS)];
    ranges = {offset, 1};
    AddressRangeRecord& range = RecordAt<AddressRangeRecord>(image, offset);
    range.number = 1;
    // Both bounds are in host byte order and span 65536 addresses.
    range.firstAddress = 0xC0A80000;
    range.lastAddress = 0xC0A8FFFF;
    return image;
}

CAclFile::CAclFile() = default;

CAclFile::~CAclFile() {
    // Every process runs this at its end: a second start, "-install", a start that
    // failed early. Only the one that switched filtering on may switch it off.
    if (m_filteringSwitchedOn) SetDriverFiltering(0);
    // The wait reads the header in the mapped view, so it has to come before UnmapRuleMemory
    // clears m_header.
    WaitForReaders();
    CloseFile();
    UnmapRuleMemory();
}

// The codes from ACL_NO_MEMORY to ACL_NO_ENTRY_POINT have no entry in the table and come out as
// "Unknown error."
const char* CAclFile::GetErrorText(int code) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) return entry.text;
    }
    return kUnknownError;
}

CString CAclFile::RulePath() const {
    return m_folder + kRuleFileName;
}

CString CAclFile::TempPath() const {
    return m_folder + kRuleTempName;
}

int CAclFile::Load(HMODULE module) {
    return LoadFrom(GetModuleFolder(module));
}

// Failing to open the file or finding a bad size leaves the old memory in place. From
// CreateRuleMemory on the old memory is gone whatever the outcome, with all unsaved changes and
// every record pointer taken from it.
int CAclFile::LoadFrom(const CString& folder) {
    m_folder = folder;
    if (!m_file.IsOpen()) {
        const int opened = OpenOrCreate();
        if (opened != ACL_OK) return opened;
    }
    if (!m_file.IsOpen()) return ACL_STATUS_FAILED;
    const ULONGLONG size = m_file.GetLength();
    const int sizeResult = CheckFileSize(size, m_file.GetLastCause());
    const DWORD fileSize = static_cast<DWORD>(size);
    // A failed load keeps no file open, so the option pages can still write to it.
    if (sizeResult != ACL_OK || !CreateRuleMemory(kRuleMemoryName, fileSize + kRuleMemoryGrowth)) {
        CloseFile();
        return sizeResult != ACL_OK ? sizeResult : ACL_NO_MEMORY;
    }
    // New records go right behind the loaded image. The growth of 0x40000 bytes has room for 762
    // application rules of 344 bytes before AllocRecord has to save and reload.
    m_nextFree = m_view + fileSize;
    m_end = m_view + m_capacity;

    const int loaded = ReadIntoMemory(size);
    CloseFile();
    if (loaded != ACL_OK) {
        // Nobody may work on a half-loaded memory; the file itself is left as it is.
        UnmapRuleMemory();
        return loaded;
    }
    // Publishing needs the header set by RelocateLists, and resuming comes last so that the filter
    // runs only with rules it has been given. Without an entry point the load reports an error,
    // yet the memory stays mapped and usable here.
    if (!PublishRuleMemory(m_mapping)) return ACL_NO_ENTRY_POINT;
    ResumeFilter();
    return ACL_OK;
}

int CAclFile::ReadIntoMemory(ULONGLONG size) {
    m_file.SeekToBegin();
    ULONGLONG done = 0;
    // The file's size fits a read: the memory's size had to fit its 32 bits.
    while (done < size) {
        const UINT read = m_file.Read(m_view + done, static_cast<UINT>(size - done));
        if (read == 0) return ACL_READ_FAILED;
        done += read;
    }

    AclFileHeader& header = *reinterpret_cast<AclFileHeader*>(m_view);
    if (FieldText(header.signature, sizeof header.signature) != kAclSignature) return ACL_BAD_SIGNATURE;
    if (header.version != kAclFormatVersion || header.mustBeZero != 0) return ACL_BAD_VERSION;
    // A saved file can carry the flags of a writer or readers that are long gone.
    ClearLockWords(header);
    return RelocateLists(static_cast<DWORD>(size));
}

int CAclFile::RelocateLists(DWORD size) {
    AclFileHeader& header = *reinterpret_cast<AclFileHeader*>(m_view);
    // Every record is checked against the header and all other records; a memory that
    // fails is let go. Each link is rewritten once its record has passed: a link read
    // after it was rewritten lies in a record that shares bytes with one met before, so
    // the answer is that of shared records whatever the order of the lists.
    RecordExtents records;
    records.room = size - kAclHeaderSize;
    // Room for as many records as the counts claim, never for more than the file can hold.
    size_t claimed = 0;
    for (const AclListHead& list : header.lists) claimed += std::min<size_t>(list.count, records.room);
    records.extents.reserve(std::min<size_t>(claimed, records.room / kSmallestRecordSize));
    for (int list = 0; list < ACL_LIST_COUNT; ++list) {
        const int result =
            CheckAndRelocateList(header.lists[AclHeadSlot(list)].head, AclRecordSize(list), size, records);
        if (result != ACL_OK) return result;
    }
    if (Overlap(records)) return ACL_BAD_SIGNATURE;
    std::lock_guard<std::mutex> lock(m_memoryLock);
    m_header = &header;
    ++m_generation;
    return ACL_OK;
}

int CAclFile::CheckAndRelocateList(DWORD& head, size_t recordSize, DWORD size, RecordExtents& records) {
    for (DWORD* link = &head; *link != 0; link = &LinkAt(*link)->next) {
        const DWORD offset = *link;
        // Walking in the same order, records that share bytes would have been found first.
        if (offset >= size || size - offset < recordSize) return Overlap(records) ? ACL_BAD_SIGNATURE : ACL_READ_FAILED;
        if (offset < kAclHeaderSize) return ACL_BAD_SIGNATURE;
        // Records that need more room than the file has behind its header share bytes: so
        // a chain that comes back to a record ends here too.
        if (recordSize > records.room) return ACL_BAD_SIGNATURE;
        records.room -= static_cast<DWORD>(recordSize);
        records.extents.push_back({offset, static_cast<DWORD>(offset + recordSize)});
        *link = ToAddress(m_view + offset);
    }
    return ACL_OK;
}

bool CAclFile::Overlap(RecordExtents& records) {
    std::vector<RecordExtent>& extents = records.extents;
    // A saved file holds its records in order already.
    const auto byStart = [](const RecordExtent& a, const RecordExtent& b) { return a.begin < b.begin; };
    if (!std::is_sorted(extents.begin(), extents.end(), byStart)) std::sort(extents.begin(), extents.end(), byStart);
    for (size_t i = 1; i < extents.size(); ++i) {
        if (extents[i].begin < extents[i - 1].end) return true;
    }
    return false;
}

// Rewrites the link first and then follows it, so the next step already goes through a real
// address. A link of 0 stays 0 and ends the walk. Running this twice on a list would add m_view
// twice.
void CAclFile::RelocateList(DWORD& head) {
    for (DWORD* link = &head; *link != 0; link = &LinkAt(*link)->next) *link = ToAddress(m_view + *link);
}

int CAclFile::OpenOrCreate() {
    const CString path = RulePath();
    // Until a pending copy is finished the rule file may be half old, half new.
    if (!FinishInterruptedReplace(TempPath(), path)) return ACL_OPEN_FAILED;
    if (!CFile::Exists(path)) {
        const int created = CreateDefault(path);
        if (created != ACL_OK) return created;
    }
    if (!m_file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite)) return ACL_OPEN_FAILED;
    return ACL_OK;
}

int CAclFile::CreateDefault(const CString& path) {
    // Through the temporary file as every save: a first start that dies here leaves no
    // empty rule file that every later start would refuse.
    const std::vector<BYTE> image = BuildDefaultRuleImage();
    const CString tempPath = GetFolderOfPath(path) + kRuleTempName;
    if (!WriteWholeFile(tempPath, image.data(), static_cast<DWORD>(image.size()))) return ACL_CREATE_FAILED;
    return ReplaceFromTemporary(tempPath, path) == ReplaceResult::Replaced ? ACL_OK : ACL_CREATE_FAILED;
}

int CAclFile::Save() {
    if (!m_header) return ACL_SAVE_FAILED;
    // Kept from save to save: the image is built in memory that is already at hand.
    std::vector<BYTE>& image = m_fileImage;
    const int built = BuildFileImage(image);
    if (built != ACL_OK) return built;
    // A copy still pending from an earlier save holds the only whole rule file: it is
    // finished before the temporary file is written again.
    if (!FinishInterruptedReplace(TempPath(), RulePath())) return ACL_SAVE_FAILED;
    // The whole file in one write, then one step from the old file to the new.
    if (!WriteWholeFile(TempPath(), image.data(), static_cast<DWORD>(image.size()))) return ACL_CREATE_FAILED;
    return ReplaceFromTemporary(TempPath(), RulePath()) == ReplaceResult::Replaced ? ACL_OK : ACL_SAVE_FAILED;
}

// Only linked records are counted and copied, so a save also drops the bytes of deleted records.
// The first pass finds the size, the second fills it; both must visit the same chains with the
// same record sizes.
int CAclFile::BuildFileImage(std::vector<BYTE>& image) const {
    // Lists follow the header in the order of their numbers.
    size_t size = kAclHeaderSize;
    for (int list = 0; list < ACL_LIST_COUNT; ++list) {
        const int slot = AclHeadSlot(list);
        for (DWORD address = m_header->lists[slot].head; address != 0; address = LinkAt(address)->next) {
            size += AclRecordSize(list);
            if (size > 0x7FFFFFFFu) return ACL_SAVE_FAILED;
        }
    }
    // Bytes of the previous save may remain after the resize, but the header and the records cover
    // the whole image, so none of them survives.
    image.resize(size);
    AclFileHeader header = *m_header;
    // The lock words belong to the live memory, never to a stored file.
    ClearLockWords(header);
    size_t at = kAclHeaderSize;
    for (int list = 0; list < ACL_LIST_COUNT; ++list) {
        const int slot = AclHeadSlot(list);
        header.lists[slot].head = m_header->lists[slot].head != 0 ? static_cast<DWORD>(at) : 0;
        at = CopyList(image, at, m_header->lists[slot].head, AclRecordSize(list));
    }
    memcpy(image.data(), &header, sizeof header);
    return ACL_OK;
}

// Records land next to each other, so the end of one is the offset of its successor: the first
// schedule goes to 1236 and its link becomes 1256. The link is corrected in the copy, never in the
// live record.
size_t CAclFile::CopyList(std::vector<BYTE>& image, size_t at, DWORD first, size_t recordSize) const {
    for (DWORD address = first; address != 0; address = LinkAt(address)->next) {
        memcpy(image.data() + at, FromAddress(address), recordSize);
        AclRecordLink* written = reinterpret_cast<AclRecordLink*>(image.data() + at);
        at += recordSize;
        written->next = written->next != 0 ? static_cast<DWORD>(at) : 0;
    }
    return at;
}

bool CAclFile::CreateRuleMemory(const char* name, DWORD size) {
    PauseFilter();
    WaitForReaders();
    UnmapRuleMemory();
    const NamedMemory memory = MapNamedMemory(name, size);
    if (!memory.view) {
        if (memory.mapping) CloseHandle(memory.mapping);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_memoryLock);
    m_mapping = memory.mapping;
    m_view = memory.view;
    m_capacity = size;
    return true;
}

int CAclFile::GrowRuleMemory() {
    const int saved = Save();
    if (saved != ACL_OK) return saved;
    // The saved image is what the larger memory starts with: the linked records, links
    // as file offsets.
    const std::vector<BYTE>& image = m_fileImage;
    const DWORD size = static_cast<DWORD>(image.size());
    if (CheckFileSize(size, CFileException::none) != ACL_OK) return ACL_ADD_FAILED;

    // The writer flag is held, so no reader is in the memory; the old view stays mapped
    // until the new memory is in place, but its name goes with its handle.
    PauseFilter();
    if (m_mapping) CloseHandle(m_mapping);
    m_mapping = nullptr;
    const NamedMemory memory = MapNamedMemory(kRuleMemoryName, size + kRuleMemoryGrowth);
    if (!memory.view) {
        // While the filter side holds the old memory the name gives it back, and the
        // store keeps that handle to hand on.
        m_mapping = memory.mapping;
        ResumeFilter();
        return ACL_ADD_FAILED;
    }
    memcpy(memory.view, image.data(), size);
    SwitchToMemory(memory.mapping, memory.view, size + kRuleMemoryGrowth, size);
    PublishRuleMemory(m_mapping);
    ResumeFilter();
    return ACL_OK;
}

void CAclFile::SwitchToMemory(HANDLE mapping, BYTE* view, DWORD capacity, DWORD used) {
    UnmapRuleMemory();
    {
        std::lock_guard<std::mutex> lock(m_memoryLock);
        m_mapping = mapping;
        m_view = view;
        m_capacity = capacity;
    }
    m_nextFree = m_view + used;
    m_end = m_view + m_capacity;
    for (int list = 0; list < ACL_LIST_COUNT; ++list)
        RelocateList(reinterpret_cast<AclFileHeader*>(m_view)->lists[AclHeadSlot(list)].head);
    std::lock_guard<std::mutex> lock(m_memoryLock);
    m_header = reinterpret_cast<AclFileHeader*>(m_view);
    ++m_generation;
}

void CAclFile::UnmapRuleMemory() {
    std::lock_guard<std::mutex> lock(m_memoryLock);
    // After a growth that lost its handle the old memory has a view and no handle.
    if (m_view) UnmapViewOfFile(m_view);
    if (m_mapping) CloseHandle(m_mapping);
    m_view = nullptr;
    m_mapping = nullptr;
    m_header = nullptr;
    m_nextFree = nullptr;
    m_end = nullptr;
    m_capacity = 0;
}

void CAclFile::CloseFile() {
    if (m_file.IsOpen()) m_file.Close();
}

int CAclFile::AddRecord(const void* record, int list, DWORD* number) {
    if (!record) return ACL_BAD_PARAMETER;
    if ((list == ACL_LIST_APP || list == ACL_LIST_SITE) && FindByName(record, list) >= 0) return ACL_ALREADY_EXISTS;
    if (!IsChangeableList(list)) return ACL_BAD_PARAMETER;
    BYTE* copy = nullptr;
    const int allocated = AllocRecord(record, AclRecordSize(list), copy);
    if (allocated != ACL_OK) return allocated;
    const int result = LinkRecord(copy, m_header->lists[AclHeadSlot(list)]);
    if (result == ACL_OK && number) *number = reinterpret_cast<const AclRecordLink*>(copy)->number;
    return result;
}

int CAclFile::AllocRecord(const void* record, size_t size, BYTE*& copy) {
    copy = nullptr;
    if (!BeginWrite()) return ACL_NO_COPY;
    if (m_nextFree + size > m_end) {
        // A new memory: every record address taken before is void now.
        const int grown = GrowRuleMemory();
        if (grown != ACL_OK) {
            EndWrite();
            return grown;
        }
    }
    copy = m_nextFree;
    memcpy(copy, record, size);
    m_nextFree += size;
    EndWrite();
    return ACL_OK;
}

// Appends at the end, so chain order is the order of adding. The number is the last record's plus
// one: after 1, 2, 3 the next is 4, and if 3 is deleted first, the next record gets 3 again. The
// caller's next and number are overwritten.
int CAclFile::LinkRecord(BYTE* record, AclListHead& list) {
    if (!record) return ACL_NO_COPY;
    std::lock_guard<std::mutex> lock(m_memoryLock);
    if (!BeginWrite()) return ACL_NO_WRITER;
    AclRecordLink* added = reinterpret_cast<AclRecordLink*>(record);
    added->next = 0;
    if (list.head == 0) {
        added->number = 1;
        list.head = ToAddress(record);
    } else {
        AclRecordLink* last = LinkAt(list.head);
        while (last->next != 0) last = LinkAt(last->next);
        added->number = last->number + 1;
        last->next = ToAddress(record);
    }
    ++list.count;
    EndWrite();
    return ACL_OK;
}

int CAclFile::DeleteRecord(DWORD number, int list) {
    if (!IsChangeableList(list)) return ACL_BAD_PARAMETER;
    if (!m_header) return ACL_NO_WRITER;
    return UnlinkRecord(m_header->lists[AclHeadSlot(list)], number);
}

// Walks with a pointer to the link rather than to the record, so removing the first record changes
// the list head by the same assignment. The removed record's bytes stay in the memory, unlinked,
// and the remaining numbers do not change.
int CAclFile::UnlinkRecord(AclListHead& list, DWORD number) {
    std::lock_guard<std::mutex> lock(m_memoryLock);
    if (!BeginWrite()) return ACL_NO_WRITER;
    for (DWORD* link = &list.head; *link != 0; link = &LinkAt(*link)->next) {
        AclRecordLink* record = LinkAt(*link);
        if (record->number == number) {
            *link = record->next;
            --list.count;
            EndWrite();
            return ACL_OK;
        }
    }
    EndWrite();
    return ACL_RECORD_NOT_FOUND;
}

BYTE* CAclFile::FindRecord(DWORD number, int list) const {
    if (!m_header || list < 0 || list >= ACL_LIST_COUNT) return nullptr;
    const DWORD first = m_header->lists[AclHeadSlot(list)].head;
    // The number is ignored for list 1: its first record is returned, or null when the list is
    // empty.
    if (list == ACL_LIST_FILTER1) return FromAddress(first);
    return FindInList(first, number);
}

BYTE* CAclFile::FindInList(DWORD first, DWORD number) const {
    for (DWORD address = first; address != 0; address = LinkAt(address)->next) {
        if (LinkAt(address)->number == number) return FromAddress(address);
    }
    return nullptr;
}

// Returns the position in the chain counted from 0, not the record's number, or -1 for no match.
// Lengths are compared first, bounded by the field size, so a text filling its whole field works
// without a terminator. Paths match regardless of case, site texts only byte for byte.
int CAclFile::FindByName(const void* record, int list) const {
    if (!record || !m_header || (list != ACL_LIST_APP && list != ACL_LIST_SITE)) return -1;
    const size_t textSize = list == ACL_LIST_APP ? kAppPathSize : kSiteTextSize;
    const size_t textOffset = sizeof(AclRecordLink);
    const char* key = static_cast<const char*>(record) + textOffset;
    const size_t keyLength = strnlen(key, textSize);
    int index = 0;
    for (DWORD address = m_header->lists[AclHeadSlot(list)].head; address != 0;
         address = LinkAt(address)->next, ++index) {
        const char* text = reinterpret_cast<const char*>(FromAddress(address) + textOffset);
        if (strnlen(text, textSize) != keyLength) continue;
        if (memcmp(text, key, keyLength) == 0 || (list == ACL_LIST_APP && SamePathIgnoringCase(text, key, keyLength)))
            return index;
    }
    return -1;
}

int CAclFile::WriteHeaderBytes(size_t offset, const void* source, size_t length) {
    if (m_folder.IsEmpty() || m_file.IsOpen() || !source || offset + length > kAclHeaderSize) return 0;
    const CString path = RulePath();
    // Bytes written into a file that a pending copy is to replace would be lost.
    if (!FinishInterruptedReplace(TempPath(), path) || !CFile::Exists(path)) return 0;
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::typeBinary | CFile::shareExclusive)) return 0;
    const bool written = file.Seek(static_cast<LONGLONG>(offset), CFile::begin) >= 0 &&
                         file.Write(source, static_cast<UINT>(length));
    file.Close();
    return written ? 1 : 0;
}

// The flag goes up before the wait for readers, so that readers who respect it cannot keep
// arriving. Each wait may last five seconds, after which the word is overridden. Every successful
// call needs an EndWrite, on failure paths as well.
int CAclFile::BeginWrite() {
    if (!m_header) return 0;
    // Only this store writes; a flag still set after five seconds is held by nobody.
    WaitForZero(m_header->writerFlag);
    m_header->writerFlag = 1;
    WaitForZero(m_header->readerCount);
    m_header->readerCount = 0;
    return 1;
}

void CAclFile::EndWrite() {
    if (m_header) m_header->writerFlag = 0;
}

// Unlike BeginWrite it does not wait for another writer and it lowers the flag itself, so it only
// drains readers and gives no right to write afterwards.
void CAclFile::WaitForReaders() {
    if (!m_header) return;
    m_header->writerFlag = 1;
    WaitForZero(m_header->readerCount);
    m_header->readerCount = 0;
    m_header->writerFlag = 0;
}

void CAclFile::CallFilter(DWORD code, QyIoBlock& block) const {
    m_qyIoControl(code, &block);
}

// Pausing and resuming send the same code; byte0 is 1 here and 0 in ResumeFilter's zeroed block.
// Without an entry point neither touches the driver.
int CAclFile::PauseFilter() {
    if (!m_qyIoControl) return 0;
    QyIoBlock block{};
    block.byte0 = 1;
    CallFilter(QYIO_PAUSE_FILTER, block);
    SetDriverFiltering(0);
    return 1;
}

int CAclFile::ResumeFilter() {
    if (!m_qyIoControl) return 0;
    QyIoBlock block{};
    CallFilter(QYIO_PAUSE_FILTER, block);
    SetDriverFiltering(1);
    m_filteringSwitchedOn = true;
    return 1;
}

// The filter gets the mapping handle, the header's address in this program's view and the
// capacity. The links are addresses of that same view, so a reader that maps the memory elsewhere
// needs the header address to convert them.
int CAclFile::PublishRuleMemory(HANDLE mapping) {
    if (!m_qyIoControl) return 0;
    QyIoBlock block{};
    block.arg1 = ToAddress(mapping);
    block.arg2 = ToAddress(m_header);
    block.arg3 = m_capacity;
    CallFilter(QYIO_PUBLISH_RULES, block);
    return 1;
}

// On false the list is empty and generation is left as it was. The record addresses are valid only
// together with the generation returned, and both have to go back to StoreResolvedAddress.
bool CAclFile::CopyBannedSites(std::vector<BannedSiteName>& sites, DWORD& generation) const {
    std::lock_guard<std::mutex> lock(m_memoryLock);
    sites.clear();
    if (!m_header) return false;
    generation = m_generation;
    for (DWORD address = m_header->lists[AclHeadSlot(ACL_LIST_SITE)].head; address != 0;
         address = LinkAt(address)->next) {
        const BannedSiteRecord* record = reinterpret_cast<const BannedSiteRecord*>(FromAddress(address));
        BannedSiteName name{};
        name.record = address;
        memcpy(name.text, record->text, kSiteTextSize);
        name.text[kSiteTextSize] = '\0';
        sites.push_back(name);
    }
    return true;
}

void CAclFile::StoreResolvedAddress(DWORD generation, DWORD record, DWORD address) {
    std::lock_guard<std::mutex> lock(m_memoryLock);
    // A record deleted since the snapshot is harmless here: its bytes are not reused before the
    // next load, and a load raises the generation, so the address lands in an unlinked record.
    if (!m_header || generation != m_generation) return;
    reinterpret_cast<BannedSiteRecord*>(FromAddress(record))->address = address;
}
