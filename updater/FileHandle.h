// An owned file handle for the updater's file work (payload, key, copies).
#pragma once

#include "../framework/Platform.h"

// Owns one file handle and closes it on destruction, on Close and on Reset; copying is disabled so
// that no two objects close the same handle.
class ScopedFile {
public:
    explicit ScopedFile(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~ScopedFile() { Close(); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    void Close() { Reset(INVALID_HANDLE_VALUE); }
    void Reset(HANDLE handle) {
        // The old handle is closed before the new one is stored, so never pass the handle already
        // held.
        if (IsOpen())
            CloseHandle(m_handle);
        m_handle = handle;
    }

private:
    HANDLE m_handle;
};
