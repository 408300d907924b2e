#include "AclPopupFile.h"

#include "FileReplace.h"
#include "Utility.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const char kPopupSignature[] = "K4T POPUP ACL";
const char kMakerText[] = "Tessarine Pop-Up Stopper exceptions";
const char kTempFileName[] = "K4TPUSTmp.tmp";
const BYTE kNewFilterByte = 0x10;  // default answer 0, filtering on
const BYTE kNewAlertByte = 0x10;   // alert window off, sound on

const DWORD kHeaderSize = sizeof(PopupAclHeader);
const DWORD kRecordSize = sizeof(PopupAclRecord);
const UINT kRecordsPerBlock = 200;
const UINT kBlockSize = kRecordsPerBlock * kRecordSize;

const UINT kOpenFlags = CFile::modeReadWrite | CFile::typeBinary | CFile::shareDenyNone;

// The high nibble is ignored: 0x10 is live, 0x11 is deleted.
bool IsLive(const PopupAclRecord& record) {
    return (record.state & 0x0F) == 0;
}

// The length is bounded because a 64-character site fills the field and leaves no room for a
// terminator. The whole text has to match, not a prefix.
bool HasSite(const PopupAclRecord& record, const char* site) {
    return std::string(record.site, strnlen(record.site, sizeof record.site)) == site;
}

} // namespace

CAclPopupFile::CAclPopupFile() {
    memset(&m_header, 0, sizeof m_header);
}

CAclPopupFile::~CAclPopupFile() {
    if (IsOpen()) Close();
}

// Used once an operation has failed: a recorded cause of none would otherwise reach the caller as
// POPUPACL_DONE.
int CAclPopupFile::Cause() const {
    const int cause = GetLastCause();
    return cause != CFileException::none ? cause : CFileException::genericException;
}

CString CAclPopupFile::TempPath() const {
    // Beside the store's file, so that the replacement is one rename on one volume.
    return GetFolderOfPath(m_path) + kTempFileName;
}

int CAclPopupFile::Open(const CString& path) {
    if (IsOpen()) Close();
    m_path = path;
    // Until a pending copy is finished the file may be half old, half new.
    if (!FinishInterruptedReplace(TempPath(), path)) return CFileException::genericException;
    if (!CFile::Exists(path)) {
        if (!CFile::Open(path, kOpenFlags | CFile::modeCreate)) return Cause();
        const int created = CreateHeader();
        if (created != POPUPACL_DONE) return created;
        return ReadHeader(m_header);
    }
    return OpenExisting(path);
}

int CAclPopupFile::OpenExisting(const CString& path) {
    if (!CFile::Open(path, kOpenFlags)) return Cause();
    return ReadHeader(m_header);
}

int CAclPopupFile::CreateHeader() {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    PopupAclHeader header;
    // Zeroing gives a recordCount of 0, so the first added record gets serial 1.
    memset(&header, 0, sizeof header);
    // These copies are unchecked, so the texts must fit their fields with the terminator: the
    // signature takes 14 of 16 bytes, the maker text 36 of 66.
    strcpy(header.signature, kPopupSignature);
    header.one20 = 1;
    header.one21 = 1;
    strcpy(header.makerText, kMakerText);
    header.answerAndFilter = kNewFilterByte;
    header.alertAndSound = kNewAlertByte;
    const int written = WriteHeader(header);
    if (written != POPUPACL_DONE) return written;
    return Flush();
}

int CAclPopupFile::ReadHeader(PopupAclHeader& header) {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    if (Seek(0, begin) < 0) return Cause();
    Read(&header, kHeaderSize);
    const int cause = GetLastCause();
    // End of file counts as success, so a caller that needs defined values from a short file
    // clears its buffer first, as GetFilterFlag does.
    return cause == CFileException::endOfFile ? POPUPACL_DONE : cause;
}

int CAclPopupFile::ReadFullHeader(PopupAclHeader& header) {
    header = PopupAclHeader{};
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    if (Seek(0, begin) < 0) return Cause();
    const UINT read = Read(&header, kHeaderSize);
    const int cause = GetLastCause();
    if (cause != 0 && cause != CFileException::endOfFile) return cause;
    return read == kHeaderSize ? POPUPACL_DONE : POPUPACL_SHORT_FILE;
}

int CAclPopupFile::WriteHeader(const PopupAclHeader& header) {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    if (Seek(0, begin) < 0 || !Write(&header, kHeaderSize)) return Cause();
    // Changed only after the write succeeded, so a failed write leaves the cached header as it
    // was.
    m_header = header;
    return POPUPACL_DONE;
}

int CAclPopupFile::Flush() {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    return CFile::Flush() ? POPUPACL_DONE : Cause();
}

// Refuses a site that already has a live record; a deleted one does not block adding it again. On
// success the caller's record carries its new serial and offset.
int CAclPopupFile::AddRecord(PopupAclRecord& record) {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    const ULONGLONG length = SeekToEnd();
    if (length < kHeaderSize) return POPUPACL_SHORT_FILE;
    PopupAclRecord existing;
    BOOL found = FALSE;
    const int searched = FindRecord(record.site, existing, found);
    if (searched != POPUPACL_DONE && searched != POPUPACL_NOT_FOUND) return searched;
    if (found) return POPUPACL_EXISTS;

    // A record torn by an interrupted append is overwritten: records stay on their grid.
    const DWORD offset = static_cast<DWORD>(kHeaderSize + (length - kHeaderSize) / kRecordSize * kRecordSize);
    // Division rounds down to the grid: with a length of 694, (694 - 364) / 140 is 2, so the
    // record goes to 644 and covers the 50 torn bytes.
    record.offset = offset;
    record.serial = m_header.recordCount + 1;
    // The record is written before the count. If the process dies in between, scans still find the
    // record because they do not use the count.
    if (Seek(offset, begin) < 0 || !Write(&record, kRecordSize)) return Cause();

    PopupAclHeader header = m_header;
    header.recordCount = record.serial;
    if (Seek(0, begin) < 0 || !LockRange(0, kHeaderSize)) return Cause();
    const bool written = Write(&header, kHeaderSize);
    // The cause is taken before UnlockRange, which could replace it with its own result.
    const int cause = written ? POPUPACL_DONE : Cause();
    UnlockRange(0, kHeaderSize);
    if (written) m_header = header;
    return cause;
}

// The offset has to be the start of a record. Deleting a record twice gives POPUPACL_NOT_FOUND,
// since ReadRecord rejects marked ones. The header's count stays as it is until Compact.
int CAclPopupFile::DeleteRecord(DWORD offset) {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    if (offset < kHeaderSize) return POPUPACL_IN_HEADER;
    PopupAclRecord record;
    BOOL found = FALSE;
    const int read = ReadRecord(offset, record, found);
    if (read != POPUPACL_DONE) return read;
    if (!found) return POPUPACL_NOT_FOUND;
    // Only the low nibble changes: 0x30 becomes 0x31.
    record.state = static_cast<BYTE>((record.state & 0xF0) | 1);
    // The record goes back where it was read: its own offset field is file content,
    // and trusting it could write the mark over another record or the header.
    if (Seek(offset, begin) < 0 || !LockRange(offset, kRecordSize)) return Cause();
    const bool written = Write(&record, kRecordSize);
    const int cause = written ? POPUPACL_DONE : Cause();
    UnlockRange(offset, kRecordSize);
    if (!written) return cause;
    return Flush();
}

int CAclPopupFile::ReadRecord(DWORD offset, PopupAclRecord& record, BOOL& found) {
    found = FALSE;
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    memset(&record, 0, sizeof record);
    if (Seek(offset, begin) < 0) return Cause();
    const UINT read = Read(&record, kRecordSize);
    if (read == 0 && GetLastCause() != CFileException::endOfFile && GetLastCause() != CFileException::none)
        return GetLastCause();
    // The buffer may hold a partial or deleted record here, so callers rely on found and not on
    // its content.
    if (read < kRecordSize || !IsLive(record)) return POPUPACL_NOT_FOUND;
    found = TRUE;
    return POPUPACL_DONE;
}

// Returns the first live match in file order and leaves record untouched when there is none.
int CAclPopupFile::FindRecord(const char* site, PopupAclRecord& record, BOOL& found) {
    found = FALSE;
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    if (!site || Seek(kHeaderSize, begin) < 0) return site ? Cause() : POPUPACL_NOT_FOUND;
    std::vector<PopupAclRecord> block(kRecordsPerBlock);
    UINT read = 0;
    do {
        read = Read(block.data(), kBlockSize);
        if (read == 0 && GetLastCause() != CFileException::endOfFile) return Cause();
        // Integer division drops an incomplete record at the end of the file. A short block also
        // ends the outer loop; a file that ends exactly on a block boundary takes one more read,
        // which returns 0.
        for (UINT i = 0; i < read / kRecordSize; ++i) {
            if (IsLive(block[i]) && HasSite(block[i], site)) {
                record = block[i];
                found = TRUE;
                return POPUPACL_DONE;
            }
        }
    } while (read == kBlockSize);
    return POPUPACL_NOT_FOUND;
}

// isBlock is FALSE both for an allowed site and for one without a record; the status tells them
// apart.
int CAclPopupFile::LookupUrl(const char* site, BOOL& isBlock) {
    isBlock = FALSE;
    PopupAclRecord record;
    BOOL found = FALSE;
    const int status = FindRecord(site, record, found);
    if (found) isBlock = (record.access & 0x0F) == 1;
    return status;
}

// Reads on from the current file position and skips deleted records. The caller chooses the code
// for the end, so an empty store and a finished walk can be told apart.
int CAclPopupFile::ReadLiveRecord(PopupAclRecord& record, int noneLeft) {
    for (;;) {
        const UINT read = Read(&record, kRecordSize);
        if (read == 0 && GetLastCause() != CFileException::endOfFile) return Cause();
        if (read < kRecordSize) return noneLeft;
        if (IsLive(record)) return POPUPACL_DONE;
    }
}

int CAclPopupFile::FirstRecord(PopupAclRecord& record) {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    if (Seek(kHeaderSize, begin) < 0) return Cause();
    return ReadLiveRecord(record, POPUPACL_NOT_FOUND);
}

int CAclPopupFile::NextRecord(PopupAclRecord& record) {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    return ReadLiveRecord(record, POPUPACL_NO_MORE);
}

int CAclPopupFile::GetFilterFlag(DWORD& value) {
    PopupAclHeader header = {};
    const int status = ReadHeader(header);
    // 0x10 gives 1. On failure value keeps what the caller had in it.
    if (status == POPUPACL_DONE) value = header.answerAndFilter >> 4;
    return status;
}

void CAclPopupFile::SetFilterFlag(DWORD value) {
    SetHeaderNibble(true, value);
}

int CAclPopupFile::GetDefaultAction() {
    PopupAclHeader header = {};
    // A nibble is 0 to 15, so -1 cannot be mistaken for a stored answer.
    if (ReadHeader(header) != POPUPACL_DONE) return -1;
    return header.answerAndFilter & 0x0F;
}

void CAclPopupFile::SetDefaultAction(DWORD value) {
    SetHeaderNibble(false, value);
}

// Rereads the header from the file and replaces one nibble, keeping the other: with 0x10, a low
// value of 2 gives 0x12. Values above 15 lose their upper bits. The callers return nothing, so a
// failure goes unreported.
void CAclPopupFile::SetHeaderNibble(bool high, DWORD value) {
    PopupAclHeader header = {};
    if (ReadHeader(header) != POPUPACL_DONE) return;
    const BYTE nibble = static_cast<BYTE>(value & 0x0F);
    BYTE& byte = header.answerAndFilter;
    byte = high ? static_cast<BYTE>((byte & 0x0F) | (nibble << 4)) : static_cast<BYTE>((byte & 0xF0) | nibble);
    WriteHeader(header);
}

// Both files must already stand behind their headers. kept runs on across blocks and numbers the
// survivors without gaps: the first gets serial 1 and offset 364, the second serial 2 and offset
// 504.
int CAclPopupFile::CopyLiveRecords(CFile& target, DWORD& kept) {
    std::vector<PopupAclRecord> block(kRecordsPerBlock);
    std::vector<PopupAclRecord> keep;
    UINT read = 0;
    do {
        read = Read(block.data(), kBlockSize);
        if (read == 0 && GetLastCause() != CFileException::endOfFile) return POPUPACL_COPY_FAILED;
        keep.clear();
        for (UINT i = 0; i < read / kRecordSize; ++i) {
            if (!IsLive(block[i])) continue;
            PopupAclRecord record = block[i];
            record.serial = kept + 1;
            record.offset = kHeaderSize + kRecordSize * kept;
            keep.push_back(record);
            ++kept;
        }
        if (!keep.empty() && !target.Write(keep.data(), static_cast<UINT>(keep.size() * kRecordSize)))
            return POPUPACL_COPY_FAILED;
    } while (read == kBlockSize);
    return POPUPACL_DONE;
}

// Leaves the target positioned behind the header, whether or not a whole one came.
int CAclPopupFile::CopyHeader(CFile& target, PopupAclHeader& header) {
    if (Seek(0, begin) < 0) return POPUPACL_COPY_FAILED;
    // With a short header the target is only moved to 364, so records still land on the grid;
    // Compact writes the header afterwards.
    if (Read(&header, kHeaderSize) == kHeaderSize) {
        if (!target.Write(&header, kHeaderSize)) return POPUPACL_COPY_FAILED;
    } else if (target.Seek(kHeaderSize, CFile::begin) < 0) {
        return POPUPACL_COPY_FAILED;
    }
    return POPUPACL_DONE;
}

int CAclPopupFile::Compact() {
    if (!IsOpen()) return POPUPACL_NOT_OPEN;
    const CString path = m_path;
    const CString tempPath = TempPath();
    CFile temp;
    if (!temp.Open(tempPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary | CFile::shareExclusive))
        return POPUPACL_COPY_FAILED;

    PopupAclHeader header = m_header;
    DWORD kept = 0;
    int result = CopyHeader(temp, header);
    if (result == POPUPACL_DONE) result = CopyLiveRecords(temp, kept);
    header.recordCount = kept;
    if (result == POPUPACL_DONE &&
        (temp.Seek(0, CFile::begin) < 0 || !temp.Write(&header, kHeaderSize) || !temp.Flush()))
        result = POPUPACL_COPY_FAILED;
    temp.Close();
    Close();
    if (result != POPUPACL_DONE) {
        // The old file is intact: the store goes on with it.
        CFile::Remove(tempPath);
        OpenExisting(path);
        return POPUPACL_COPY_FAILED;
    }
    // Held by another process, the file gets the new content copied over it in place.
    switch (ReplaceFromTemporary(tempPath, path)) {
    case ReplaceResult::Replaced:
        return OpenExisting(path);
    case ReplaceResult::Untouched:
        OpenExisting(path);
        return POPUPACL_COPY_FAILED;
    case ReplaceResult::Pending:
        break;
    }
    // The file may be half old, half new: the store stays closed, and the next start
    // finishes the copy from the temporary file.
    return POPUPACL_COPY_FAILED;
}
