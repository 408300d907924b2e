#include "WinThread.h"

#include "Exception.h"
#include "Ole.h"
#include "ThreadState.h"
#include "Wnd.h"

#include <algorithm>
#include <new>
#include <process.h>

namespace {
thread_local CWinThread* t_thread = nullptr;
}  // namespace

IMPLEMENT_DYNAMIC(CWinThread, CObject)

CWinThread* AfxGetThread() { return t_thread; }

void AfxSetThread(CWinThread* thread) { t_thread = thread; }

CWinThread::~CWinThread() {
    if (m_hThread) ::CloseHandle(m_hThread);
    // The destructor may run on another thread than the one the object stands for; that thread's
    // own entry is then left alone.
    if (t_thread == this) t_thread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
    // The handle is kept until the destructor, so an object starts one thread in its life, even
    // after that thread has ended.
    if (m_hThread) return FALSE;
    unsigned id = 0;
    // Suspended until the handle and id are stored, so the thread never sees them unset.
    const uintptr_t thread = _beginthreadex(security, stackSize, ThreadEntry, this, CREATE_SUSPENDED, &id);
    if (!thread) return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(thread);
    m_nThreadID = id;
    // Once resumed, the thread may finish and delete this object, so no member is touched after
    // this call.
    if (!(flags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
    return TRUE;
}

void AfxTrimThreadStack() {
    // Room kept below the caller's frame for the calls it is still inside.
    const ULONG_PTR kKeep = 64 * 1024;
    const ULONG_PTR kPage = 4096;
    volatile char frame = 0;
    MEMORY_BASIC_INFORMATION stack;
    if (!::VirtualQuery(const_cast<char*>(&frame), &stack, sizeof stack)) return;
    // Rounded down to a page boundary: a frame at 0x01FF8A40 less 0x10000 is 0x01FE8A40, which
    // gives 0x01FE8000.
    const ULONG_PTR high = (reinterpret_cast<ULONG_PTR>(&frame) - kKeep) & ~(kPage - 1);
    // From the bottom of the stack's reservation up: only plain committed pages, never the
    // guard page or what is merely reserved.
    ULONG_PTR at = reinterpret_cast<ULONG_PTR>(stack.AllocationBase);
    while (at < high) {
        MEMORY_BASIC_INFORMATION run;
        if (!::VirtualQuery(reinterpret_cast<void*>(at), &run, sizeof run)) return;
        // The run that holds the live frames reaches beyond high and is cut off there.
        const ULONG_PTR end = std::min<ULONG_PTR>(at + run.RegionSize, high);
        // Nothing below the stack pointer is in use, so what those pages hold may go; they
        // stay committed for when the stack grows into them again.
        if (run.State == MEM_COMMIT && run.Protect == PAGE_READWRITE)
            ::VirtualAlloc(reinterpret_cast<void*>(at), end - at, MEM_RESET, PAGE_READWRITE);
        at += run.RegionSize;
    }
}

namespace {

// An exception must neither take the process down nor let the thread end as if it had
// succeeded. Its description goes to the debug output, where a developer and a test can read
// it: a worker of a tray program has no one to show a message box to, and the trace hook
// writes nothing. Nothing here allocates, as the exception may be the lack of memory.
UINT ReportThreadException(const CException* e) {
    char text[256];
    if (!e->GetErrorMessage(text, sizeof text)) lstrcpynA(text, "no error text", sizeof text);
    char line[400];
    wsprintfA(line, "Thread %lu ended by an uncaught exception (%s); exit code %u\n", ::GetCurrentThreadId(), text,
              CWinThread::ExceptionExitCode);
    ::OutputDebugStringA(line);
    return CWinThread::ExceptionExitCode;
}

}  // namespace

unsigned __stdcall CWinThread::ThreadEntry(void* thread) {
    AfxTrimThreadStack();
    CWinThread* self = static_cast<CWinThread*>(thread);
    t_thread = self;
    UINT code = 0;
    try {
        code = self->RunThread();
    } catch (...) {
        code = AfxHandleCurrentException(ReportThreadException);
    }
    AfxOleTerm();
    AfxTermThreadTempMaps();
    t_thread = nullptr;
    self->Delete();
    return code;
}

UINT CWinThread::RunThread() {
    // A plain function replaces InitInstance, Run and ExitInstance altogether, and its return
    // value is the thread's exit code.
    if (m_pfnThreadProc) return m_pfnThreadProc(m_pThreadParams);
    if (!InitInstance()) return static_cast<UINT>(ExitInstance());
    return static_cast<UINT>(Run());
}

// A thread class that does not override this ends at once through ExitInstance.
BOOL CWinThread::InitInstance() { return FALSE; }

BOOL AfxGetMessageOrIdle(MSG& msg, bool idleDue, const std::function<BOOL(LONG)>& idle) {
    if (idleDue) {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return msg.message == WM_QUIT ? 0 : 1;
        for (LONG count = 0; idle(count); ++count) {
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
        }
    }
    return ::GetMessageA(&msg, nullptr, 0, 0);
}

int CWinThread::Run() {
    const auto idle = [this](LONG count) { return OnIdle(count); };
    while (AfxGetMessageOrIdle(m_msgCur, IsIdleWorkDue() != FALSE, idle) > 0) {
        if (!PreTranslateMessage(&m_msgCur)) {
            ::TranslateMessage(&m_msgCur);
            ::DispatchMessageA(&m_msgCur);
        }
    }
    return ExitInstance();
}

// After PostQuitMessage(3) the result is 3. When InitInstance failed before any message was read,
// m_msgCur is still zeroed and the result is 0.
int CWinThread::ExitInstance() { return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0; }

BOOL CWinThread::PreTranslateMessage(MSG* msg) { return AfxPreTranslateMessage(msg); }

BOOL CWinThread::OnIdle(LONG) {
    AfxDeleteTempObjects();
    return FALSE;
}

BOOL CWinThread::IsIdleWorkDue() { return AfxHasTempObjectsSince(0); }

BOOL CWinThread::OnCmdMsg(UINT, int) { return FALSE; }

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* msg) {
    return AfxReportWndProcException(e, msg);
}

LRESULT AfxReportWndProcException(CException* e, const MSG*) {
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

namespace {

CWinThread* Start(CWinThread* thread, int priority, UINT stackSize, DWORD flags, LPSECURITY_ATTRIBUTES security) {
    // Created suspended whatever the caller asked for, so that the priority is set before the
    // thread runs its first instruction.
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED)) thread->ResumeThread();
    return thread;
}

}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security) {
    CWinThread* thread = new (std::nothrow) CWinThread(proc, param);
    if (!thread || !proc) {
        delete thread;
        return nullptr;
    }
    return Start(thread, priority, stackSize, flags, security);
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority, UINT stackSize, DWORD flags,
                           LPSECURITY_ATTRIBUTES security) {
    // This check is what makes the static_cast below valid.
    if (!threadClass || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
    CObject* object = threadClass->CreateObject();
    if (!object) return nullptr;
    return Start(static_cast<CWinThread*>(object), priority, stackSize, flags, security);
}

CHandle AfxBeginThreadHandle(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize,
                             LPSECURITY_ATTRIBUTES security) {
    // Suspended, so the thread cannot end and close m_hThread before the handle has been
    // duplicated.
    CWinThread* thread = AfxBeginThread(proc, param, priority, stackSize, CREATE_SUSPENDED, security);
    if (!thread) return CHandle();
    HANDLE own = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    if (!::DuplicateHandle(process, thread->m_hThread, process, &own, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        own = nullptr;
    }
    thread->ResumeThread();  // even without a handle of our own: the object frees itself
    return CHandle(own);
}
