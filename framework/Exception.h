// Exceptions in MFC's form: thrown as pointers, caught as CException*, ended with Delete().
// The framework's own throws use static objects (Delete does nothing for them), so a
// throw never needs memory:
//     try { ... } catch (CException* e) { e->ReportError(); e->Delete(); }
// A handler of a window message may let an exception escape: the window procedure
// catches it and the thread's ProcessWndProcException decides the message's result.
#pragma once

#include "Platform.h"
#include "RuntimeClass.h"
#include "String.h"

#include <new>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)

public:
    // autoDelete FALSE: a static object that Delete leaves alone.
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}

    void Delete();
    // The text for the user; FALSE when the exception has none.
    virtual BOOL GetErrorMessage(LPSTR buffer, UINT size, PUINT helpContext = nullptr) const;
    // A message box with the error text, or with the text of messageId when there is none.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const;

protected:
    // The shared body of GetErrorMessage for the fixed texts.
    static BOOL CopyMessage(LPCSTR text, LPSTR buffer, UINT size, PUINT helpContext);

private:
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)

public:
    using CException::CException;
    BOOL GetErrorMessage(LPSTR buffer, UINT size, PUINT helpContext = nullptr) const override;
};

// A window class, window, GDI object or other system resource could not be had.
class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)

public:
    using CException::CException;
    BOOL GetErrorMessage(LPSTR buffer, UINT size, PUINT helpContext = nullptr) const override;
};

// An operation the user cancelled or was already told about: never reported again.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)

public:
    using CException::CException;
};

[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();

// For a catch (...) block at a boundary nothing may unwind through (a window procedure, a
// thread's entry): hands the exception being handled to handle as a CException* (a
// std::bad_alloc as a CMemoryException, anything else as a plain CException), deletes it
// afterwards, and returns what handle returned.
template <class Handle>
auto AfxHandleCurrentException(Handle handle) -> decltype(handle(static_cast<CException*>(nullptr))) {
    try {
        throw;
    } catch (CException* e) {
        const auto result = handle(e);
        e->Delete();
        return result;
    } catch (const std::bad_alloc&) {
        static CMemoryException memory(FALSE);
        return handle(&memory);
    } catch (...) {
        static CException unknown(FALSE);
        return handle(&unknown);
    }
}
