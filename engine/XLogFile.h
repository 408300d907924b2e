// A log file of fixed-size records behind a small header, with a size limit: when the
// next record would go past it, writing starts again behind the header and overwrites
// the oldest records in place.
#pragma once

#include "../framework/File.h"
#include "../framework/String.h"

#include <cstddef>
#include <vector>

struct LogFileHeader {
    BYTE zero[16];
    char signature[16];  // "OSTREVANE"
    DWORD recordCount;   // appended since the file was made; goes on counting after a wrap
    DWORD endOffset;     // where the next record goes
};

static_assert(sizeof(LogFileHeader) == 40, "the log header is 40 bytes");
static_assert(offsetof(LogFileHeader, recordCount) == 32, "record count at 32");
static_assert(offsetof(LogFileHeader, endOffset) == 36, "end offset at 36");

const DWORD kLogRecordSize = 684;

class CLogFile {
public:
    CLogFile();
    virtual ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // The file name in the program folder.
    void SetFileName(const CString& name);
    void SetFilePath(const CString& path) { m_path = path; }
    const CString& GetFilePath() const { return m_path; }

    int Create(const CString& path);
    int Open();
    void Close();
    int WriteHeader();
    // Appends one kLogRecordSize-byte record under a limit in megabytes.
    int Append(const void* record, DWORD limitMegabytes);
    // The most records a file that Append writes under the limit holds: the next one
    // overwrites the oldest.
    static DWORD RecordsWithin(DWORD limitMegabytes);
    // Reads every record of the file, in file order, into the buffer.
    int ReadAll(int& count);

    const BYTE* GetRecords() const { return m_records.empty() ? nullptr : m_records.data(); }
    int GetRecordCount() const { return m_recordCount; }
    const LogFileHeader& GetHeader() const { return m_header; }

private:
    bool AllocateRecords(ULONGLONG count);

    LogFileHeader m_header;
    CFile m_file;
    CString m_path;
    std::vector<BYTE> m_records;
    int m_recordCount = 0;
};
