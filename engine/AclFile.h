// The rule-file store: loads "QYACL.cfg" into the named rule memory that the filter side
// reads, hands that memory to the filter library, changes records in it under the
// header's lock words, and saves it back through "QYACL.tmp".
#pragma once

#include "AclFormat.h"
#include "FilterLink.h"
#include "../framework/File.h"
#include "../framework/String.h"

#include <mutex>
#include <vector>

enum AclResult : int {
    ACL_OK                 = 0,
    ACL_FILE_NOT_FOUND     = -1,
    ACL_ALREADY_EXISTS     = -2,
    ACL_FILE_LOCKED        = -3,
    ACL_CREATE_FAILED      = -4,
    ACL_OPEN_FAILED        = -5,
    ACL_BAD_SIGNATURE      = -6,
    ACL_READ_FAILED        = -7,
    ACL_SAVE_FAILED        = -8,
    ACL_ADD_FAILED         = -9,
    ACL_STATUS_FAILED      = -10,
    ACL_READ_ONLY          = -11,
    ACL_HEADER_SAVE_FAILED = -12,
    ACL_RECORD_NOT_FOUND   = -13,
    ACL_BAD_PARAMETER      = -20,
    ACL_BAD_VERSION        = -30,
    ACL_NO_MEMORY          = -40,
    ACL_NO_COPY            = -41,
    ACL_NO_WRITER          = -42,
    ACL_NO_ENTRY_POINT     = -43,
};

extern const char kRuleMemoryName[];

// One banned site as the resolver thread sees it: where the record lies in the memory
// that was current when the snapshot was taken, and a terminated copy of its text.
struct BannedSiteName {
    DWORD record;
    char text[kSiteTextSize + 1];
};

class CAclFile {
public:
    CAclFile();
    virtual ~CAclFile();
    CAclFile(const CAclFile&) = delete;
    CAclFile& operator=(const CAclFile&) = delete;

    void SetQyIoControl(QyIoControlProc entry) { m_qyIoControl = entry; }

    // Loads "QYACL.cfg" from the folder of the module's file (the program's for none).
    int Load(HMODULE module = nullptr);
    // Loads "QYACL.cfg" from folder (with a trailing backslash); creates the default
    // rule base there when it is missing.
    int LoadFrom(const CString& folder);
    int Save();

    // The store numbers the record; number, when given, receives the number it got.
    int AddRecord(const void* record, int list, DWORD* number = nullptr);
    int DeleteRecord(DWORD number, int list);
    BYTE* FindRecord(DWORD number, int list) const;
    int FindByName(const void* record, int list) const;
    int WriteHeaderBytes(size_t offset, const void* source, size_t length);
    static const char* GetErrorText(int code);

    int BeginWrite();
    void EndWrite();
    void WaitForReaders();
    int PauseFilter();
    int ResumeFilter();
    int PublishRuleMemory(HANDLE mapping);

    // True while a rule memory is loaded: only then is there a header to read or change.
    bool IsLoaded() const { return m_header != nullptr; }
    AclFileHeader* GetHeader() const { return m_header; }
    HANDLE GetMapping() const { return m_mapping; }
    BYTE* GetView() const { return m_view; }
    DWORD GetCapacity() const { return m_capacity; }
    const CString& GetFolder() const { return m_folder; }

    // For the banned-host resolver thread: list 7 in chain order, copied while the UI
    // thread cannot relink the list or replace the memory. False without a memory.
    bool CopyBannedSites(std::vector<BannedSiteName>& sites, DWORD& generation) const;
    // Stores a resolved address, unless the memory was replaced since the snapshot.
    void StoreResolvedAddress(DWORD generation, DWORD record, DWORD address);

private:
    int OpenOrCreate();
    int ReadIntoMemory(ULONGLONG size);
    int RelocateLists(DWORD size);
    int CreateDefault(const CString& path);
    // The file image of the linked records: links and heads as file offsets.
    int BuildFileImage(std::vector<BYTE>& image) const;
    // Copies a list's records in chain order to image at offset at; returns the end.
    size_t CopyList(std::vector<BYTE>& image, size_t at, DWORD first, size_t recordSize) const;
    bool CreateRuleMemory(const char* name, DWORD size);
    // Saves, then moves the rule base into a memory with room to grow; on failure the
    // store goes on with its old memory.
    int GrowRuleMemory();
    // Makes the new memory, which holds used bytes of a file image, the store's own.
    void SwitchToMemory(HANDLE mapping, BYTE* view, DWORD capacity, DWORD used);
    void UnmapRuleMemory();
    void CloseFile();
    // The bytes of the records met while a loaded file's lists are checked.
    struct RecordExtent {
        DWORD begin, end;
    };
    struct RecordExtents {
        std::vector<RecordExtent> extents;
        DWORD room = 0;  // bytes behind the header that no record has taken yet
    };
    // Checks a loaded list's records in chain order, turning each link into an address.
    int CheckAndRelocateList(DWORD& head, size_t recordSize, DWORD size, RecordExtents& records);
    // Whether two of the records share bytes.
    static bool Overlap(RecordExtents& records);
    void RelocateList(DWORD& head);
    int AllocRecord(const void* record, size_t size, BYTE*& copy);
    int LinkRecord(BYTE* record, AclListHead& list);
    int UnlinkRecord(AclListHead& list, DWORD number);
    BYTE* FindInList(DWORD first, DWORD number) const;
    void CallFilter(DWORD code, QyIoBlock& block) const;
    CString RulePath() const;
    CString TempPath() const;

    CFile m_file;
    BYTE* m_view = nullptr;
    AclFileHeader* m_header = nullptr;
    HANDLE m_mapping = nullptr;
    BYTE* m_nextFree = nullptr;
    DWORD m_capacity = 0;
    BYTE* m_end = nullptr;
    CString m_folder;
    QyIoControlProc m_qyIoControl = nullptr;
    // The last saved file image, its memory reused by the next save.
    std::vector<BYTE> m_fileImage;
    // Set once this store switched the driver's filtering on.
    bool m_filteringSwitchedOn = false;

    // Keeps the resolver thread off list 7 while the UI thread relinks it or replaces
    // the memory; the generation counts the memories mapped so far.
    mutable std::mutex m_memoryLock;
    DWORD m_generation = 0;
};

// The default rule base: the 1416-byte image of a first start, links as file offsets.
std::vector<BYTE> BuildDefaultRuleImage();
