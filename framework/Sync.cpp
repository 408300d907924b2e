/*
 * Implements the waits behind the common Lock interface, and a holder that remembers whether it
 * has the lock.
 */
#include "Sync.h"

CEvent::CEvent(BOOL initiallySignalled, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES security)
    : m_hObject(::CreateEventA(security, manualReset, initiallySignalled, name)), m_handle(m_hObject) {}

BOOL CEvent::Lock(DWORD timeout) { return ::WaitForSingleObject(m_hObject, timeout) == WAIT_OBJECT_0; }

BOOL CCriticalSection::Lock(DWORD timeout) {
    // A critical section only waits for ever; a zero timeout tries once.
    if (timeout == 0) return ::TryEnterCriticalSection(&m_sect);
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_object(object) {
    if (initialLock) Lock();
}

BOOL CSingleLock::Lock(DWORD timeout) {
    // An already held lock is not taken again, as the single Unlock in the destructor would not
    // balance a second entry.
    if (!m_locked && m_object) m_locked = m_object->Lock(timeout);
    return m_locked;
}

BOOL CSingleLock::Unlock() {
    // If unlocking fails, the lock still counts as held.
    if (m_locked && m_object) m_locked = !m_object->Unlock();
    return !m_locked;
}
