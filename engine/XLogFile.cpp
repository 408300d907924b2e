#include "XLogFile.h"

#include "AclFile.h"
#include "Utility.h"

#include <cstring>
#include <new>
#include <string>

namespace {

const char kLogSignature[] = "OSTREVANE";
const DWORD kLogHeaderSize = sizeof(LogFileHeader);
const DWORD kMegabyte = 1048576;
// The limit's slack: the last record may start up to here behind limit megabytes.
const DWORD kLimitSlack = 536;

// The field comes from the file and may lack a NUL, so strnlen stops at its 16 bytes.
bool HasSignature(const LogFileHeader& header) {
    return std::string(header.signature, strnlen(header.signature, sizeof header.signature)) == kLogSignature;
}

// A record is written at an end offset up to this; one behind it goes back to the start.
ULONGLONG LastRecordOffset(DWORD limitMegabytes) {
    return static_cast<ULONGLONG>(limitMegabytes) * kMegabyte + kLimitSlack;
}

// The end offset is file content: below the header it would overwrite the header.
void KeepEndBehindHeader(LogFileHeader& header) {
    if (header.endOffset < kLogHeaderSize) header.endOffset = kLogHeaderSize;
}

} // namespace

CLogFile::CLogFile() {
    memset(&m_header, 0, sizeof m_header);
}

CLogFile::~CLogFile() {
    Trace("~CLogFile()--Start", "XLogFile");
    Close();
    Trace("~CLogFile()--End", "XLogFile");
}

void CLogFile::SetFileName(const CString& name) {
    m_path = GetModuleFolder() + name;
}

int CLogFile::Create(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary | CFile::shareExclusive))
        return ACL_CREATE_FAILED;
    memset(&m_header, 0, sizeof m_header);
    strcpy(m_header.signature, kLogSignature);
    m_header.recordCount = 0;
    m_header.endOffset = kLogHeaderSize;
    const bool written = file.Write(&m_header, kLogHeaderSize);
    // Open opens the same path next, which this exclusive handle would prevent if it stayed open.
    file.Close();
    return written ? 0 : 1;
}

int CLogFile::Open() {
    if (!CFile::Exists(m_path)) {
        const int created = Create(m_path);
        if (created != 0) return created;
    }
    if (!m_file.Open(m_path, CFile::modeReadWrite | CFile::typeBinary | CFile::shareDenyNone)) return ACL_OPEN_FAILED;
    if (m_file.Read(&m_header, kLogHeaderSize) != kLogHeaderSize && m_file.GetLastCause() != CFileException::endOfFile)
        return ACL_OPEN_FAILED;
    if (!HasSignature(m_header)) return ACL_BAD_SIGNATURE;
    KeepEndBehindHeader(m_header);
    CFileStatus status;
    if (!CFile::GetStatus(m_path, status)) return ACL_STATUS_FAILED;
    if (status.m_attribute == FILE_ATTRIBUTE_READONLY) return ACL_READ_ONLY;
    return ACL_OK;
}

void CLogFile::Close() {
    if (m_file.IsOpen()) m_file.Close();
}

int CLogFile::WriteHeader() {
    if (m_file.Seek(0, CFile::begin) < 0 || !m_file.Write(&m_header, kLogHeaderSize)) return ACL_HEADER_SAVE_FAILED;
    return ACL_OK;
}

int CLogFile::Append(const void* record, DWORD limitMegabytes) {
    if (!record) return ACL_ADD_FAILED;
    if (!m_file.IsOpen()) {
        const int opened = Open();
        if (opened != ACL_OK) {
            Close();
            return opened;
        }
    }
    if (m_header.endOffset > LastRecordOffset(limitMegabytes)) {
        m_header.endOffset = kLogHeaderSize;
        if (WriteHeader() != ACL_OK) return 1;
    }
    if (m_file.Seek(m_header.endOffset, CFile::begin) < 0 || !m_file.Write(record, kLogRecordSize))
        return ACL_ADD_FAILED;
    m_header.endOffset = static_cast<DWORD>(m_file.GetPosition());
    ++m_header.recordCount;
    return WriteHeader() == ACL_OK ? 0 : 1;
}

DWORD CLogFile::RecordsWithin(DWORD limitMegabytes) {
    return static_cast<DWORD>((LastRecordOffset(limitMegabytes) - kLogHeaderSize) / kLogRecordSize + 1);
}

int CLogFile::ReadAll(int& count) {
    count = 0;
    m_recordCount = 0;
    if (!m_file.IsOpen() && Open() == ACL_OPEN_FAILED) {
        Close();
        return 0;
    }
    if (!m_file.IsOpen() || m_file.Seek(0, CFile::begin) < 0) return 0;
    m_file.Read(&m_header, kLogHeaderSize);
    KeepEndBehindHeader(m_header);
    const ULONGLONG length = m_file.GetLength();
    if (m_file.Seek(kLogHeaderSize, CFile::begin) < 0) return 0;

    // The header is shorter than a record and does not raise the quotient: one record gives 724 /
    // 684 = 1, an empty log 40 / 684 = 0.
    const ULONGLONG n = length / kLogRecordSize;
    m_records.clear();
    if (n == 0 || !AllocateRecords(n)) return 0;
    for (ULONGLONG i = 0; i < n && m_file.GetPosition() < length; ++i) {
        const UINT read = m_file.Read(&m_records[static_cast<size_t>(i) * kLogRecordSize], kLogRecordSize);
        if (read == 0 && m_file.GetLastCause() != CFileException::endOfFile) {
            m_records.clear();
            return 0;
        }
    }
    m_recordCount = static_cast<int>(n);
    count = m_recordCount;
    return 1;
}

bool CLogFile::AllocateRecords(ULONGLONG count) {
    // The file is outside input: one of gigabytes would overflow the buffer's size or
    // exhaust the address space, and then reads as no records.
    if (count > m_records.max_size() / kLogRecordSize) return false;
    try {
        // The zero fill is what a record cut short by the end of the file shows past its last
        // byte.
        m_records.assign(static_cast<size_t>(count) * kLogRecordSize, 0);
    } catch (const std::bad_alloc&) {
        m_records.clear();
        return false;
    }
    return true;
}
