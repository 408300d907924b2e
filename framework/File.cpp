/*
 * Wraps a Win32 file handle so that failures are recorded in the object instead of thrown, and
 * builds a growing global memory block. CFile operations clear the recorded cause with Succeed
 * before they call Windows, and Fail turns GetLastError into a cause through one table. Static
 * operations have no object to record in, so Remove and Rename fill the caller's CFileException
 * through ReportFailure, as Open does in addition to its own record. CSharedFile is separate:
 * Write appends to its block, and Detach hands the block over and leaves the object empty.
 */
#include "File.h"

#include <cstring>

namespace {

struct OsErrorCause {
    LONG osError;
    int cause;
};

// How Win32 errors map to causes, in the numbering callers of MFC already know.
const OsErrorCause kOsErrorCauses[] = {
    {NO_ERROR, CFileException::none},
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::fileNotFound},
    {ERROR_BAD_FORMAT, CFileException::invalidFile},
    {ERROR_INVALID_ACCESS, CFileException::accessDenied},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_BAD_UNIT, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_BAD_COMMAND, CFileException::hardIO},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_BAD_LENGTH, CFileException::badSeek},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_NOT_DOS_DISK, CFileException::invalidFile},
    {ERROR_SECTOR_NOT_FOUND, CFileException::badSeek},
    {ERROR_WRITE_FAULT, CFileException::accessDenied},
    {ERROR_READ_FAULT, CFileException::badSeek},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_WRONG_DISK, CFileException::badPath},
    {ERROR_SHARING_BUFFER_EXCEEDED, CFileException::tooManyOpenFiles},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_DUP_NAME, CFileException::badPath},
    {ERROR_BAD_NETPATH, CFileException::badPath},
    {ERROR_NETWORK_BUSY, CFileException::accessDenied},
    {ERROR_DEV_NOT_EXIST, CFileException::badPath},
    {ERROR_ADAP_HDW_ERR, CFileException::hardIO},
    {ERROR_BAD_NET_RESP, CFileException::accessDenied},
    {ERROR_UNEXP_NET_ERR, CFileException::hardIO},
    {ERROR_BAD_REM_ADAP, CFileException::invalidFile},
    {ERROR_NO_SPOOL_SPACE, CFileException::directoryFull},
    {ERROR_NETNAME_DELETED, CFileException::accessDenied},
    {ERROR_NETWORK_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_BAD_DEV_TYPE, CFileException::invalidFile},
    {ERROR_BAD_NET_NAME, CFileException::badPath},
    {ERROR_TOO_MANY_NAMES, CFileException::tooManyOpenFiles},
    {ERROR_SHARING_PAUSED, CFileException::badPath},
    {ERROR_REQ_NOT_ACCEP, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_CANNOT_MAKE, CFileException::accessDenied},
    {ERROR_ALREADY_ASSIGNED, CFileException::badPath},
    {ERROR_INVALID_PASSWORD, CFileException::accessDenied},
    {ERROR_NET_WRITE_FAULT, CFileException::hardIO},
    {ERROR_DISK_CHANGE, CFileException::fileNotFound},
    {ERROR_DRIVE_LOCKED, CFileException::lockViolation},
    {ERROR_BUFFER_OVERFLOW, CFileException::badPath},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_NO_MORE_SEARCH_HANDLES, CFileException::tooManyOpenFiles},
    {ERROR_INVALID_TARGET_HANDLE, CFileException::invalidFile},
    {ERROR_INVALID_CATEGORY, CFileException::hardIO},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_INVALID_LEVEL, CFileException::badPath},
    {ERROR_NO_VOLUME_LABEL, CFileException::badPath},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SEEK_ON_DEVICE, CFileException::badSeek},
    {ERROR_DIR_NOT_ROOT, CFileException::badPath},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_LABEL_TOO_LONG, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_LOCK_FAILED, CFileException::lockViolation},
    {ERROR_BUSY, CFileException::accessDenied},
    {ERROR_INVALID_ORDINAL, CFileException::invalidFile},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_INVALID_EXE_SIGNATURE, CFileException::invalidFile},
    {ERROR_BAD_EXE_FORMAT, CFileException::invalidFile},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_META_EXPANSION_TOO_LONG, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_OPERATION_ABORTED, CFileException::hardIO},
    {ERROR_IO_INCOMPLETE, CFileException::hardIO},
    {ERROR_IO_PENDING, CFileException::hardIO},
    {ERROR_SWAPERROR, CFileException::accessDenied},
};

// The access mode is a two-bit number, not a set of flags: modeRead is 0 and cannot be tested with
// a mask, so it falls to the default together with the unused value 3.
DWORD DesiredAccess(UINT flags) {
    switch (flags & 0x3) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
    }
}

// Bits 4 to 6 hold one sharing value. The names say what is denied while Win32 wants what is
// allowed, so shareDenyWrite (0x20) becomes FILE_SHARE_READ.
DWORD ShareMode(UINT flags) {
    switch (flags & 0x70) {
    case CFile::shareDenyWrite: return FILE_SHARE_READ;
    case CFile::shareDenyRead: return FILE_SHARE_WRITE;
    case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;  // shareExclusive and shareCompat
    }
}

// modeNoTruncate counts only together with modeCreate: the pair opens an existing file with its
// contents or makes a new one, while modeCreate alone empties an existing file. Without modeCreate
// the file must already exist.
DWORD CreationDisposition(UINT flags) {
    if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
    return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

DWORD FlagsAndAttributes(UINT flags) {
    DWORD result = FILE_ATTRIBUTE_NORMAL;
    if (flags & CFile::osNoBuffer) result |= FILE_FLAG_NO_BUFFERING;
    if (flags & CFile::osWriteThrough) result |= FILE_FLAG_WRITE_THROUGH;
    if (flags & CFile::osRandomAccess) result |= FILE_FLAG_RANDOM_ACCESS;
    if (flags & CFile::osSequentialScan) result |= FILE_FLAG_SEQUENTIAL_SCAN;
    return result;
}

// Fills the caller's exception (when given) from GetLastError; returns FALSE.
BOOL ReportFailure(CFileException* error, LPCSTR path) {
    // Read before anything else, because building the exception and its string could change the
    // thread's last error.
    const LONG osError = static_cast<LONG>(GetLastError());
    if (error) *error = CFileException(CFileException::OsErrorToException(osError), osError, path);
    return FALSE;
}

// Index just past the last separator or drive colon: 7 for C:\dir\a.txt, 0 for a bare name, and
// the full length for a path that ends in a separator, which makes the file name empty.
int FileNameStart(const CString& path) {
    int start = 0;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
    }
    return start;
}

}  // namespace

// A linear search, which is enough for a path taken only on failure. Codes not in the table, such
// as ERROR_INVALID_PARAMETER, become genericException; the original code is still kept beside the
// cause.
int CFileException::OsErrorToException(LONG osError) {
    for (const OsErrorCause& entry : kOsErrorCauses) {
        if (entry.osError == osError) return entry.cause;
    }
    return genericException;
}

// The result of Open is dropped here, but a failure stays readable through GetLastCause.
CFile::CFile(LPCSTR path, UINT openFlags) { Open(path, openFlags); }

CFile::~CFile() { Abort(); }

// Reusing an open object closes its earlier file first, even if the new open then fails. The
// caller's exception is reset as well, so after success it holds cause none and not the remains of
// an earlier call.
BOOL CFile::Open(LPCSTR path, UINT openFlags, CFileException* error) {
    Abort();
    Succeed();
    if (error) *error = CFileException();
    // Handles can be inherited by child processes unless modeNoInherit is given.
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, !(openFlags & modeNoInherit)};
    const HANDLE file = CreateFileA(path ? path : "", DesiredAccess(openFlags), ShareMode(openFlags),
                                    &security, CreationDisposition(openFlags),
                                    FlagsAndAttributes(openFlags), nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Fail only reads the last error, so ReportFailure can still read the same code after it.
        Fail();
        return ReportFailure(error, path);
    }
    m_hFile = file;
    m_strFileName = path;
    return TRUE;
}

// The handle is forgotten even when CloseHandle fails, so the destructor does not try it again.
// Closing an object that is not open counts as success.
void CFile::Close() {
    Succeed();
    if (IsOpen() && !CloseHandle(m_hFile)) Fail();
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFileName.Empty();
}

// Leaves the recorded cause untouched, so a caller can clean up after a failed operation and still
// ask why it failed.
void CFile::Abort() {
    if (IsOpen()) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFileName.Empty();
}

UINT CFile::Read(void* buffer, UINT count) {
    Succeed();
    // A request for no bytes must return before the end-of-file test below, which would take its
    // zero result for the end.
    if (count == 0) return 0;
    DWORD read = 0;
    if (!ReadFile(m_hFile, buffer, count, &read, nullptr)) {
        Fail();
        return 0;
    }
    // ReadFile succeeds with zero bytes at the end of a file, so the cause is set by hand and the
    // OS error stays 0. This is how a caller tells the end from a failure, as both return 0.
    if (read == 0) m_lastCause = CFileException::endOfFile;
    return read;
}

bool CFile::Write(const void* buffer, UINT count) {
    Succeed();
    if (count == 0) return true;
    DWORD written = 0;
    if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) return Fail();
    // WriteFile reported success, so there is no last error to translate; a short write is
    // recorded as a full disk.
    if (written != count) {
        m_lastCause = CFileException::diskFull;
        m_lastOsError = ERROR_DISK_FULL;
        return false;
    }
    return true;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    Succeed();
    static const DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    // Keeps the index into kMethods in range. The error is set first because Fail takes its code
    // from GetLastError, which no Windows call has set here.
    if (from > end) {
        SetLastError(ERROR_INVALID_PARAMETER);
        Fail();
        return -1;
    }
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(m_hFile, distance, &position, kMethods[from])) {
        Fail();
        return -1;
    }
    return position.QuadPart;
}

// 0 is also the answer for an empty file, so only GetLastCause tells a failure from it.
ULONGLONG CFile::SeekToEnd() {
    const LONGLONG position = Seek(0, end);
    return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
    Succeed();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) {
        Fail();
        return 0;
    }
    return static_cast<ULONGLONG>(size.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
    Succeed();
    LARGE_INTEGER zero = {};
    LARGE_INTEGER position;
    // Moving by zero from the current position changes nothing and reports where the file pointer
    // is.
    if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) {
        Fail();
        return 0;
    }
    return static_cast<ULONGLONG>(position.QuadPart);
}

// SetEndOfFile cuts or extends at the file pointer, so the pointer must first move to length. From
// position 100, a length of 40 leaves it at 40, and a length of 500 puts it back at 100. A length
// above the signed 64-bit range turns negative in the cast and the Seek refuses it.
bool CFile::SetLength(ULONGLONG length) {
    const ULONGLONG keep = GetPosition();
    if (Seek(static_cast<LONGLONG>(length), begin) < 0) return false;
    if (!SetEndOfFile(m_hFile)) return Fail();
    // The position stays where it was, unless that is now past the end.
    Seek(static_cast<LONGLONG>(keep < length ? keep : length), begin);
    return true;
}

bool CFile::Flush() {
    Succeed();
    return FlushFileBuffers(m_hFile) ? true : Fail();
}

// LockFile takes each 64-bit value as two halves: position 0x100000010 is passed as low 0x10 and
// high 1.
bool CFile::LockRange(ULONGLONG position, ULONGLONG count) {
    Succeed();
    return LockFile(m_hFile, static_cast<DWORD>(position), static_cast<DWORD>(position >> 32),
                    static_cast<DWORD>(count), static_cast<DWORD>(count >> 32))
               ? true
               : Fail();
}

bool CFile::UnlockRange(ULONGLONG position, ULONGLONG count) {
    Succeed();
    return UnlockFile(m_hFile, static_cast<DWORD>(position), static_cast<DWORD>(position >> 32),
                      static_cast<DWORD>(count), static_cast<DWORD>(count >> 32))
               ? true
               : Fail();
}

CString CFile::GetFileName() const { return m_strFileName.Mid(FileNameStart(m_strFileName)); }

// Only the last extension is dropped: a.tar.gz gives a.tar, and a name without a dot is returned
// whole.
CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

BOOL CFile::Remove(LPCSTR path, CFileException* error) {
    return DeleteFileA(path) ? TRUE : ReportFailure(error, path);
}

// The exception names oldPath even when newPath caused the failure.
BOOL CFile::Rename(LPCSTR oldPath, LPCSTR newPath, CFileException* error) {
    return MoveFileA(oldPath, newPath) ? TRUE : ReportFailure(error, oldPath);
}

// Works from the path without opening the file. On FALSE, status is left as the caller passed it.
BOOL CFile::GetStatus(LPCSTR path, CFileStatus& status) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return FALSE;
    status.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.m_attribute = data.dwFileAttributes;
    status.m_ctime = data.ftCreationTime;
    status.m_atime = data.ftLastAccessTime;
    status.m_mtime = data.ftLastWriteTime;
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small; in
    // both cases full is not usable and the path is kept as given.
    status.m_szFullName = length > 0 && length < MAX_PATH ? CString(full) : CString(path);
    return TRUE;
}

// True for directories too, and false when the attributes cannot be read for some other reason.
bool CFile::Exists(LPCSTR path) {
    return path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Must run straight after the failed call, before another Windows call can replace the last error.
// A last error of NO_ERROR would map to none and look like success, so it is raised to
// genericException.
bool CFile::Fail() const {
    m_lastOsError = GetLastError();
    m_lastCause = CFileException::OsErrorToException(static_cast<LONG>(m_lastOsError));
    if (m_lastCause == CFileException::none) m_lastCause = CFileException::genericException;
    return false;
}

void CFile::Succeed() const {
    m_lastCause = CFileException::none;
    m_lastOsError = 0;
}

// growBytes is a divisor in Write, so 0 is replaced by 1, which makes the block grow to exactly
// the size needed.
CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes)
    : m_allocFlags(allocFlags), m_growBytes(growBytes ? growBytes : 1) {}

CSharedFile::~CSharedFile() {
    if (m_block) ::GlobalFree(m_block);
}

bool CSharedFile::Write(const void* buffer, UINT count) {
    if (count == 0) return true;
    // Written as a subtraction so that the test itself cannot overflow; it leaves room for both
    // the sum and the rounding up below.
    if (count > static_cast<SIZE_T>(-1) - m_length - m_growBytes) return false;
    const SIZE_T needed = m_length + count;
    if (needed > m_capacity) {
        // Rounds up to a multiple of m_growBytes: with 4096, a need of 5000 bytes gives 8192.
        const SIZE_T capacity = (needed + m_growBytes - 1) / m_growBytes * m_growBytes;
        HGLOBAL grown = m_block ? ::GlobalReAlloc(m_block, capacity, m_allocFlags & ~GMEM_DDESHARE)
                                : ::GlobalAlloc(m_allocFlags, capacity);
        // A failed GlobalReAlloc leaves the old block valid, so m_block is replaced only after
        // success and the data written so far survives.
        if (!grown) return false;
        m_block = grown;
        m_capacity = capacity;
    }
    char* bytes = static_cast<char*>(::GlobalLock(m_block));
    if (!bytes) return false;
    memcpy(bytes + m_length, buffer, count);
    ::GlobalUnlock(m_block);
    // Advanced only after the copy, so a failed lock leaves the length as it was, even if the
    // block has already grown.
    m_length = needed;
    return true;
}

// Clearing the members keeps the destructor from freeing the caller's block and lets a later Write
// start a new one. Read GetLength before this call, as it returns 0 afterwards.
HGLOBAL CSharedFile::Detach() {
    HGLOBAL block = m_block;
    m_block = nullptr;
    m_capacity = m_length = 0;
    return block;
}
