// CFile: a Win32 file with MFC's interface, except that nothing throws: each operation
// returns its result and a failure leaves its cause in GetLastCause()/GetLastOsError().
#pragma once

#include "Platform.h"
#include "String.h"

class CFileException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    CFileException() = default;
    CFileException(int cause, LONG osError, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    static int OsErrorToException(LONG osError);

    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;
};

struct CFileStatus {
    ULONGLONG m_size = 0;
    DWORD m_attribute = 0;
    FILETIME m_ctime = {};
    FILETIME m_atime = {};
    FILETIME m_mtime = {};
    CString m_szFullName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;

    CFile() = default;
    CFile(LPCSTR path, UINT openFlags);  // check IsOpen() afterwards
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    BOOL Open(LPCSTR path, UINT openFlags, CFileException* error = nullptr);
    void Close();
    // Closes without reporting anything, for clean-up after a failure.
    void Abort();
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    // Returns the bytes read; 0 at the end of the file (cause endOfFile) or on failure.
    UINT Read(void* buffer, UINT count);
    // True only when every byte was written.
    bool Write(const void* buffer, UINT count);
    // Returns the new position, or -1 on failure.
    LONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd();
    ULONGLONG GetLength() const;
    ULONGLONG GetPosition() const;
    bool SetLength(ULONGLONG length);
    bool Flush();
    bool LockRange(ULONGLONG position, ULONGLONG count);
    bool UnlockRange(ULONGLONG position, ULONGLONG count);

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;   // "name.ext"
    CString GetFileTitle() const;  // "name"

    int GetLastCause() const { return m_lastCause; }
    DWORD GetLastOsError() const { return m_lastOsError; }

    static BOOL Remove(LPCSTR path, CFileException* error = nullptr);
    static BOOL Rename(LPCSTR oldPath, LPCSTR newPath, CFileException* error = nullptr);
    // False when nothing exists at path.
    static BOOL GetStatus(LPCSTR path, CFileStatus& status);
    static bool Exists(LPCSTR path);

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

private:
    // Records the cause of the failure GetLastError() reports; returns false for chaining.
    bool Fail() const;
    void Succeed() const;

    CString m_strFileName;
    mutable int m_lastCause = CFileException::none;
    mutable DWORD m_lastOsError = 0;
};

// A file that grows in one global memory block, written to be handed to the clipboard.
class CSharedFile {
public:
    // The block is allocated with allocFlags and grows by growBytes at a time.
    explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE | GMEM_DDESHARE, UINT growBytes = 4096);
    ~CSharedFile();  // frees a block that was not detached
    CSharedFile(const CSharedFile&) = delete;
    CSharedFile& operator=(const CSharedFile&) = delete;

    // False (and nothing written) when the block cannot grow.
    bool Write(const void* buffer, UINT count);
    ULONGLONG GetLength() const { return m_length; }
    // The block, which the caller owns from then on; it holds GetLength() bytes and may be
    // larger. Null when nothing was ever written.
    HGLOBAL Detach();

private:
    UINT m_allocFlags;
    UINT m_growBytes;
    HGLOBAL m_block = nullptr;
    SIZE_T m_capacity = 0;
    SIZE_T m_length = 0;
};
