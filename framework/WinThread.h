// CWinThread: a thread with InitInstance, a message loop (Run) and ExitInstance, started
// by AfxBeginThread from a run-time class (created dynamically) or a plain function.
#pragma once

#include "Handle.h"
#include "Platform.h"
#include "RuntimeClass.h"

#include <functional>

class CException;
class CWnd;

typedef UINT(__cdecl* AFX_THREADPROC)(LPVOID);

class CWinThread : public CObject {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread() = default;
    CWinThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}
    ~CWinThread() override;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // The exit code of a thread that an exception ended (the system's "unhandled exception"
    // error); the exception is described in the debug output.
    static constexpr UINT ExceptionExitCode = 574;

    CWnd* m_pMainWnd = nullptr;
    // Owned: closed with the object. An auto-deleting object goes when its thread ends, and
    // this handle with it: a creator that keeps a handle for later takes one of its own
    // (AfxBeginThreadHandle), or turns auto-delete off and deletes the object itself.
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;   // delete the object when its thread ends

    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
    int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }

    // Runs on the new thread; FALSE skips Run.
    virtual BOOL InitInstance();
    // The message loop; returns ExitInstance's code when WM_QUIT arrives.
    virtual int Run();
    // The thread's exit code: by default the code WM_QUIT carried.
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Idle work, run when the queue has emptied and IsIdleWorkDue says there is some; the
    // base deletes the thread's FromHandle temporaries. TRUE asks to be called again (with
    // the next count) unless a message has come meanwhile.
    virtual BOOL OnIdle(LONG count);
    // Whether OnIdle has work: the base, while the thread holds temporaries. A thread with
    // idle work of its own answers for that work too.
    virtual BOOL IsIdleWorkDue();
    // Commands no window handled (the application answers ID_HELP).
    virtual BOOL OnCmdMsg(UINT id, int code);
    // An exception escaped a message handler of one of the thread's windows; returns the
    // message's result. The framework has already failed a WM_CREATE or WM_INITDIALOG
    // (the creation returns FALSE) and validated a WM_PAINT; the others come here, and the
    // base reports the error to the user (AfxReportWndProcException).
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    virtual void Delete();

protected:
    MSG m_msgCur = {};

private:
    static unsigned __stdcall ThreadEntry(void* thread);
    UINT RunThread();

    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
};

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);
// The class must be dynamically creatable and derive from CWinThread; null otherwise.
CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// The calling thread's next message, with GetMessage's result: 0 for WM_QUIT, -1 on an
// error. While idle work is due the message is taken without waiting, and only an empty
// queue runs idle (with the counts 0, 1, ... while it asks for more and no message has come)
// before the wait: a message costs one call either way, and a queue that empties with
// nothing to do costs none.
BOOL AfxGetMessageOrIdle(MSG& msg, bool idleDue, const std::function<BOOL(LONG)>& idle);

// Shows the exception's error text unless it is a CUserException; returns 0.
LRESULT AfxReportWndProcException(CException* e, const MSG* msg);

// Starts proc as AfxBeginThread does (the object deletes itself at the thread's end) and
// returns a handle of the thread that the caller owns: it stays valid after the thread and
// its object are gone, for waiting and reading the exit code. Invalid on failure.
CHandle AfxBeginThreadHandle(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                             UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);

// Gives back the pages of the calling thread's stack that lie well below its frame. Wine
// writes zeros over the top megabyte of every new thread's stack before the thread runs, so
// without this each thread holds about 1 MB it never uses. Long-lived threads call it first
// thing (CWinThread's threads do so before anything else). On Windows those pages are not
// committed yet and the call changes nothing.
void AfxTrimThreadStack();

// The thread object of the calling thread (the application on the main thread), or null.
CWinThread* AfxGetThread();
void AfxSetThread(CWinThread* thread);
