/*
 * Runs real threads through the framework's thread, event and lock classes and checks what they
 * leave behind: exit codes, handles, temporary wrappers, stack pages and reported exceptions. Most
 * thread tests follow one pattern: start a thread, wait for it with a deadline, then read what it
 * recorded in a global or in a struct on the test's stack. Where the framework's thread object is
 * needed, the thread is started suspended, because a self-deleting object may be gone as soon as
 * it runs. The message loop test differs in that it runs the loop on the test's own thread and
 * drives it with a scripted window.
 */
#include "framework/Framework.h"
#include "framework/ThreadState.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<DWORD> g_initThread{0};
// Not reset by the test, which expects exactly 1, so no other WorkerThread may run to its end
// earlier in the process.
std::atomic<int> g_exits{0};
std::atomic<bool> g_deleted{false};
// Must be created before a WorkerThread runs, since the destructor signals it.
HANDLE g_done = nullptr;

// Runs one task in InitInstance and leaves through its own message loop, as a worker does.
class WorkerThread : public CWinThread {
    DECLARE_DYNCREATE(WorkerThread)

public:
    // Sets the flag before the event, so a test woken by the event is certain to see the flag. The
    // base destructor still runs after the signal.
    ~WorkerThread() override {
        g_deleted = true;
        SetEvent(g_done);
    }
    BOOL InitInstance() override {
        g_initThread = GetCurrentThreadId();
        // The quit message is already queued when the message loop begins, so the loop ends at
        // once and ExitInstance follows.
        PostQuitMessage(3);
        return TRUE;
    }
    int ExitInstance() override {
        ++g_exits;
        return CWinThread::ExitInstance();
    }
};

IMPLEMENT_DYNCREATE(WorkerThread, CWinThread)

class NotAThread : public CObject {
    DECLARE_DYNCREATE(NotAThread)
};

IMPLEMENT_DYNCREATE(NotAThread, CObject)

TEST(Threads, RuntimeClassThreadRunsAndDeletesItself) {
    g_done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Suspended, so that the object can be examined while it certainly exists. After ResumeThread
    // it deletes itself at a time the test cannot know, which is why the id is copied first.
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(WorkerThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    EXPECT_TRUE(thread->IsKindOf(RUNTIME_CLASS(WorkerThread)));
    const DWORD id = thread->m_nThreadID;
    thread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(g_done, 5000));
    EXPECT_EQ(id, g_initThread.load());
    EXPECT_NE(GetCurrentThreadId(), g_initThread.load());
    // Readable without a further wait: ExitInstance runs before the destructor that signals the
    // event.
    EXPECT_EQ(1, g_exits.load());
    EXPECT_TRUE(g_deleted);
    CloseHandle(g_done);
}

TEST(Threads, ClassesThatAreNoThreadsAreRefused) {
    // NotAThread can be created dynamically but does not derive from CWinThread, so a creatable
    // class alone is not enough.
    EXPECT_EQ(nullptr, AfxBeginThread(RUNTIME_CLASS(NotAThread)));
    EXPECT_EQ(nullptr, AfxBeginThread(RUNTIME_CLASS(CWinThread)));  // not creatable
}

UINT __cdecl Worker(LPVOID param) {
    static_cast<CEvent*>(param)->SetEvent();
    return 11;
}

TEST(Threads, FunctionThreadKeepsObjectWhenAsked) {
    CEvent ran;
    CWinThread* thread = AfxBeginThread(Worker, &ran, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    // Has to be set while the thread is still suspended; otherwise the object could delete itself
    // before the test uses its handle. From here on the test owns the object and deletes it.
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    EXPECT_TRUE(ran.Lock(5000));
    // The event only shows that the function ran. The exit code is final only once the thread
    // itself has ended.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread->m_hThread, 5000));
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(11u, code);
    delete thread;
}

UINT __cdecl FreeingWorker(LPVOID param) {
    // Holds the thread back until the test has checked its handle, so the object's deletion comes
    // after that check.
    static_cast<CEvent*>(param)->Lock();
    return 23;
}

TEST(Threads, CreatorsHandleOutlivesTheSelfDeletingObject) {
    CEvent go;
    CHandle handle = AfxBeginThreadHandle(FreeingWorker, &go);
    ASSERT_TRUE(handle.IsValid());
    go.SetEvent();
    // The object (and its own handle) are gone once the thread ends; the creator's is not.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handle, 5000));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(handle, &code));
    EXPECT_EQ(23u, code);
}

DWORD WINAPI ForeignThread(LPVOID window) {
    // A thread of its own making (a monitor, a library's callback) that wraps a handle.
    return CWnd::FromHandle(static_cast<HWND>(window)) ? 0 : 1;
}

TEST(Threads, ThreadsTheFrameworkDidNotStartFreeTheirTemporaries) {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    // Compared with the count afterwards rather than with zero, because other threads, the test's
    // own included, may already have maps.
    const long before = AfxThreadTempMapsInUse();
    HANDLE thread = CreateThread(nullptr, 0, ForeignThread, window, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    // Starts at the failing value, so an exit code that could not be read does not pass for
    // success.
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    EXPECT_EQ(0u, code);
    EXPECT_EQ(before, AfxThreadTempMapsInUse());
    DestroyWindow(window);
}

// What a thread found of its own stack after trimming it.
struct StackCheck {
    // Each field starts with the value the test rejects, so a thread that never filled in the
    // struct fails the test.
    bool deepPageResident = true;  // a page half a megabyte below the thread's frame
    bool framesKept = false;       // the caller's locals, untouched by the trim
    bool deepUseWorks = false;     // the stack written and read back to 600 KB below
};

// Asks the system about the page without touching it; reading the address itself would bring the
// page in. A failed query counts as not resident.
bool IsResident(uintptr_t address) {
    PSAPI_WORKING_SET_EX_INFORMATION info = {};
    info.VirtualAddress = reinterpret_cast<void*>(address);
    return QueryWorkingSetEx(GetCurrentProcess(), &info, sizeof info) && info.VirtualAttributes.Valid;
}

// Each level holds 4 KB of its own depth and checks it after the levels below have run.
bool StackHoldsWhatIsWritten(int levels) {
    // volatile makes the compiler keep the writes and the later reads, and so the real use of the
    // stack.
    volatile char block[4096];
    for (volatile char& c : block) c = static_cast<char>(levels);
    // Goes deeper before checking its own block, so a lower level that damaged this frame is
    // noticed. Starting at 150 makes 151 levels of 4 KB, about 604 KB.
    const bool below = levels == 0 || StackHoldsWhatIsWritten(levels - 1);
    for (volatile char& c : block) {
        if (c != static_cast<char>(levels)) return false;
    }
    return below;
}

// Trims if asked, then checks in a fixed order: the residency query must come before the deep
// recursion, which would write to the very page being asked about.
void CheckStack(StackCheck& check, bool trimHere) {
    volatile char locals[16 * 1024];
    for (size_t i = 0; i < sizeof locals; ++i) locals[i] = static_cast<char>(i * 7);
    if (trimHere) AfxTrimThreadStack();
    // The stack grows downwards, so the unused part lies below the address of the locals.
    check.deepPageResident = IsResident(reinterpret_cast<uintptr_t>(locals) - 512 * 1024);
    check.framesKept = true;
    for (size_t i = 0; i < sizeof locals; ++i) check.framesKept &= locals[i] == static_cast<char>(i * 7);
    check.deepUseWorks = StackHoldsWhatIsWritten(150);
}

DWORD WINAPI TrimmingThread(LPVOID check) {
    CheckStack(*static_cast<StackCheck*>(check), true);
    return 0;
}

UINT __cdecl FrameworkThread(LPVOID check) {
    // Does not trim by itself, yet the test expects the same result as for the trimming thread: a
    // thread started by the framework must arrive here already trimmed.
    CheckStack(*static_cast<StackCheck*>(check), false);
    return 0;
}

// Wine fills the top megabyte of each new thread's stack; a long-lived thread would hold it
// for the whole run. The trim hands it back and leaves the stack fully usable.
TEST(Threads, TrimmedStacksGiveBackTheirUnusedPagesAndStillWork) {
    StackCheck own;
    HANDLE thread = CreateThread(nullptr, 0, TrimmingThread, &own, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);

    StackCheck started;
    CHandle handle = AfxBeginThreadHandle(FrameworkThread, &started);
    ASSERT_TRUE(handle.IsValid());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handle, 5000));

    for (const StackCheck* check : {&own, &started}) {
        EXPECT_FALSE(check->deepPageResident);
        EXPECT_TRUE(check->framesKept);
        EXPECT_TRUE(check->deepUseWorks);
    }
}

// A message loop run on the test's own thread, counting its idle passes.
class CountingLoop : public CWinThread {
public:
    int idlePasses = 0;
    BOOL OnIdle(LONG count) override {
        // Counts the pass, then lets the base class do its idle work, which the script's temporary
        // depends on.
        ++idlePasses;
        return CWinThread::OnIdle(count);
    }
};

// Steps through its script one message at a time: a posted step that makes a temporary,
// a timer tick, a paint, a plain posted step, a last tick that ends the loop.
class ScriptWindow : public CWnd {
public:
    enum : UINT { WM_STEP = WM_APP + 1 };
    enum : UINT_PTR { kFirstTick = 1, kLastTick = 2, kDeadline = 3 };

    CountingLoop* loop = nullptr;
    HWND raw = nullptr;
    bool temporaryMade = false, temporaryGone = false, timedOut = false;
    // -1 means that the script never reached the point where the count is taken.
    int idlesAfterTemporary = -1, idlesAtEnd = -1;

    // Step 1 makes a temporary wrapper and starts the first tick; step 2 starts the last one.
    // Timer messages are produced only when no posted message is waiting, so the loop meets an
    // empty queue before each tick.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != WM_STEP) return false;
        if (wParam == 1) {
            CWnd::FromHandle(raw);
            temporaryMade = AfxThreadTempMaps().windows.Holds(raw);
            SetTimer(kFirstTick, 1);
        } else {
            SetTimer(kLastTick, 1);
        }
        result = 0;
        return true;
    }
    void OnTimer(UINT_PTR id) override {
        // Timers repeat, so without this a second first tick would run that part of the script
        // again.
        KillTimer(id);
        if (id == kFirstTick) {
            // Asks the map directly, because FromHandle would make a new temporary and hide that
            // the old one had gone.
            temporaryGone = !AfxThreadTempMaps().windows.Holds(raw);
            idlesAfterTemporary = loop->idlePasses;
            InvalidateRect(nullptr, FALSE);
            PostMessage(WM_STEP, 2);
            return;
        }
        timedOut = id == kDeadline;
        // The last tick and the deadline both end the loop here; only timedOut tells them apart.
        idlesAtEnd = loop->idlePasses;
        PostQuitMessage(0);
    }
    // Calls the API directly rather than through a device context object, so painting makes no
    // temporary that would call for idle work. The begin and end pair also validates the window,
    // without which paint messages would keep coming.
    void OnPaint() override {
        PAINTSTRUCT paint;
        ::BeginPaint(m_hWnd, &paint);
        ::EndPaint(m_hWnd, &paint);
    }
};

TEST(MessageLoop, IdleWorkRunsOnceTheQueueEmptiesAndOnlyWhenThereIsSome) {
    CountingLoop loop;
    ScriptWindow script;
    script.loop = &loop;
    // Made by the API and bound to no object, so FromHandle has to create a temporary for it.
    script.raw = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(script.CreateEx(0, nullptr, "script", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    script.SetTimer(ScriptWindow::kDeadline, 10000);
    script.PostMessage(ScriptWindow::WM_STEP, 1);
    EXPECT_EQ(0, loop.Run());
    EXPECT_FALSE(script.timedOut);
    EXPECT_TRUE(script.temporaryMade);
    EXPECT_TRUE(script.temporaryGone) << "the temporary goes at the first idle moment";
    // The one pass is the one that removed the temporary; the count must still be 1 when the
    // script ends.
    EXPECT_EQ(1, script.idlesAfterTemporary);
    EXPECT_EQ(1, script.idlesAtEnd) << "a tick, a paint or a message that made nothing leaves nothing to do";
    script.DestroyWindow();
    DestroyWindow(script.raw);
}

// Collects the process's debug output while alive: OutputDebugString raises
// DBG_PRINTEXCEPTION_C, which a vectored handler sees first.
class DebugOutputLog {
public:
    // The 1 puts the handler first in the chain. A single static pointer leads the handler to its
    // log, so only one log may be alive at a time.
    DebugOutputLog() : m_handler(AddVectoredExceptionHandler(1, Collect)) { s_log = this; }
    ~DebugOutputLog() {
        RemoveVectoredExceptionHandler(m_handler);
        s_log = nullptr;
    }
    // The collected text that mentions part, or empty.
    std::string LineWith(const std::string& part) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos) return line;
        }
        return std::string();
    }

private:
    // Runs on the thread that wrote the output, hence the lock. The second exception parameter
    // points to the text. The search continues in every case, so exceptions are only observed and
    // never swallowed.
    static LONG CALLBACK Collect(EXCEPTION_POINTERS* info) {
        const EXCEPTION_RECORD* record = info->ExceptionRecord;
        if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2 && s_log) {
            std::lock_guard<std::mutex> lock(s_log->m_mutex);
            s_log->m_lines.emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]));
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static DebugOutputLog* s_log;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    // Declared last, so the mutex and the list already exist when its initialiser registers the
    // handler.
    void* m_handler;
};

DebugOutputLog* DebugOutputLog::s_log = nullptr;

// Counts the exception objects in existence. Framework exceptions are thrown as pointers, so a
// count of zero after the thread's end shows that whoever caught one also deleted it.
std::atomic<int> g_liveExceptions{0};

class CountedException : public CException {
public:
    CountedException() { ++g_liveExceptions; }
    ~CountedException() override { --g_liveExceptions; }
    BOOL GetErrorMessage(LPSTR buffer, UINT size, PUINT helpContext = nullptr) const override {
        return CopyMessage("The task broke.", buffer, size, helpContext);
    }
};

UINT __cdecl ThrowsFrameworkException(LPVOID) { throw new CountedException; }
UINT __cdecl ThrowsBadAlloc(LPVOID) { throw std::bad_alloc(); }
// An int carries no message, so it stands for everything that is neither a framework nor a
// standard exception.
UINT __cdecl ThrowsSomethingElse(LPVOID) { throw 42; }

class ThrowingThread : public CWinThread {
    DECLARE_DYNCREATE(ThrowingThread)

public:
    BOOL InitInstance() override { throw new CountedException; }
};

IMPLEMENT_DYNCREATE(ThrowingThread, CWinThread)

// Starts a self-deleting thread of the class and returns a handle of the caller's own.
CHandle BeginClassThread(const CRuntimeClass* threadClass) {
    CWinThread* thread = AfxBeginThread(threadClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!thread) return CHandle();
    HANDLE own = nullptr;
    DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS);
    thread->ResumeThread();
    return CHandle(own);
}

TEST(Threads, AnExceptionEndingAThreadIsReportedAndFailsItsExitCode) {
    struct Case {
        const char* name;
        std::function<CHandle()> start;
        const char* report;  // part of the debug output line
    } cases[] = {
        {"framework exception", [] { return AfxBeginThreadHandle(ThrowsFrameworkException, nullptr); },
         "The task broke."},
        {"out of memory", [] { return AfxBeginThreadHandle(ThrowsBadAlloc, nullptr); }, "Out of memory."},
        {"anything else", [] { return AfxBeginThreadHandle(ThrowsSomethingElse, nullptr); }, "no error text"},
        {"from InitInstance", [] { return BeginClassThread(RUNTIME_CLASS(ThrowingThread)); }, "The task broke."},
    };
    for (const Case& c : cases) {
        // Made before the thread starts, so no output is missed, and anew for each case, so the
        // first case's "The task broke." cannot satisfy the last one.
        DebugOutputLog log;
        CHandle thread = c.start();
        ASSERT_TRUE(thread.IsValid()) << c.name;
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000)) << c.name;
        DWORD code = 0;
        GetExitCodeThread(thread, &code);
        EXPECT_EQ(CWinThread::ExceptionExitCode, code) << c.name;
        const std::string line = log.LineWith(c.report);
        // The reported line must name the thread. The id can still be read from the open handle
        // after the thread has ended; if no line matched, line is empty and the search fails.
        EXPECT_NE(std::string::npos, line.find(std::to_string(GetThreadId(thread)))) << c.name << ": " << line;
        EXPECT_EQ(0, g_liveExceptions.load()) << c.name;
    }
}

TEST(Sync, EventResetModes) {
    CEvent automatic;
    // The arguments are the initial state and manual reset: not signalled, and staying signalled
    // after a wait until ResetEvent.
    CEvent manual(FALSE, TRUE);
    EXPECT_FALSE(automatic.Lock(0));
    automatic.SetEvent();
    EXPECT_TRUE(automatic.Lock(0));
    EXPECT_FALSE(automatic.Lock(0));  // taken by the first wait

    manual.SetEvent();
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));
}

struct TryLockArgs {
    CCriticalSection* section;
    // Starts as TRUE, so a thread that never tried the lock fails the test.
    std::atomic<BOOL> got{TRUE};
};

// Tries without waiting, and releases on the same thread if it got the lock, because a critical
// section belongs to the thread that entered it.
UINT __cdecl TryLock(LPVOID param) {
    auto* args = static_cast<TryLockArgs*>(param);
    args->got = args->section->Lock(0);
    if (args->got) args->section->Unlock();
    return 0;
}

TEST(Sync, SingleLockReleasesOnScopeEnd) {
    CCriticalSection section;
    TryLockArgs args;
    args.section = &section;
    {
        CSingleLock lock(&section, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // The attempt needs another thread: a critical section can be entered again by the thread
        // that already holds it.
        CWinThread* other = AfxBeginThread(TryLock, &args, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(nullptr, other);
        other->m_bAutoDelete = FALSE;
        other->ResumeThread();
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(other->m_hThread, 5000));
        delete other;
        EXPECT_FALSE(args.got);  // held by this thread
    }
    EXPECT_TRUE(section.Lock(0));
    section.Unlock();
}

}  // namespace
