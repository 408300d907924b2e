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
