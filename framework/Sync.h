// Synchronisation objects: CEvent, CCriticalSection, and CSingleLock to hold either.
#pragma once

#include "Handle.h"
#include "Platform.h"

// The interface through which CSingleLock handles events and critical sections alike. Lock returns
// TRUE only when the object was obtained, and a successful Lock is paired with one Unlock.
class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallySignalled = FALSE, BOOL manualReset = FALSE, LPCSTR name = nullptr,
                    LPSECURITY_ATTRIBUTES security = nullptr);

    // Must stay declared before m_handle, which the constructor initialises from it.
    HANDLE m_hObject;  // owned by m_handle
    operator HANDLE() const { return m_hObject; }

    BOOL SetEvent() { return ::SetEvent(m_hObject); }
    BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
    // Releases only threads waiting at that moment, then leaves the event unsignalled.
    BOOL PulseEvent() { return ::PulseEvent(m_hObject); }
    // TRUE when the event was signalled within timeout milliseconds.
    BOOL Lock(DWORD timeout = INFINITE) override;
    // Nothing to give back: a successful wait has already reset an auto-reset event, and a
    // manual-reset one stays signalled.
    BOOL Unlock() override { return TRUE; }

private:
    CHandle m_handle;
};

// The owning thread may enter again without blocking, but needs one Unlock for each Lock.
class CCriticalSection : public CSyncObject {
public:
    CCriticalSection() { ::InitializeCriticalSection(&m_sect); }
    ~CCriticalSection() override { ::DeleteCriticalSection(&m_sect); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock(DWORD timeout = INFINITE) override;
    BOOL Unlock() override {
        ::LeaveCriticalSection(&m_sect);
        return TRUE;
    }
    operator CRITICAL_SECTION*() { return &m_sect; }

    CRITICAL_SECTION m_sect;
};

// Holds a lock for its scope; unlocks on destruction when it holds it.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked; }

private:
    // Not owned; it must outlive this holder, whose destructor may still unlock it.
    CSyncObject* m_object;
    BOOL m_locked = FALSE;
};
