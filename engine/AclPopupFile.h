// The pop-up stopper's exception store over "aclpus.dat": a header with the settings
// and the record count, then fixed-size records that are appended in order and marked
// deleted instead of removed; the start-up compaction drops the deleted ones.
#pragma once

#include "../framework/File.h"
#include "../framework/String.h"

#include <cstddef>

struct PopupAclHeader {
    char signature[16];     // "K4T POPUP ACL"
    DWORD zero16;
    BYTE one20;
    BYTE one21;
    char makerText[66];
    DWORD recordCount;      // serial number of the last added record
    BYTE reserved92[264];
    BYTE answerAndFilter;   // low nibble default answer, high nibble filtering on
    BYTE alertAndSound;     // low nibble alert window, high nibble sound
    BYTE reserved358[6];
};

struct PopupAclRecord {
    DWORD serial;
    DWORD offset;           // the record's own file offset
    char site[64];          // the key, case-sensitive
    char memo[64];
    BYTE access;            // low nibble AccessRight
    BYTE state;             // low nibble 0 live, 1 deleted
    BYTE reserved[2];
};

static_assert(sizeof(PopupAclHeader) == 364, "the exception file's header is 364 bytes");
static_assert(offsetof(PopupAclHeader, recordCount) == 88, "record count at 88");
static_assert(offsetof(PopupAclHeader, answerAndFilter) == 356, "answer and filter byte at 356");
static_assert(offsetof(PopupAclHeader, alertAndSound) == 357, "alert and sound byte at 357");
static_assert(sizeof(PopupAclRecord) == 140, "an exception record is 140 bytes");
static_assert(offsetof(PopupAclRecord, site) == 8, "site text at 8");
static_assert(offsetof(PopupAclRecord, memo) == 72, "memo at 72");
static_assert(offsetof(PopupAclRecord, access) == 136, "access at 136");
static_assert(offsetof(PopupAclRecord, state) == 137, "state at 137");

// Status codes; any other non-zero value is the file-error cause of a failed operation.
enum PopupAclStatus : int {
    POPUPACL_DONE          = 0,
    POPUPACL_NOT_OPEN      = 1,
    POPUPACL_SHORT_FILE    = 2,
    POPUPACL_COPY_FAILED   = 4,     // compaction: temporary file or replacement
    POPUPACL_DELETE_FAILED = 5,     // compaction: removing the temporary file
    POPUPACL_NO_MORE       = 6,
    POPUPACL_EXISTS        = 0x101,
    POPUPACL_NOT_FOUND     = 0x102, // also a deleted or incomplete record
    POPUPACL_IN_HEADER     = 0x201,
};

class CAclPopupFile : public CFile {
public:
    CAclPopupFile();
    virtual ~CAclPopupFile();

    int Open(const CString& path);
    int CreateHeader();
    int ReadHeader(PopupAclHeader& header);
    // The header as the file holds it, for a change that is written back: the buffer is
    // zeroed first, and a file shorter than the header gives POPUPACL_SHORT_FILE.
    int ReadFullHeader(PopupAclHeader& header);
    int WriteHeader(const PopupAclHeader& header);
    virtual int Flush();

    int AddRecord(PopupAclRecord& record);
    int DeleteRecord(DWORD offset);
    int FindRecord(const char* site, PopupAclRecord& record, BOOL& found);
    int ReadRecord(DWORD offset, PopupAclRecord& record, BOOL& found);
    int LookupUrl(const char* site, BOOL& isBlock);
    int FirstRecord(PopupAclRecord& record);
    int NextRecord(PopupAclRecord& record);

    int GetFilterFlag(DWORD& value);
    void SetFilterFlag(DWORD value);
    int GetDefaultAction();
    void SetDefaultAction(DWORD value);

    int Compact();

    const PopupAclHeader& GetHeaderCopy() const { return m_header; }

private:
    int OpenExisting(const CString& path);
    CString TempPath() const;
    int Cause() const;
    int ReadLiveRecord(PopupAclRecord& record, int noneLeft);
    void SetHeaderNibble(bool high, DWORD value);
    int CopyHeader(CFile& target, PopupAclHeader& header);
    int CopyLiveRecords(CFile& target, DWORD& kept);

    PopupAclHeader m_header;
    CString m_path;
};
